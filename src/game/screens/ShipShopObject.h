// One tile of the ship shop: a skin's picture and name. An unlocked skin is drawn in
// colour and can be tapped to fly it; a locked one is a black silhouette that takes no
// taps. The shop's random draw lights the tiles it passes over with the highlight, and the
// tile it lands on pops with the highlight fading out. A mark shows on the ship flown now.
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
    engine::UiImage* ImgEquipped = nullptr; // the mark on the ship flown now; may be absent

    static constexpr float M_REVEAL_S = 0.6f;     // the pop of a tile the draw has landed on
    static constexpr float M_REVEAL_SCALE = 1.2f; // how big it grows at the pop's height

    int Index() const { return m_index; }
    bool IsUnlocked() const { return m_isUnlocked; }
    bool IsEquipped() const { return m_isEquipped; }
    bool IsRevealing() const { return m_revealTime >= 0.0f; }

    // Shows skin index with its picture, unlocked or as a silhouette.
    void Init(int index, bool isUnlocked, const std::string& picture);
    // The skin is owned: coloured, and a tap selects it.
    void SetIsUnlocked();
    // The draw points at this tile, or has moved on.
    void RandomSelect();
    void RandomUnselect();
    // The draw has landed here: the tile pops, lit, and settles.
    void Reveal();
    // Whether this is the ship flown now.
    void SetEquipped(bool equipped);

    void Update() override;

private:
    void _onSelect();

    int m_index = -1;
    bool m_isUnlocked = false;
    bool m_isEquipped = false;
    float m_revealTime = -1.0f; // seconds into the pop; negative when not popping
    engine::Connection m_click;
};

} // namespace game
