// The game's application proper: the two application hooks and the main
// window's event table and handlers.
#pragma once
#include <cstdint>

#include "layer/wowtypes.h"

extern uint32_t DHHFEN;    // the main window's slot
extern HFEN hfenClient;

int32_t NouveauJeu(HFEN hfen);
