// The deployment's platform.json: read into the values the outside services start with.
#include "FuzzSupport.h"

#include "platform/PlatformConfig.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    const platform::PlatformConfig config =
        platform::PlatformConfig::FromJson(fuzz::AsText(data, size), "fuzz");
    fuzz::Expect(std::isfinite(config.AdStandInSeconds) && std::isfinite(config.AdTimeoutSeconds),
                 "the ad timings are numbers");
    return 0;
}
