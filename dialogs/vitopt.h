// The Options dialog: the game's speed.
#pragma once
#include <cstdint>

#include "layer/wowtypes.h"

int32_t VitesseOption(HFEN hfen);
