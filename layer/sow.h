// Sound effects: short sounds named by number (sound N is the embedded
// resource ":/sounds/N.wav", numbers in resources/sons.h), mixed into one
// output stream on the desktop's sound server.
#pragma once
#include <cstdint>

#include "layer/wowtypes.h"

// Called by main after the game's start hook (which reads the settings):
// reads the stored choice beside them and the command line, loads every
// sound from the embedded resources and starts the sound thread, which
// alone talks to the server. Never waits: with no sound server or device
// the game plays on in silence and one line says so on standard error;
// a server that comes later is found at a later request.
void SowInit();

// Any thread, the engine task above all: asks for sound numero to play.
// Only records the request (one atomic bit per sound, and at most one
// non-blocking write to wake the sound thread; no lock, no allocation, no
// wait); the mixer starts it at its next callback, some 12 ms. A sound asked
// for again before it starts plays once; asked again while it plays, it
// starts over. Numbers outside 0 to 31 and requests while the sound is off
// are ignored.
void SowJoue(int32_t numero);

// 1 turns the sound off, 0 back on; a request pending when it goes off is
// dropped.
void SowMuet(int32_t muet);

// 1 while the player has the sound off (M, --mute or the stored choice),
// else 0; any thread.
int32_t SowEstMuet();

// Called by main after the game's end hook: stores the choice and stops the
// sound thread, without waiting for it when it is in a call on a server
// that does not answer (it then ends with the program).
void SowTermine();

// The main window's M key: the sound off when it was on, on when off. The
// choice is what the settings keep.
int32_t SowBascule(HFEN hfen);

// For tests: the requests recorded since the last call, one bit per sound
// number; empties them. Only meaningful where no sound thread runs (tests
// that drive the engine directly never call SowInit).
uint32_t Sow_DemandesLues();
