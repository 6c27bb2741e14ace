// The ball: its serve on the paddle, its flight with the rebounds from the
// walls, the ceiling and the bricks, the speed-up and the loss below the
// paddle; and the breaking of a brick, shared with the missile.
#include "game/boulmvt.h"

#include "engine/sprindex.h"
#include "game/bomvt.h"
#include "game/raqmvt.h"
#include "game/tuiphase.h"
#include "layer/sow.h"
#include "playfield/mbdecors.h"
#include "playfield/pcddec1.h"
#include "resources/sons.h"

int32_t COMPTEUR = 0;
int32_t NBBRIQUE = 0;

namespace {

const int32_t TAILLE_BOULE = 8;  // both ball pictures are 8 x 8
const int32_t MOUVEMENTS_AVANT_ACCEL = 1000;

// The magnitude of a step.
int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// The paddle's row; the fixed table always holds it.
const SOWSPRITE *Raquette() {
  int32_t i = ISpriteFromID(IMG_RAQUETTE);
  return &SpriteTab[i < 0 ? SPR_RAQUETTE : i];
}

// One axis of a move, after its step: a cell that is not empty sends the
// ball back on that axis, except the super ball, which goes on through
// every cell but 'X'; every cell but 'X' breaks; and the ball stays where
// it was on that axis.
void Sonde(SOWSPRITE *b, int32_t *pas, int32_t *pos, int32_t sav) {
  signed char c = PacQuelFond1(b);
  if (c == '.') return;
  if (b->id != IMG_SUPER_BOULE || c == 'X') *pas = -*pas;
  if (c == 'X') SowJoue(SON_MUR_X);
  if (c != 'X') EffaceBrique(b, 1);
  *pos = sav;
}

// EffaceBrique: the sound of a broken cell, higher for a brick of more
// points; a capsule brick sounds as the lowest brick, the missile through
// an 'X' as the wall.
int32_t SonBrique(signed char c) {
  if (c == 'X') return SON_MUR_X;
  if (c >= '1' && c <= '7') return SON_BRIQUE + (c - '1');
  return SON_BRIQUE;
}

}  // namespace

// The serve (engine, phase 4, after raqinit): a normal ball on top of the
// paddle's middle, leaving up and to the right at the speed it had.
int32_t boulinit(SOWSPRITE *b) {
  const SOWSPRITE *r = Raquette();
  const SOWSPRBMP &tr = SprTailleBmp(r->id);
  b->id = b->idbmpref;
  b->posy = r->posy + tr.bmpcy;
  b->posx = r->posx + tr.bmpcx / 2;
  b->pasx = Abs(b->pasx);
  b->pasy = Abs(b->pasy);
  b->etat = 1;
  b->attendref = 1;
  SowJoue(SON_SERVICE);
  return 0;
}

// Each play tick while the ball is active. The two axes are taken one after
// the other, so one move may break two bricks. Deliberate: the ceiling
// rebound keeps the new height, the side rebound puts the ball back.
int32_t boulmvt(SOWSPRITE *b) {
  if (b->attend != 0) {
    b->attend -= 1;
    return 0;
  }
  if (b->posy < Raquette()->posy) {
    RaqVieMoins();
    return 0;
  }
  int32_t savx = b->posx;
  int32_t savy = b->posy;

  b->posx += b->pasx;
  if (b->posx <= 0 || b->posx + TAILLE_BOULE >= CHAMP_TX - 2) {
    b->pasx = -b->pasx;
    b->posx = savx;
    SowJoue(SON_MUR);
  }
  Sonde(b, &b->pasx, &b->posx, savx);

  b->posy += b->pasy;
  if (b->posy + TAILLE_BOULE > ECRAN_TY - CASE_TY) {
    b->pasy = -b->pasy;
    SowJoue(SON_MUR);
  }
  Sonde(b, &b->pasy, &b->posy, savy);

  COMPTEUR += 1;
  if (COMPTEUR > MOUVEMENTS_AVANT_ACCEL && b->attendref != 0) {
    b->attendref -= 1;
    COMPTEUR = 0;
  }
  b->attend = b->attendref;
  return 0;
}

// The ball's erase slot, called by the paddle rebound and the missile: it
// finds the ball's cell and draws nothing; the callers erase the picture.
int32_t boulefface(SOWSPRITE *b) {
  int32_t ix, iy;
  PacXYToFondXY1(b->posx, b->posy, &ix, &iy);
  return 0;
}

// The ball's probe (bbonus 1) and the missile's (bbonus 0) break the cell
// under the sprite's centre: score it or release its bonus, clear it and
// redraw it, count it off. A ball only cracks a '7' into a '6' (same
// picture, so nothing is redrawn); the missile clears even an 'X'.
void EffaceBrique(SOWSPRITE *s, int32_t bbonus) {
  int32_t ix, iy;
  if (!PacCentreVersFond1(s, &ix, &iy)) return;  // safety: no cell off the field
  char &cell = MBPACDEC1.buffer[ix + iy * MBPACDEC1.tx];
  signed char c = cell;
  if (c < 'A') {
    AjoutScore((c - '0') * 10);
  } else if (bbonus != 0) {
    BonusAjout(s->posx, s->posy, c);
  }
  if (bbonus != 0 && c == '7') {
    cell = '6';
  } else {
    cell = '.';
    DesFond1(ix, iy);
  }
  SowJoue(cell == '6' ? SON_FELURE : SonBrique(c));
  if (c == 'X' || cell == '6') return;
  NBBRIQUE -= 1;
  if (NBBRIQUE == 0) AugmenteNiveau();
}
