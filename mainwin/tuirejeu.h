// The window side of the game's record: what the recorder must know at
// start-up, the watching of a replay (--replay) and its headless check
// (--verify).
#pragma once
#include <cstdint>
#include <string>

#include "layer/wowtypes.h"

// Called by User once the level file is open, before the engine starts:
// hands the recorder the level file's identity and the state a game starts
// from; with --replay, loads and checks the replay and enters replay mode,
// or refuses it (standard error and an alert) and returns 1: the program
// then ends.
int32_t RejeuDemarre(HFEN hfen);

// The start state the record keeps, registered once (also by the tests).
void RejeuEtatsEnregistre();

// --start-level N (from 1; 0 when not given): new games start at level N
// of the level file the game opened (fd). "" or, when the file has no
// level N, what to say (the game then starts nothing).
std::string RejeuNiveauDepart(int32_t n);

// Loads the replay file chemin into the record, against the level file
// the game opened (fd): "" or what is wrong with it.
std::string RejeuCharge(const char *chemin);
