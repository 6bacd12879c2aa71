// The page: the browser's Web Audio, no ALSA to quieten.
#include "engine/audio/AlsaChatter.h"

namespace engine
{

void SilenceAlsaChatter() {}

} // namespace engine
