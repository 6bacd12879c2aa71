// Opening the real audio device: where there is none (a machine or container without a
// sound card) the game runs silent and says so in its own single line, with nothing
// else on stderr.
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(AudioDeviceTest, ADeviceThatCannotOpenAddsNothingToStderrButTheGamesLine)
{
    SDL_SetMainReady();
    engine::AudioDevice device;
    engine::Log::ResetCounts();
    testing::internal::CaptureStderr();
    const bool opened = device.Open(false);
    const std::string printed = testing::internal::GetCapturedStderr();
    device.Close();
    if (opened)
        GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_EQ(printed.rfind("[warning] Audio: ", 0), 0u) << printed;
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
}

} // namespace
