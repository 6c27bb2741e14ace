// The falling bonus.
#pragma once
#include <cstdint>

#include "engine/sprdata.h"

extern int32_t BONUS_TYPE;  // kind of the falling bonus, 0 to 5

int32_t BonusAjout(int32_t x, int32_t y, char fond);
int32_t bonusinit(SOWSPRITE *sprite);
int32_t bonusmvt(SOWSPRITE *sprite);
int32_t bonusefface(SOWSPRITE *sprite);
int32_t DetruitBonus(SOWSPRITE *sprite);
