#include "game/screens/TopIGController.h"

#include "game/pickups/CollectibleContainerDisplayer.h"
#include "game/services/GameServices.h"
#include "game/text/LocaliseConstants.h"

#include "engine/ui/UiText.h"

namespace game
{

void TopIGController::Init()
{
    if (TxtObjectif)
        TxtObjectif->Text = GameServices::Localise(Session(), LocaliseConstants::OBJECTIF);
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

} // namespace game
