// Gamepads: any connected pad plays the game as the keys do. Its left and
// right (the D-pad, or the left stick past its dead zone) are the arrows,
// Start is P (and a new game on the game-over screen), Back is M; in a
// dialog A presses its button and B closes it. Pads may come and go at any
// moment.
#pragma once
#include <cstdint>

// Called by main after the sound has started: starts the pad thread, which
// brings up the pad library on its own, so the start is never delayed.
void PowInit();

// Any thread, the engine task above all: a short rumble on every pad that
// can, when a life is lost. One atomic exchange and at most one
// non-blocking write to wake the pad thread; no wait, no allocation;
// nothing when no pad is connected or the player turned the sound off.
void PowVibre();

// Called by main at the end: stops the pad thread and lets the pads go.
void PowTermine();
