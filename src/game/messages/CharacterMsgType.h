// Who speaks a radio line, and what goes with each speaker: the glow colour round the
// portrait.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>

namespace game
{

enum class CharacterMsgType : std::int32_t
{
    NONE = 0,
    PILOTE = 1,
    BASE = 2,
    PIRATE = 3,
};

struct CharacterMsgTypeExtension
{
    static constexpr glm::vec4 PIRATE_COLOR{0.8941177f, 0.1960784f, 1.0f, 1.0f}; // (228, 50, 255)
    static constexpr glm::vec4 BASE_COLOR{0.007843138f, 0.8705882f, 1.0f, 1.0f}; // (2, 222, 255)
    static constexpr glm::vec4 PILOTE_COLOR{1.0f, 0.7686275f, 0.1411765f, 1.0f}; // (255, 196, 36)

    // The speaker of a line's key: "Pirate" wins over "Base", "Base" over "Pilote".
    static CharacterMsgType FromKey(std::string_view key);
    // The speaker's glow colour; white for NONE.
    static glm::vec4 ToColor(CharacterMsgType character);
};

} // namespace game
