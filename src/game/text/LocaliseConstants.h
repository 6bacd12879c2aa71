// Keys of the player-facing texts and the placeholder tags that screens replace inside
// them. Keys are compared exactly, case included.
#pragma once

namespace game
{

struct LocaliseConstants
{
    static constexpr const char* COLLECT = "Default.Collect";   // level briefing
    static constexpr const char* OBJECTIF = "Default.Objectif"; // in-game header
    static constexpr const char* CARGO = "Default.Cargo";       // in-game header
    static constexpr const char* CONTINUE = "Default.Continue"; // lose screen, video continue
    static constexpr const char* CONTINUE_QUESTION_MARK = "Default.ContinueQuestMark"; // lose screen, repair
    static constexpr const char* TRY_AGAIN = "Default.TryAgain";                       // lose screen
    static constexpr const char* WATCH_BUY = "Default.Buy";                            // ship shop, a kit
    static constexpr const char* UNLOCK_RANDOM_SHIP = "Default.UnlockRandomShip";      // ship shop title
    static constexpr const char* MORE_GOLD = "Default.MoreGold";                       // ship shop
    static constexpr const char* POPUPSHIP_UNLOCK_RANDOM = "PopupShip.UnlockRandom";   // ship shop
    static constexpr const char* POPUPSHIP_WATCH_AD = "PopupShip.WatchAnAd";           // ship shop
    static constexpr const char* TAP_TO_PLAY = "Default.TapToPlay";                    // home screen
    static constexpr const char* CONGRATS = "Default.Congrats";                        // win screen
    static constexpr const char* WON = "Default.Won";                                  // win screen
    static constexpr const char* WATCH_AD = "Default.WatchAd";                         // win screen
    static constexpr const char* WATCH_AGAIN = "Default.WatchAgain";                   // win and lose screens
    static constexpr const char* TUTO_TAP_LEFT_SIDE = "Tuto.TapLeftSide";              // tutorial
    static constexpr const char* TUTO_TAP_RIGHT_SIDE = "Tuto.TapRightSide";            // tutorial
    static constexpr const char* TUTO_INSTRUCTION = "Tuto.Instruction";                // tutorial
    static constexpr const char* PAUSE_TITLE = "Pause.Title";                          // pause card
    static constexpr const char* PAUSE_RESUME = "Pause.Resume";                        // pause card
    static constexpr const char* PAUSE_QUIT = "Pause.Quit";                            // pause card
    static constexpr const char* PAUSE_HOME = "Pause.Home";                            // pause card
    static constexpr const char* PAUSE_HINT = "Pause.Hint";                            // pause card
    static constexpr const char* POPUPSHIP_ALL_OWNED = "PopupShip.AllOwned";    // ship shop, nothing to draw
    static constexpr const char* TAP_TO_CONTINUE = "Default.TapToContinue";     // briefing, tutorial
    static constexpr const char* POPUPSHIP_REPAIR_KIT = "PopupShip.RepairKit";  // ship shop, kits for gold
    static constexpr const char* SHIP_LOST = "Default.ShipLost";                // lose screen ribbon
    static constexpr const char* DIFFICULTY = "Default.Difficulty";             // difficulty shortcut
    static constexpr const char* SETTINGS_TITLE = "Settings.Title";             // settings panel
    static constexpr const char* SETTINGS_SOUND = "Settings.Sound";             // settings panel
    static constexpr const char* SETTINGS_GHOST = "Settings.Ghost";             // settings panel
    static constexpr const char* SETTINGS_TUTORIAL = "Settings.Tutorial";       // settings panel
    static constexpr const char* SETTINGS_LEADERBOARD = "Settings.Leaderboard"; // settings panel
    static constexpr const char* SETTINGS_CREDITS = "Settings.Credits";         // settings panel
    static constexpr const char* CREDITS_TEXT = "Credits.Text";                 // credits card
    static constexpr const char* LEADERBOARD_EMPTY = "Leaderboard.Empty";       // leaderboard view
    static constexpr const char* DAILY_TITLE = "Daily.Title";                   // home screen's daily door
    static constexpr const char* DAILY_RANKED_NEXT = "Daily.RankedNext";        // daily door: next run ranked
    static constexpr const char* DAILY_BEST = "Daily.Best";                     // daily door, daily win
    static constexpr const char* DAILY_NO_WIN = "Daily.NoWin";                  // daily door: ranked, no win
    static constexpr const char* DAILY_TIME_LEFT = "Daily.TimeLeft";            // daily door: to the next day
    static constexpr const char* DAILY_RANKED_RESULT = "Daily.RankedResult";    // daily win, the ranked run
    static constexpr const char* DAILY_PRACTICE_RESULT = "Daily.PracticeResult"; // daily win, practice
    static constexpr const char* LEADERBOARD_YOUR_RANK = "Leaderboard.YourRank";  // with TAG_RANK
    static constexpr const char* LEADERBOARD_NO_RANK = "Leaderboard.NoRank";      // no win counted yet
    static constexpr const char* LEADERBOARD_ANONYMOUS = "Leaderboard.Anonymous"; // a pilot with no name
    static constexpr const char* LEADERBOARD_YOU = "Leaderboard.You";             // the player, with no name
    static constexpr const char* LEADERBOARD_OFFLINE = "Leaderboard.Offline";     // the board last seen
    static constexpr const char* LEADERBOARD_REFUSED = "Leaderboard.Refused";     // the board last seen

