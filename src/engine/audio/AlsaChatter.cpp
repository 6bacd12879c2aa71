#include "engine/audio/AlsaChatter.h"

#include <dlfcn.h>

namespace engine
{
namespace
{
// ALSA's error handler: (file, line, function, error, printf format, ...).
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void _ignore(const char*, int, const char*, int, const char*, ...) {}
} // namespace

void SilenceAlsaChatter()
{
    // SDL loads the library itself when it tries the ALSA driver; the handle opened here
    // is the same library, kept loaded for the run, so the handler stays in place.
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa)
        return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(&_ignore);
}

} // namespace engine
