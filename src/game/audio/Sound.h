// One named sound of the sound manager: its clip, and how many plays of it are still
// inside their hold time (the manager limits overlapping copies with it).
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace game
{

struct Sound
{
    std::shared_ptr<engine::AudioClip> clip;
    std::int32_t simultaneousPlayCount = 0;
};

} // namespace game
