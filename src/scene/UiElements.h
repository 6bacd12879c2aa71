// Small builders for the panels' UI elements: a layout rectangle under a parent, an image,
// a text and a button on it. Sizes and positions are in reference units of the 1080×1920
// portrait screen, y up.
#pragma once

#include "engine/ui/UiText.h"

#include <glm/glm.hpp>

#include <string>

namespace engine
{
class GameObject;
class RectTransform;
class UiButton;
class UiImage;
} // namespace engine

namespace scene
{

// Where a rectangle sits in its parent: anchors and pivot as fractions, the pivot's offset
// from the anchor point and the size beyond the anchors' span.
struct UiPlace
{
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 Position{0.0f};
    glm::vec2 Size{100.0f, 100.0f};

    // A rectangle of this size whose pivot sits at the anchor point (x, y) of the parent.
    static UiPlace At(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size)
    {
        return {anchor, anchor, pivot, position, size};
    }
    // Over the whole parent.
    static UiPlace Stretch()
    {
        return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    }
    // Over the whole parent but for a margin at its left and right.
    static UiPlace Inside(float margin)
    {
        return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * margin, 0.0f}};
    }
};

// Ink for words on the gold art (main buttons, the win ribbon): the deep-space navy, which
// reads at 7:1 or better on every shade of the gold.
inline constexpr glm::vec4 INK_ON_GOLD{0.05f, 0.106f, 0.24f, 1.0f};
// The art of the main (gold) buttons; a button made with it gets its label in INK_ON_GOLD.
inline constexpr const char* PRIMARY_BUTTON_ART = "ui/button-primary.svg";

// The text style of a label.
struct UiFont
{
    float Size = 48.0f; // em height, reference units
    bool Bold = false;
    glm::vec4 Color{1.0f};
    engine::HorizontalAlignment Alignment = engine::HorizontalAlignment::CENTER;
};

// A new element under parent, laid out at place.
engine::GameObject& AddElement(engine::GameObject& parent, const char* name, const UiPlace& place);
// A new element drawing art (a plain fill of color when art is empty).
engine::UiImage& AddImage(engine::GameObject& parent, const char* name, const UiPlace& place,
                          const std::string& art, glm::vec4 color = glm::vec4(1.0f));
// A new element drawing text in font, with the game's inline icons available.
engine::UiText& AddText(engine::GameObject& parent, const char* name, const UiPlace& place,
                        const std::string& text, const UiFont& font);
// A button label's margin from the button's left and right edges, clear of the rounded ends.
inline constexpr float BUTTON_LABEL_MARGIN = 44.0f;

// A new button drawing art, with a bold label over it, BUTTON_LABEL_MARGIN in from its
// ends (white, or INK_ON_GOLD on the main button's art).
engine::UiButton& AddButton(engine::GameObject& parent, const char* name, const UiPlace& place,
                            const std::string& art, const std::string& label, float fontSize);

} // namespace scene
