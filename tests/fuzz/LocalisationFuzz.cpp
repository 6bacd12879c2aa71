// A translation file as the game finds it among its resources: loaded as the current
// language and asked for its texts, which then go through the text markup of a label.
#include "FuzzSupport.h"

#include "game/text/LocaliseManager.h"

#include "engine/storage/Resources.h"
#include "engine/ui/TextMarkup.h"

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    const std::filesystem::path folder = std::filesystem::path(fuzz::ScratchFolder()) / "localisation";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "localisation_en.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    game::LocaliseManager texts{engine::Resources(fuzz::ScratchFolder())};
    texts.ChangeLang("en");
    texts.ChangeLang("fr"); // no such file: falls back to the one just read
    for (const char* key : {"", "play", "Level", "\xff"})
        engine::TextMarkup::Parse(texts.Get(key), 3);
    return 0;
}
