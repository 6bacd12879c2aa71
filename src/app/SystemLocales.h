// The player's preferred locales as the system reports them (SDL's list, most preferred
// first; the LANG variable when SDL has none), and the run's language chosen from them.
#pragma once

#include "game/text/GameLanguage.h"

#include <string>
#include <vector>

namespace app
{

std::vector<game::GameLanguage::Locale> PreferredLocales();

// The locale a run plays in: the language asked for on the command line (empty: none),
// with the country of the player's own locale of that language when they have one;
// without a request, the first preferred locale the game has texts for.
game::GameLanguage::Locale ChooseLocale(const std::string& requested,
                                        const std::vector<game::GameLanguage::Locale>& preferred);

} // namespace app
