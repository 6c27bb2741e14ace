// What a caught bonus does.
#include "game/raqbonus.h"

int32_t RaquetteBonus(SOWSPRITE *raquette, SOWSPRITE *bonus) { return 0; }
void boulerinit(SOWSPRITE *boule) {}
