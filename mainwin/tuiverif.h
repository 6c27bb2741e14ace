// The headless check of a recorded game (--verify): one of the program's
// start-up modes, beside the window's.
#pragma once
#include <string>

#include "engine/sprjournal.h"

// Runs the loaded record headless (no wait is slept, no window): engine
// passes until the game ends or its recorded end is reached, at most the
// passes a record holds. Gives what the game came to, and whether it
// matches the stated result. The world (level file, tables) must be set as
// for a fresh start.
bool RejeuVerifie(SJOURNALRESULTAT *obtenu, std::string *message);
