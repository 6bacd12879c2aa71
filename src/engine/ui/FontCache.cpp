/*
 * Opens fonts on demand and keeps them by size and weight. The cache owns the fonts: callers
 * borrow the pointer and must not close it. The font library is started by the first Get that
 * needs a file.
 */
#include "engine/ui/FontCache.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine
{

FontCache::FontCache(std::string regularPath, std::string boldPath)
    : m_regularPath(std::move(regularPath)), m_boldPath(std::move(boldPath))
{
}

FontCache::~FontCache()
{
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [key, font] : m_fonts)
        TTF_CloseFont(font);
    if (m_initialised)
        TTF_Quit();
}

TTF_Font* FontCache::Get(int pixelSize, bool bold)
{
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    const std::pair<int, bool> key{pixelSize, bold};
    if (auto it = m_fonts.find(key); it != m_fonts.end())
        return it->second;

    const std::string& path = bold ? m_boldPath : m_regularPath;
    // Failure is remembered per file, so no other size of it is tried again.
    if (m_failed.count(path))
        return nullptr;
    if (!m_initialised)
    {
        if (TTF_Init() != 0)
        {
            m_failed.insert(path);
            Log::Error(std::string("Text: cannot start the font renderer: ") + TTF_GetError());
            return nullptr;
        }
        m_initialised = true;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font)
    {
        m_failed.insert(path);
        Log::Error("Text: cannot open the font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    // The new font is not in the map yet, so it survives the clearing.
    if (m_fonts.size() >= M_MAX_FONTS)
    {
        for (auto& [oldKey, oldFont] : m_fonts)
            TTF_CloseFont(oldFont);
        m_fonts.clear();
    }
    m_fonts.emplace(key, font);
    return font;
}

} // namespace engine
