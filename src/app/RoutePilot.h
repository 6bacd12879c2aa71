// The autopilot's choices on the screens between levels, made through the same touch
// input a player has: on the home screen it opens the ship shop and buys a random ship
// whenever it can afford one, then taps play; on the win screen it collects the prize,
// every other time through the rewarded video; on the lose screen it takes the continue
// offered (lives or a video) and gives up otherwise. It waits a moment on each screen as
// a player would, and sits out a video while it plays. It reads the screens and never
// changes them.
#pragma once

#include <glm/glm.hpp>

namespace engine
{
class GameObject;
class Input;
class UiButton;
} // namespace engine

namespace game
{
class GameSession;
class HomeUIController;
class LoseUIController;
class WinUIController;
} // namespace game

namespace app
{

class RoutePilot
{
public:
    // Taps through the screens of session's run, which must outlive it.
    explicit RoutePilot(const game::GameSession& session) : m_session(session) {}

    // One decision per frame, after Input::BeginFrame: true when a screen of the route is
    // up (the input is then the route pilot's), false when there is none.
    bool Steer(engine::Input& input);

private:
    void _onHome(engine::Input& input, game::HomeUIController& home);
    void _onWin(engine::Input& input, game::WinUIController& win);
    void _onLose(engine::Input& input, game::LoseUIController& lose);
    // A tap on the middle of the button: down this frame, up the next. False when the
    // button is missing, inactive or shut.
    bool _press(engine::Input& input, const engine::UiButton* button);
    // The button at path under root, if any.
    static const engine::UiButton* _button(const engine::GameObject& root, const char* path);

    static constexpr int M_FINGER_ID = 42;    // a finger of its own, apart from the flying one's
    static constexpr int M_THINK_FRAMES = 45; // looking at a screen before the first tap
    static constexpr int M_BETWEEN_TAPS = 20; // between two taps on the same screen

    int m_screenId = 0; // instance id of the screen in front of the pilot
    int m_wait = 0;     // frames before the next decision
    bool m_fingerDown = false;
    glm::vec2 m_fingerAt{0.0f};
    bool m_videoAsked = false;    // on this screen
    bool m_boughtOnVisit = false; // a ship was drawn on this home visit
    int m_wins = 0;               // win screens seen
    const game::GameSession& m_session;
};

} // namespace app
