// Inside the layer: what the pads share with the sound. Not for game modules.
#pragma once

// SDL's own per-process set-up (its thread data, its clock, its D-Bus
// connections) and the names the desktop shows, once per process. The
// sound's and the pads' threads each call it before they start their part
// of SDL: two threads doing that set-up at once race, so whichever comes
// second waits for the first. It takes milliseconds (D-Bus), which is why
// no call of it is on the window thread.
void Sow_PrepareSdl();
