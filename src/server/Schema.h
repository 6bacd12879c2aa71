// The service's tables and stored functions in PostgreSQL. Each request is one call to a
// function below, so that what must happen together (a sequence check and the subtree it
// guards, a sign-up and its first refresh token) happens in one transaction and one round
// trip. Applying the schema again changes nothing that is there.
#pragma once

#include <string>

namespace cloud
{

class PgPool;

class Schema
{
public:
    // Creates what is missing; false with error set when the database refused.
    static bool Apply(PgPool& pool, std::string& error);
};

} // namespace cloud
