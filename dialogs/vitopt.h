// The Options dialog: the game's speed.
#pragma once
#include <cstdint>

#include "layer/wowtypes.h"

// The Options dialog's event table.
enum { NB_OPTIONFONCTION = 3 };
extern const WOW_EVNTFONCTION OptionFonction[];

int32_t VitesseOption(HFEN hfen);
int32_t VitesseInit(HFEN hfen);
int32_t VitesseClose(HFEN hfen);
