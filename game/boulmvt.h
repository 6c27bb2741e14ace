// The ball's routines and the breaking of bricks.
#pragma once
#include <cstdint>

#include "engine/sprdata.h"

extern int32_t COMPTEUR;  // ball moves toward the speed-up
extern int32_t NBBRIQUE;  // bricks left on the level

int32_t boulinit(SOWSPRITE *sprite);
int32_t boulmvt(SOWSPRITE *sprite);
int32_t boulefface(SOWSPRITE *sprite);
void EffaceBrique(SOWSPRITE *sprite, int32_t bbonus);
