// The ball and the breaking of bricks.
#include "game/boulmvt.h"

int32_t COMPTEUR = 0;
int32_t NBBRIQUE = 0;

int32_t boulinit(SOWSPRITE *sprite) { return 0; }
int32_t boulmvt(SOWSPRITE *sprite) { return 0; }
int32_t boulefface(SOWSPRITE *sprite) { return 0; }
void EffaceBrique(SOWSPRITE *sprite, int32_t bbonus) {}
