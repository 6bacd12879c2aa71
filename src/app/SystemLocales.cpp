/*
 * Gathers the system's languages in order of preference and settles on the locale the game uses,
 * with an explicit request taking precedence.
 */
#include "app/SystemLocales.h"

#include <SDL.h>

#include <cstdlib>

namespace app
{

std::vector<game::GameLanguage::Locale> PreferredLocales()
{
    std::vector<game::GameLanguage::Locale> locales;
    if (SDL_Locale* list = SDL_GetPreferredLocales())
    {
        // SDL ends the list with an entry whose language is null. Languages that FromName does not
        // recognise are skipped.
        for (const SDL_Locale* entry = list; entry->language; ++entry)
            if (const auto locale = game::GameLanguage::FromName(entry->language))
                locales.push_back({locale->Language, entry->country ? entry->country : ""});
        SDL_free(list);
    }
    // LANG is consulted only when SDL yielded no recognised language.
    if (locales.empty())
        if (const char* lang = std::getenv("LANG"))
            if (const auto locale = game::GameLanguage::FromName(lang))
                locales.push_back(*locale);
    return locales;
}

game::GameLanguage::Locale ChooseLocale(const std::string& requested,
                                        const std::vector<game::GameLanguage::Locale>& preferred)
{
    if (requested.empty())
        return game::GameLanguage::Pick(preferred);
    // A preferred entry in the requested language is used because it may carry a country; without
    // one, a request for "fr" returns "fr" with an empty country.
    for (const game::GameLanguage::Locale& locale : preferred)
        if (locale.Language == requested)
            return game::GameLanguage::Pick({locale});
    return {requested, ""};
}

} // namespace app
