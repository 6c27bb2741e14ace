// The missile.
#include "game/mismvt.h"

int32_t misinit(SOWSPRITE *sprite) { return 0; }
int32_t misinitapresbonus(SOWSPRITE *sprite) { return 0; }
int32_t mismvt(SOWSPRITE *sprite) { return 0; }
