// Opening the runtime: a failure says what to change, and never suggests a flag already given.
#include "app/GameRuntime.h"

#include "engine/core/Log.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(GameRuntimeTest, HeadlessFrameThatCannotBeMadeAdvisesAnotherSize)
{
    platform::test::TempFolder folder;
    app::AppOptions options;
    options.Headless = true;
    // A size SDL refuses outright, standing in for one too large for memory (99999x99999)
    // without asking any machine for 40 GB.
    options.Width = -1;
    options.Height = 960;
    options.DataDir = folder.Path();
    engine::Log::SetEcho(false);
    app::GameRuntime runtime(options);
    testing::internal::CaptureStderr();
    const bool opened = runtime.Open();
    const std::string printed = testing::internal::GetCapturedStderr();
    engine::Log::SetEcho(true);
    ASSERT_FALSE(opened);
    EXPECT_NE(printed.find("smaller --size"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("--headless"), std::string::npos) << printed;
}

} // namespace
