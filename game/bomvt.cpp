// The falling bonus.
#include "game/bomvt.h"

int32_t BONUS_TYPE = 0;

int32_t BonusAjout(int32_t x, int32_t y, char fond) { return 2; }
int32_t bonusinit(SOWSPRITE *sprite) { return 0; }
int32_t bonusmvt(SOWSPRITE *sprite) { return 0; }
int32_t bonusefface(SOWSPRITE *sprite) { return 0; }
int32_t DetruitBonus(SOWSPRITE *sprite) { return 0; }
