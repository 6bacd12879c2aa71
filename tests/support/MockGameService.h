// The platform game service as a mock, for tests that script what it answers (scores,
// leaderboard requests) without a store behind it.
#pragma once

#include "platform/GameService.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>

namespace testsupport
{

class MockGameService : public platform::GameService
{
public:
    MOCK_METHOD(void, Initialise, (const platform::GameServiceConfig&), (override));
    MOCK_METHOD(void, Authenticate, (DoneCallback), (override));
    MOCK_METHOD(bool, IsAuthenticated, (), (const, override));
    MOCK_METHOD(std::string, ServerAuthCode, (), (const, override));
    MOCK_METHOD(void, ReportScore, (const std::string&, std::int64_t, DoneCallback), (override));
    MOCK_METHOD(void, ShowLeaderboard, (const std::string&), (override));
    MOCK_METHOD(void, LoadScores, (const std::string&, int, ScoresCallback), (override));
};

} // namespace testsupport
