/*
 * Runs the bubble by changing its parent: Active places it beside the ship under the ship's own
 * parent, Update copies the followed position, and Deactive hides it before attaching it to the
 * ship again.
 */
#include "game/pickups/BoosterShield.h"

#include "game/audio/SoundManager.h"

#include "engine/core/GameObject.h"

namespace game
{

void BoosterShield::Active()
{
    if (Parent)
    {
        GetTransform().SetParent(Parent->Parent());
        GetTransform().SetPosition(Parent->Position());
    }
    BoosterBase::Active();
    if (SoundManager* sound = Session().Sound)
        sound->PlaySound(sound->ShieldBooster, true, 1.0f);
}

void BoosterShield::Deactive()
{
    BoosterBase::Deactive();
    if (Parent)
        GetTransform().SetParent(Parent, false);
}

void BoosterShield::Update()
{
    if (FollowObject)
        GetTransform().SetPosition(FollowObject->Position());
}

} // namespace game
