// One tile of the ship shop: a skin's picture and name. An unlocked skin is drawn in
// colour and can be tapped to fly it; a locked one is a black silhouette that takes no
// taps. The shop's random draw lights the tiles it passes over with the highlight.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <string>

namespace engine
{
class UiButton;
class UiImage;
class UiText;
} // namespace engine

namespace game
{

class ShipShopObject : public engine::Component
{
public:
    // An unlocked tile was tapped: the skin index.
    engine::Signal<ShipShopObject, int> SignalSelect;

    engine::UiImage* ImgShip = nullptr;     // the skin's picture
    engine::UiButton* Btn = nullptr;        // the tile's button
    engine::UiText* TxtShipName = nullptr;  // the skin's name, set on the template
    engine::UiImage* ImgShipMask = nullptr; // the draw's highlight
    engine::UiImage* ImgLock = nullptr;     // the padlock over a locked skin; may be absent

    int Index() const { return m_index; }
    bool IsUnlocked() const { return m_isUnlocked; }

    // Shows skin index with its picture, unlocked or as a silhouette.
    void Init(int index, bool isUnlocked, const std::string& picture);
    // The skin is owned: coloured, and a tap selects it.
    void SetIsUnlocked();
    // The draw points at this tile, or has moved on.
    void RandomSelect();
    void RandomUnselect();

private:
    void _onSelect();

    int m_index = -1;
    bool m_isUnlocked = false;
    engine::Connection m_click;
};

} // namespace game
