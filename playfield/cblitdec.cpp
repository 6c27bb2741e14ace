// The level file reader and the drawing of grid cells.
#include "playfield/cblitdec.h"

#include "layer/gow.h"

SKBFICDECORS *fd = nullptr;

SKBFICDECORS *KbLitInitDec(const char *nom) { return nullptr; }
int32_t KbLitDec(SKBFICDECORS *dec, char *pt, int32_t ntab) { return 1; }
int32_t KbFreeDec(SKBFICDECORS *dec) { return 0; }

// Picture of a cell character in a character table, or -1 when the end row
// comes first (so character 0 is never found).
int32_t KbIdBmpFromChar(const SKBCHARIDBMP *pt, signed char car) {
  for (int32_t i = 0;; i++) {
    if (pt[i].car == 0) return -1;
    if (pt[i].car == car) return pt[i].idbmp;
  }
}

// The level start draws the whole grid onto the memory surface, row 0 (the
// top) first; a character without a picture leaves its cell undrawn.
int32_t KbDessineDecors(int16_t iddessin, int16_t idsprite, const SKBDECORS *decors) {
  for (int32_t r = 0; r < decors->ty; r++)
    for (int32_t c = 0; c < decors->tx; c++) {
      int32_t idbmp = KbIdBmpFromChar(decors->idchar, decors->buffer[c + r * decors->tx]);
      if (idbmp == -1) continue;
      KbDessine1Case(iddessin, idsprite, idbmp, c * decors->basex, r * decors->basey);
    }
  return 0;
}

// Draws one cell given by its offset (x right, y down) from the field's
// top-left corner: the bottom-up height of the cell is 368 - y.
void KbDessine1Case(int16_t iddessin, int16_t idsprite, int32_t idbmp, int32_t x, int32_t y) {
  GowAfficheSprite(iddessin, idsprite, idbmp, x, (MBPACDEC1.ty - 1) * MBPACDEC1.basey - y, 1);
}
