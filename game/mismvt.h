// The missile.
#pragma once
#include <cstdint>

#include "engine/sprdata.h"

int32_t misinit(SOWSPRITE *sprite);
// Takes its start from the bonus row, whose position DetruitBonus keeps.
int32_t misinitapresbonus(SOWSPRITE *sprite);
int32_t mismvt(SOWSPRITE *sprite);
