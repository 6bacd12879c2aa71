// The ALSA library writes its own lines to stderr whenever it is asked for a device it
// cannot find (a machine or container without a sound card), on top of the one line
// the audio device logs when it runs silent. This stops those lines.
#pragma once

namespace engine
{

// Points ALSA's error reporting at nothing, when ALSA is installed; nothing otherwise.
// Call before the audio subsystem starts. Safe to call more than once.
void SilenceAlsaChatter();

} // namespace engine
