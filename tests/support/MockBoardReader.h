// A leaderboard's board for tests that isolate one class.
#pragma once

#include "platform/BoardReader.h"

#include <gmock/gmock.h>

namespace testsupport
{

class MockBoardReader : public platform::BoardReader
{
public:
    MOCK_METHOD(void, ReadBoard, (const std::string&, int, PageCallback), (override));
    MOCK_METHOD(bool, IsEveryonesBoard, (), (const, override));
};

} // namespace testsupport
