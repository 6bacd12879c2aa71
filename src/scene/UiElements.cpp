/*
 * Builds the scene's UI pieces in code, each as a new child of the parent it is given. AddElement
 * makes the object and lays it out from a UiPlace; the image, text and button builders start from
 * it and add their own components. A button's words go through AddText again, as a child of the
 * button.
 */
#include "scene/UiElements.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"

namespace scene
{
namespace
{

// The icons behind "<sprite index=N>": repair kit, control tower, gold, box.
const std::vector<std::string> M_ICON_SHEET = {"icons/icon-repair.svg", "icons/icon-tower.svg",
                                               "icons/icon-gold.svg", "icons/icon-box.svg"};

// A button that takes no presses is dimmed, not faded: its words still read at 4.5:1 on it.
constexpr glm::vec4 M_DISABLED_TINT{0.75f, 0.75f, 0.75f, 1.0f};

} // namespace

engine::GameObject& AddElement(engine::GameObject& parent, const char* name, const UiPlace& place)
{
    engine::GameObject& element = parent.GetScene().CreateObject(name, &parent.GetTransform());
    auto& rect = element.AddComponent<engine::RectTransform>();
    rect.AnchorMin = place.AnchorMin;
    rect.AnchorMax = place.AnchorMax;
    rect.Pivot = place.Pivot;
    rect.AnchoredPosition = place.Position;
    rect.SizeDelta = place.Size;
    return element;
}

engine::UiImage& AddImage(engine::GameObject& parent, const char* name, const UiPlace& place,
                          const std::string& art, glm::vec4 color)
{
    auto& image = AddElement(parent, name, place).AddComponent<engine::UiImage>();
    image.ArtPath = art;
    image.Color = color;
    // Pictures placed this way don't take pointer hits, so one drawn over a button leaves the
    // press to it.
    image.RaycastTarget = false;
    return image;
}

engine::UiText& AddText(engine::GameObject& parent, const char* name, const UiPlace& place,
                        const std::string& text, const UiFont& font)
{
    auto& label = AddElement(parent, name, place).AddComponent<engine::UiText>();
    label.Text = text;
    label.FontSize = font.Size;
    label.Bold = font.Bold;
    label.Color = font.Color;
    label.Alignment = font.Alignment;
    // Every text gets the same sheet, so an icon index means the same picture in any label.
    label.IconSheet = M_ICON_SHEET;
    label.RaycastTarget = false;
    return label;
}

engine::UiButton& AddButton(engine::GameObject& parent, const char* name, const UiPlace& place,
                            const std::string& art, const std::string& label, float fontSize)
{
    engine::GameObject& element = AddElement(parent, name, place);
    // The image goes on the button's own object rather than through AddImage, which would make a
    // child and turn RaycastTarget off; here it keeps its default.
    auto& image = element.AddComponent<engine::UiImage>();
    image.ArtPath = art;
    auto& button = element.AddComponent<engine::UiButton>();
    button.DisabledTint = M_DISABLED_TINT;
    // An empty label creates no "Label" child, so callers looking for one must allow for its
    // absence. The ink follows the art path: exactly PRIMARY_BUTTON_ART gives INK_ON_GOLD, any
    // other path opaque white.
    if (!label.empty())
        AddText(element, "Label", UiPlace::Inside(BUTTON_LABEL_MARGIN), label,
                {fontSize, true, art == PRIMARY_BUTTON_ART ? INK_ON_GOLD : glm::vec4(1.0f)});
    return button;
}

} // namespace scene
