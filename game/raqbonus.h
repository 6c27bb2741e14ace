// What a caught bonus does.
#pragma once
#include <cstdint>

#include "engine/sprdata.h"

int32_t RaquetteBonus(SOWSPRITE *raquette, SOWSPRITE *bonus);
void boulerinit(SOWSPRITE *boule);
