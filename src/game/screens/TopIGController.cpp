/*
 * Writes the HUD's texts, passes cargo events on to the slot row and opens the pause card. Init
 * fills the labels before it shows the HUD, and a text or slot row that is null is skipped. The
 * score and cargo calls keep no state in this class.
 */
#include "game/screens/TopIGController.h"

#include "game/pickups/CollectibleContainerDisplayer.h"
#include "game/services/GameServices.h"
#include "game/text/LocaliseConstants.h"

#include "game/core/GameState.h"
#include "game/screens/PauseCard.h"
#include "game/session/GameSession.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiText.h"

namespace game
{

void TopIGController::Init(bool daily)
{
    if (TxtObjectif)
        TxtObjectif->Text =
            GameServices::Localise(Session(), daily ? LocaliseConstants::DAILY_TITLE : LocaliseConstants::OBJECTIF);
    if (TxtCargo)
        TxtCargo->Text = GameServices::Localise(Session(), LocaliseConstants::CARGO);
    Show();
}

void TopIGController::Reset()
{
    if (CollectibleContainerDisplayer)
        CollectibleContainerDisplayer->Reset();
}

void TopIGController::SetScore(const std::string& score)
{
    if (TxtScore)
        TxtScore->Text = score;
}

void TopIGController::Collect()
{
    if (CollectibleContainerDisplayer)
        CollectibleContainerDisplayer->Collect();
}

void TopIGController::Drop()
{
    if (CollectibleContainerDisplayer)
        CollectibleContainerDisplayer->Drop();
}

void TopIGController::Pause()
{
    // No pointer to the card is kept: the first PauseCard among the canvas root's direct children
    // is used, and one nested deeper would not be found. Without a canvas, a card or a level in
    // PLAYING, the press does nothing.
    const engine::UiCanvas* canvas = GetScene().Service<engine::UiCanvas>();
    if (Session().Level().State != GameState::PLAYING || !canvas)
        return;
    // The card sits over every panel, straight on the canvas.
    for (engine::Transform* child : canvas->Root().GetTransform().Children())
        if (PauseCard* card = child->Owner().GetComponent<PauseCard>())
        {
            card->Show();
            return;
        }
}

} // namespace game
