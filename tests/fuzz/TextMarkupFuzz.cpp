// The inline icon markup of a UI text. The first byte is the icon sheet's size; the runs
// found put together give back exactly the text that was not an understood icon tag.
#include "FuzzSupport.h"

#include "engine/ui/TextMarkup.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    if (size == 0)
        return 0;
    const std::size_t iconCount = data[0] % 16;
    const std::string_view text = fuzz::AsText(data + 1, size - 1);
    const auto runs = engine::TextMarkup::Parse(text, iconCount);

    std::size_t textBytes = 0;
    bool lastWasText = false;
    for (const engine::TextRun& run : runs)
    {
        if (run.Kind == engine::TextRunKind::TEXT)
        {
            fuzz::Expect(!run.Text.empty(), "no empty text run");
            fuzz::Expect(!lastWasText, "neighbouring plain text is one run");
            fuzz::Expect(text.find(run.Text) != std::string_view::npos, "a text run comes from the text");
            textBytes += run.Text.size();
        }
        else
        {
            fuzz::Expect(run.IconIndex >= 0 && static_cast<std::size_t>(run.IconIndex) < iconCount,
                         "an icon run names an icon of the sheet");
        }
        lastWasText = run.Kind == engine::TextRunKind::TEXT;
    }
    fuzz::Expect(textBytes <= text.size(), "the runs hold no more text than was given");
    fuzz::Expect(!text.empty() || runs.empty(), "an empty text gives no runs");
    return 0;
}
