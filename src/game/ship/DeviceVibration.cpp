#include "game/ship/DeviceVibration.h"

namespace game
{

void DeviceVibration::Vibrate()
{
    // FIXME: the Android build drives the phone's vibrator from here; the desktop build
    // has none to drive.
}

} // namespace game
