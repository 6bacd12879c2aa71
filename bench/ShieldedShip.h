// Keeps the player's ship shielded in a benchmark run, so that a level at the hardest
// difficulty stays in play with its missiles flying and blowing up on the bubble.
#pragma once

namespace bench
{

// Starts the shield booster on the living ship when it is not running; call once a frame
// (or every hundred physics steps: the shield lasts eight seconds).
void KeepShipShielded();

} // namespace bench
