// Routines over the play-field grid MBPACDEC1: pixel to cell, the cell under
// a sprite, counting, lookups and the redrawing of one cell.
#include "playfield/pcddec1.h"

#include "engine/sprindex.h"
#include "playfield/cblitdec.h"
#include "playfield/mbdecors.h"

namespace {

// The cell in column ix, row iy of the play-field grid.
char &Case(int32_t ix, int32_t iy) { return MBPACDEC1.buffer[ix + iy * MBPACDEC1.tx]; }

// Whether column ix, row iy is one of the grid's cells.
bool CaseDansLaGrille(int32_t ix, int32_t iy) {
  return ix >= 0 && ix < MBPACDEC1.tx && iy >= 0 && iy < MBPACDEC1.ty;
}

}  // namespace

// The brick-hit routine, and the bonus's repaint of its nine cells, redraw a
// changed cell on the screen and on the memory surface.
void DesFond1(int32_t ix, int32_t iy) {
  if (!CaseDansLaGrille(ix, iy)) return;
  int32_t idbmp = KbIdBmpFromChar(MBPACDEC1.idchar, Case(ix, iy));
  if (idbmp == -1) return;
  KbDessine1Case(SprMotSeg.iddessin, SprMotSeg.idsprite, idbmp, ix * MBPACDEC1.basex, iy * MBPACDEC1.basey);
  KbDessine1Case(SprMotSeg.idmemoire, SprMotSeg.idsprite, idbmp, ix * MBPACDEC1.basex, iy * MBPACDEC1.basey);
}

// Maps a field pixel (bottom-up) to its column and row (row 0 at the top).
// No range check: the divisions truncate toward zero, as the callers expect.
void PacXYToFondXY1(int32_t x, int32_t y, int32_t *fondx, int32_t *fondy) {
  *fondx = x / MBPACDEC1.basex;
  *fondy = MBPACDEC1.ty - 1 - y / MBPACDEC1.basey;
}

// Called by PacQuelFond1 and the brick-hit routine. The ball and the missile
// keep their centres on the field; departs for safety where they do not (a
// corrupted position): a centre off the field has no cell, so nothing
// outside the grid is ever read or written.
int32_t PacCentreVersFond1(const SOWSPRITE *sprite, int32_t *fondx, int32_t *fondy) {
  const SOWSPRBMP &t = SprTailleBmp(sprite->id);
  int32_t x = sprite->posx + t.bmpcx / 2;
  int32_t y = sprite->posy + t.bmpcy / 2;
  if (x < 0 || x >= CHAMP_TX || y < 0 || y >= ECRAN_TY) return 0;
  PacXYToFondXY1(x, y, fondx, fondy);
  return 1;
}

// The ball's and the missile's probe: the character of the cell under the
// sprite's centre; a centre off the field reads as an empty cell.
signed char PacQuelFond1(const SOWSPRITE *sprite) {
  int32_t ix, iy;
  if (!PacCentreVersFond1(sprite, &ix, &iy)) return '.';
  return Case(ix, iy);
}

// The level start counts its bricks with this: the cells holding car.
int32_t NbDec1Car(char car) {
  int32_t n = 0;
  for (int32_t i = 0; i < MBPACDEC1.tx * MBPACDEC1.ty; i++)
    if (MBPACDEC1.buffer[i] == car) n++;
  return n;
}

// Row of car in the play-field character table, or -1 (not used by the game).
int32_t Dec1CarPlace(char car) {
  for (int32_t i = 0;; i++) {
    if (MBPACDEC1.idchar[i].car == 0) return -1;
    if (MBPACDEC1.idchar[i].car == car) return i;
  }
}

// SpriteBmpTab row of the picture of cell (ix, iy); the empty cell's picture
// for a character without a row (not used by the game). Departs for safety:
// a cell off the grid reads as the empty cell too.
int32_t IdBmpFromChar(int32_t ix, int32_t iy) {
  int32_t idbmp = CaseDansLaGrille(ix, iy) ? KbIdBmpFromChar(MBPACDEC1.idchar, Case(ix, iy)) : -1;
  return IFromSprBmp(idbmp == -1 ? IMG_CASE_VIDE : idbmp);
}
