// Best scores: the table, its storage and the Best score dialog.
#pragma once
#include <cstdint>

#include "layer/wowtypes.h"

// Value names of the stored table, "BSTSCR0" and "BSTLVL0", whose seventh
// character is set to the entry's digit.
extern char cscore[8];
extern char clevel[8];
// Text of one stored number: room for any 32-bit value in decimal.
extern char chiffre[12];

// The Best score dialog's event table.
enum { NB_BESTFONCTION = 3 };
extern const WOW_EVNTFONCTION BestFonction[];

void BestLit();
// True when the table and the speed were stored; false leaves the games in
// memory to be stored by the next call.
bool BestEcrit();
// Stores the speed alone, with the layer's own values, in one write under
// the settings' lock: called when the player changes it. True when stored.
bool BestEcritVitesse();
void BestMaj(int32_t score, int32_t level);
int32_t BestScore(HFEN hfen);
int32_t BestInit(HFEN hfen);
int32_t BestClose(HFEN hfen);
