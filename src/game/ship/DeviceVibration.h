// Shakes the phone briefly, as a ship explodes. Desktop machines have no vibration motor:
// there it does nothing.
#pragma once

namespace game
{

class DeviceVibration
{
public:
    // One short vibration; returns at once.
    static void Vibrate();
};

} // namespace game