    // The cloud store's state.
    static constexpr const char* OFFLINE = "Default.Offline";           // login screen: no cloud service
    static constexpr const char* LOAD_FAILED = "Default.LoadFailed";    // login screen: a step failed, retry
    static constexpr const char* SAVE_SET_ASIDE = "Default.SaveSetAside"; // login screen: save kept aside
    static constexpr const char* NOT_SAVED_YET = "Default.NotSavedYet"; // home screen: a write waits
    static constexpr const char* RUN_REFUSED = "Default.RunRefused";    // a won level not counted, TAG_REASON
    static constexpr const char* RUN_REFUSED_PREFIX = "RunRefused.";    // + the store's reason code

    // Radio lines of the pilot (E), the base (B) and the pirates (P).
    static constexpr const char* MSG_E1 = "Msg.Pilote1";
    static constexpr const char* MSG_E2 = "Msg.Pilote2";
    static constexpr const char* MSG_E3 = "Msg.Pilote3";
    static constexpr const char* MSG_E4 = "Msg.Pilote4";
    static constexpr const char* MSG_E5 = "Msg.Pilote5";
    static constexpr const char* MSG_E6 = "Msg.Pilote6";
    static constexpr const char* MSG_E7 = "Msg.Pilote7";
    static constexpr const char* MSG_E8 = "Msg.Pilote8";
    static constexpr const char* MSG_E9 = "Msg.Pilote9";
    static constexpr const char* MSG_E10 = "Msg.Pilote10";
    static constexpr const char* MSG_B1 = "Msg.Base1";
    static constexpr const char* MSG_B2 = "Msg.Base2";
    static constexpr const char* MSG_B3 = "Msg.Base3";
    static constexpr const char* MSG_B4 = "Msg.Base4";
    static constexpr const char* MSG_B5 = "Msg.Base5";
    static constexpr const char* MSG_B6 = "Msg.Base6";
    static constexpr const char* MSG_B7 = "Msg.Base7";
    static constexpr const char* MSG_B8 = "Msg.Base8";
    static constexpr const char* MSG_B9 = "Msg.Base9";
    static constexpr const char* MSG_B10 = "Msg.Base10";
    static constexpr const char* MSG_P1 = "Msg.Pirate1";
    static constexpr const char* MSG_P2 = "Msg.Pirate2";
    static constexpr const char* MSG_P3 = "Msg.Pirate3";
    static constexpr const char* MSG_P4 = "Msg.Pirate4";
    static constexpr const char* MSG_P5 = "Msg.Pirate5";
    static constexpr const char* MSG_P6 = "Msg.Pirate6";

    // Placeholders, replaced by plain text substitution after lookup.
    static constexpr const char* TAG_COLLETIBLE_ITEM = "%collectibleIcon%";   // the box icon (tutorial)
    static constexpr const char* TAG_TOUR_CONTROL_ITEM = "%tourcontrolIcon%"; // the tower icon (tutorial)
    static constexpr const char* TAG_NUM_GOLD = "%numGold%";                  // a gold amount (win screen)
    static constexpr const char* TAG_GOLD_ICON = "%goldIcon%";                // the gold icon (win screen)
    static constexpr const char* TAG_NUM_LEVEL = "%numLevel%"; // level number shown (home screen)
    static constexpr const char* TAG_RANK = "%rank%";          // the player's rank (leaderboard view)
    static constexpr const char* TAG_REASON = "%reason%";      // why a won level was not counted
    static constexpr const char* TAG_NUM_LEFT = "%numLeft%";   // boxes still to save (radio lines)
    static constexpr const char* TAG_TIME = "%time%";          // a daily run's time (daily door, win)
    static constexpr const char* TAG_TIME_LEFT = "%timeLeft%"; // hours to the next daily field
};

} // namespace game
