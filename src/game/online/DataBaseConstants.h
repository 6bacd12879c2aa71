// Node names of the cloud database: the players under "users", one node per user id,
// and the two difficulty records beside them.
#pragma once

namespace game
{

struct DataBaseConstants
{
    static constexpr const char* USERS_DB_NAME = "users";               // users/<user id>: a player record
    static constexpr const char* DIFFICULTIES_DB_NAME = "Difficulties"; // ordinary accounts
    static constexpr const char* DIFFICULTIES_TEST_DB_NAME = "Difficulties_test"; // test accounts
};

} // namespace game
