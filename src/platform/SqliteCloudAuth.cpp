#include "platform/SqliteCloudAuth.h"

#include "engine/core/Log.h"
#include "platform/CompletionQueue.h"
#include "platform/LocalGameService.h"
#include "platform/SqlStatement.h"
#include "platform/SqlTransaction.h"
#include "platform/SqliteStore.h"

#include <random>
#include <utility>

namespace platform
{
namespace
{
const char* const M_ANONYMOUS = "anonymous";
const char* const M_GAME_SERVICE = "gameservice";

// Ids must never repeat between devices or runs, so they come from the system's entropy
// source and not from the game's seeded generator.
std::string _newUserId()
{
    static constexpr char M_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(M_ALPHABET) - 2);
    std::string id(SqliteCloudAuth::USER_ID_LENGTH, ' ');
    for (char& c : id)
        c = M_ALPHABET[pick(device)];
    return id;
}

// Finds the account's user, creating it with newId when there is none, in one
// transaction so that two connections racing on a first sign-in agree on one user.
AuthResult _findOrCreate(sqlite3* db, const char* provider, const std::string& account,
                         const std::string& newId, const std::string& displayName)
{
    SqlTransaction transaction(db);
    if (!transaction.Begun())
        return {RequestStatus::FAILURE, std::nullopt, transaction.Error()};
    SqlStatement insert(db, "INSERT INTO users(id, provider, account, display_name) VALUES(?1, ?2, ?3, ?4) "
                            "ON CONFLICT(provider, account) DO NOTHING");
    insert.Bind(1, newId).Bind(2, provider).Bind(3, account).Bind(4, displayName);
    if (!insert.Run())
        return {RequestStatus::FAILURE, std::nullopt, insert.Error()};
    SqlStatement select(db, "SELECT id, display_name FROM users WHERE provider = ?1 AND account = ?2");
    select.Bind(1, provider).Bind(2, account);
    if (!select.Step())
        return {RequestStatus::FAILURE, std::nullopt, select.Failed() ? select.Error() : "user not stored"};
    CloudUser user{select.Text(0), select.Text(1)};
    select.Reset(); // no statement left running when the transaction commits
    if (!transaction.Commit())
        return {RequestStatus::FAILURE, std::nullopt, transaction.Error()};
    return {RequestStatus::SUCCESS, std::move(user), {}};
}
} // namespace

SqliteCloudAuth::SqliteCloudAuth(SqliteStore& store, CompletionQueue& completions, const FaultPlan& faults)
    : m_store(store), m_completions(completions), m_faults(faults)
{
    // The anonymous account is the one row with provider "anonymous" and an empty account.
    m_store.Post([](sqlite3* db) {
        SqlStatement create(db, "CREATE TABLE IF NOT EXISTS users("
                                "id TEXT PRIMARY KEY NOT NULL, "
                                "provider TEXT NOT NULL, "
                                "account TEXT NOT NULL, "
                                "display_name TEXT NOT NULL, "
                                "UNIQUE(provider, account))");
        if (!create.Run())
            engine::Log::Error("[SqliteCloudAuth] Cannot create the user table: " + create.Error());
    });
}

void SqliteCloudAuth::SignInAnonymously(AuthCallback callback)
{
    _signIn(RequestKind::ANONYMOUS_SIGN_IN, {}, {}, std::move(callback));
}

void SqliteCloudAuth::SignInWithServerAuthCode(const std::string& serverAuthCode, AuthCallback callback)
{
    if (serverAuthCode.empty())
    {
        m_completions.Post([callback = std::move(callback)] {
            callback({RequestStatus::FAILURE, std::nullopt, "empty server auth code"});
        });
        return;
    }
    // A signed code stands for the same account at every sign-in: its expiry and signature
    // are not part of it (there is no service here to check them).
    std::string account = LocalGameService::AccountOf(serverAuthCode);
    const std::size_t colon = account.find(':');
    std::string displayName = colon == std::string::npos ? std::string() : account.substr(colon + 1);
    _signIn(RequestKind::CREDENTIAL_SIGN_IN, std::move(account), std::move(displayName), std::move(callback));
}

void SqliteCloudAuth::_signIn(RequestKind kind, std::string account, std::string displayName,
                              AuthCallback callback)
{
    const char* provider = kind == RequestKind::ANONYMOUS_SIGN_IN ? M_ANONYMOUS : M_GAME_SERVICE;
    const Fault injected = m_faults.For(kind);
    CompletionQueue& completions = m_completions;
    m_store.Post([&completions, currentUser = m_currentUser, provider, injected, account = std::move(account),
                  displayName = std::move(displayName), newId = _newUserId(),
                  callback = std::move(callback)](sqlite3* db) mutable {
        AuthResult result;
        if (injected == Fault::FAIL)
            result = {RequestStatus::FAILURE, std::nullopt, INJECTED_FAILURE};
        else if (injected == Fault::CANCEL)
            result = {RequestStatus::CANCELLED, std::nullopt, {}};
        else
            result = _findOrCreate(db, provider, account, newId, displayName);
        completions.Post([currentUser = std::move(currentUser), callback = std::move(callback),
                          result = std::move(result)] {
            if (result.Status == RequestStatus::SUCCESS)
                *currentUser = result.User;
            callback(result);
        });
    });
}

} // namespace platform
