// The first screen of every run. When its entry animation has ended it starts the
// analytics service, signs the player in with the kind of sign-in stored on the device
// (the game service first on a first run, falling back to an anonymous account), loads
// the player record into the profile and the difficulty table into GameServices, waits
// half a second and raises SignalLoginSucceed. A step that fails (a sign-in, the player
// request, the difficulty record) leaves the screen up and shows the retry button, whose
// press runs that step again. The platform services come from the scene (CloudAuth,
// GameService, the game's Analytics) and from DatabaseInterface.
#pragma once

#include "game/screens/DefaultDisplayer.h"

#include <memory>

namespace engine
{
class UiButton;
class UiText;
} // namespace engine

namespace game
{

class AnonymouslyAuth;
class GooglePlayAuth;

class LoginUIController : public DefaultDisplayer
{
public:
    // The player and the difficulty table are loaded; raised once, half a second after
    // the table was built.
    engine::Signal<LoginUIController> SignalLoginSucceed;

    engine::UiText* TxtInfo = nullptr;    // "offline" while the cloud service cannot be reached, else
                                          // why a retry is offered, or that a damaged save was kept aside
    engine::UiButton* BtnRetry = nullptr; // hidden until a step fails; a press runs it again

    // Seconds of game time between the difficulty table and SignalLoginSucceed.
    static constexpr float M_WAIT_BEFORE_PLAY_S = 0.5f;
    // The same when damaged saves were moved aside at the start: long enough to read why
    // the game begins anew.
    static constexpr float M_WAIT_AFTER_SET_ASIDE_S = 3.0f;

    LoginUIController();
    ~LoginUIController() override;

    // Shows the screen (its entry animation "Play").
    void Init();
    // The end of the entry animation (its event calls the object's operation of the same
    // name): starts the sign-in sequence, once per screen.
    void _onAnimationEnterFinished();

    // Whether the retry button is offered now.
    bool IsRetryOffered() const { return m_retryStep != Step::NONE; }
    // Whether the database created the player's record in this run.
    bool IsNewPlayer() const { return m_isNewPlayer; }

    void Awake() override;
    void OnDestroy() override;

private:
    // The step a retry runs again.
    enum class Step
    {
        NONE,
        SIGN_IN,
        LOAD_PLAYER,
        LOAD_DIFFICULTIES,
    };

    void _signIn();
    void _authWithGooglePlay();
    void _onGooglePlayAuth(bool success);
    void _authAnonymously();
    void _onAnonymouslyAuth(bool success);
    void _initDatabase();
    void _onPlayerLoaded(bool isNewPlayer);
    void _onPlayerLoadFailed();
    void _loadDifficulties();
    void _onDifficultiesLoaded();
    void _onDifficultiesLoadCancelled();
    void _goToPlay();
    void _offerRetry(Step step);
    // failed: a step failed and the retry is offered.
    void _showConnection(bool failed);
    void _onRetry();

    bool m_isNewPlayer = false; // the record was created in this run
    bool m_isStarted = false;   // the sequence has begun
    Step m_retryStep = Step::NONE;
    std::unique_ptr<GooglePlayAuth> m_googlePlayAuth; // the attempt in progress or last made
    std::unique_ptr<AnonymouslyAuth> m_anonymouslyAuth;
    engine::Connection m_authResult;         // the sign-in attempt's answer
    engine::Connections m_playerRequest;     // the player record's answers
    engine::Connections m_difficultyRequest; // the difficulty record's answers
    engine::Connection m_retryClick;
};

} // namespace game
