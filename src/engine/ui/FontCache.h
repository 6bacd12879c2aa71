// The UI's fonts, opened once per pixel size and weight with SDL2_ttf. The game draws in
// DejaVu Sans (regular and bold) from the system fonts folder. A font file that cannot be
// opened is logged once and its text is not drawn.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace engine
{

class FontCache
{
public:
    static constexpr const char* REGULAR_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit FontCache(std::string regularPath = REGULAR_FONT, std::string boldPath = BOLD_FONT);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at pixelSize (the em height in output pixels, 1..1000), or null when its
    // file cannot be opened. Valid until the next call that opens a new size (the cache
    // is emptied when it holds too many sizes, as a window being resized may ask for many).
    TTF_Font* Get(int pixelSize, bool bold);

private:
    static constexpr std::size_t M_MAX_FONTS = 32;

    std::string m_regularPath;
    std::string m_boldPath;
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    std::set<std::string> m_failed; // files already reported
    bool m_initialised = false;     // this cache called TTF_Init
};

} // namespace engine
