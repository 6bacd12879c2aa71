/*
 * Drives the look and the taps of one shop tile through widget pointers that are each checked
 * before use. Init sets the starting state and hands an owned skin over to SetIsUnlocked, the one
 * place that connects the button. The draw's highlight and the reveal share ImgShipMask, and
 * Update runs the reveal from m_revealTime, which Reveal sets to zero. A tap ends in SignalSelect
 * with the index that Init stored.
 */
#include "game/screens/ShipShopObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
const glm::vec4 M_BLACK{0.0f, 0.0f, 0.0f, 1.0f};          // a locked skin's silhouette
const glm::vec4 M_WHITE{1.0f, 1.0f, 1.0f, 1.0f};          // an owned skin, its name
const glm::vec4 M_LOCKED_NAME{0.56f, 0.63f, 0.78f, 1.0f}; // a locked skin's name: slate, still read

} // namespace

void ShipShopObject::Init(int index, bool isUnlocked, const std::string& picture)
{
    m_index = index;
    if (ImgShip)
        ImgShip->ArtPath = picture;
    if (ImgShipMask)
        ImgShipMask->Object().SetActive(false);
    if (isUnlocked)
    {
        SetIsUnlocked();
        return;
    }
    m_isUnlocked = false;
    // A tile set up again as locked must drop the tap connection left by an earlier unlock.
    m_click.Disconnect();
    if (Btn)
        Btn->Interactable = false;
    if (ImgShip)
        ImgShip->Color = M_BLACK;
    if (TxtShipName)
        TxtShipName->Color = M_LOCKED_NAME;
    if (ImgLock)
        ImgLock->Object().SetActive(true);
}

void ShipShopObject::SetIsUnlocked()
{
    m_isUnlocked = true;
    if (ImgShipMask)
        ImgShipMask->Object().SetActive(false);
    if (Btn)
    {
        m_click = Btn->SignalClick.Connect(this, &ShipShopObject::_onSelect);
        Btn->Interactable = true;
    }
    if (ImgShip)
        ImgShip->Color = M_WHITE;
    if (TxtShipName)
        TxtShipName->Color = M_WHITE;
    if (ImgLock)
        ImgLock->Object().SetActive(false);
}

void ShipShopObject::RandomSelect()
{
    if (ImgShipMask)
        ImgShipMask->Object().SetActive(true);
    if (TxtShipName)
        TxtShipName->Color = M_WHITE;
}

void ShipShopObject::RandomUnselect()
{
    if (ImgShipMask)
        ImgShipMask->Object().SetActive(false);
    // The locked colour comes back whatever m_isUnlocked says, so this fits a tile that is still
    // locked.
    if (TxtShipName)
        TxtShipName->Color = M_LOCKED_NAME;
}

void ShipShopObject::Reveal()
{
    // Calling this in the middle of a pop starts it over.
    m_revealTime = 0.0f;
    if (ImgShipMask)
        ImgShipMask->Object().SetActive(true);
}

void ShipShopObject::SetEquipped(bool equipped)
{
    m_isEquipped = equipped;
    if (ImgEquipped)
        ImgEquipped->Object().SetActive(equipped);
}

void ShipShopObject::Update()
{
    if (m_revealTime < 0.0f)
        return;
    m_revealTime += engine::Time::DeltaTime();
    // The clamp keeps a long frame from running past the end. At 0.3 s done is 0.5, pop is 1 *
    // 0.825 and the scale is 1 + 0.2 * 0.825 = 1.165.
    const float done = std::min(1.0f, m_revealTime / M_REVEAL_S);
    // Up fast, down with a little overshoot below 1, settling at 1.
    const float pop = std::sin(done * 3.14159265f) * (1.0f - 0.35f * done);
    Object().GetTransform().SetLocalScale(
        glm::vec3(1.0f + (M_REVEAL_SCALE - 1.0f) * pop, 1.0f + (M_REVEAL_SCALE - 1.0f) * pop, 1.0f));
    if (ImgShipMask)
        ImgShipMask->Color.a = 1.0f - done;
    if (done < 1.0f)
        return;
    m_revealTime = -1.0f;
    Object().GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (ImgShipMask)
    {
        // The fade has left alpha at 0, and RandomSelect only activates the mask, so without this
        // the next highlight would be invisible.
        ImgShipMask->Color.a = 1.0f;
        ImgShipMask->Object().SetActive(false);
    }
}

void ShipShopObject::_onSelect()
{
    SignalSelect.Raise(m_index);
}

} // namespace game
