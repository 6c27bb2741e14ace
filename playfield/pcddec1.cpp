// Routines over the play-field grid.
#include "playfield/pcddec1.h"

#include "playfield/mbdecors.h"

void DesFond1(int32_t ix, int32_t iy) {}
void PacXYToFondXY1(int32_t x, int32_t y, int32_t *fondx, int32_t *fondy) {
  *fondx = x / MBPACDEC1.basex;
  *fondy = MBPACDEC1.ty - 1 - y / MBPACDEC1.basey;
}
signed char PacQuelFond1(const SOWSPRITE *sprite) { return '.'; }
int32_t NbDec1Car(char car) { return 0; }
int32_t Dec1CarPlace(char car) { return -1; }
int32_t IdBmpFromChar(int32_t ix, int32_t iy) { return -1; }
