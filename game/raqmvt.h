// The paddle's routines, and the two ways a play tick ends a life.
#pragma once
#include <cstdint>

#include "engine/sprdata.h"

int32_t raqinit(SOWSPRITE *sprite);
int32_t raqmvt(SOWSPRITE *sprite);
int32_t mbgenefface(SOWSPRITE *sprite);
int32_t mbnonvalide(SOWSPRITE *sprite);
void RaqVieMoins();
void DetruitRaquette();

// Puts the paddle's step counter back to its program-start value (tests).
void RaqInitCompteur();
