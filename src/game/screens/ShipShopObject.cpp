#include "game/screens/ShipShopObject.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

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
    if (TxtShipName)
        TxtShipName->Color = M_LOCKED_NAME;
}

void ShipShopObject::_onSelect()
{
    SignalSelect.Raise(m_index);
}

} // namespace game
