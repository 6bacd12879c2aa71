// The scene's settings file, read as the scene does when it is built.
#include "FuzzSupport.h"

#include "scene/SceneSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    const scene::SceneSettings settings = scene::SceneSettings::FromJson(fuzz::AsText(data, size), "fuzz");
    // Whatever was taken must write out and read back to the same settings.
    const std::string written = engine::WriteRecord(settings, engine::JsonLayout::COMPACT);
    const scene::SceneSettings reread = scene::SceneSettings::FromJson(written, "fuzz");
    fuzz::Expect(engine::WriteRecord(reread, engine::JsonLayout::COMPACT) == written,
                 "settings read back the same");
    return 0;
}
