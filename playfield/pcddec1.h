// Routines over the play-field grid MBPACDEC1.
#pragma once
#include <cstdint>

#include "engine/sprdata.h"

void DesFond1(int32_t ix, int32_t iy);
void PacXYToFondXY1(int32_t x, int32_t y, int32_t *fondx, int32_t *fondy);
signed char PacQuelFond1(const SOWSPRITE *sprite);
int32_t NbDec1Car(char car);
int32_t Dec1CarPlace(char car);
int32_t IdBmpFromChar(int32_t ix, int32_t iy);

// The cell under the centre of the sprite's current picture, as PacQuelFond1
// finds it: 1 with its column and row when the centre lies on the field, 0
// (and nothing written) when it lies outside.
int32_t PacCentreVersFond1(const SOWSPRITE *sprite, int32_t *fondx, int32_t *fondy);
