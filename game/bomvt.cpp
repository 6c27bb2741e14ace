// The falling bonus: its release by a broken bonus brick, its fall toward
// the paddle, and its removal.
#include "game/bomvt.h"

#include "engine/sprdata.h"
#include "engine/sprindex.h"
#include "layer/gow.h"
#include "playfield/pcddec1.h"

int32_t BONUS_TYPE = 0;

namespace {

// One bonus kind: the brick that holds it and its first falling picture.
struct SBONUSGENRE {
  char fond;      // the brick's cell character
  int32_t idbmp;  // first of the three pictures it falls with
};

// clang-format off
// Row i is kind i.
const SBONUSGENRE BonusGenreTab[] = {
  {'V', IMG_BONUS_VIE},          // 0: one more life
  {'P', IMG_BONUS_POINTS},       // 1: 1000 points
  {'S', IMG_BONUS_FREIN},        // 2: brake
  {'B', IMG_BONUS_BOMBE},        // 3: bomb
  {'M', IMG_BONUS_MISSILE},      // 4: missile
  {'R', IMG_BONUS_SUPER_BOULE},  // 5: super ball
};
// clang-format on
const int32_t NB_BONUSGENRE = sizeof BonusGenreTab / sizeof BonusGenreTab[0];
static_assert(NB_BONUSGENRE == 6);

const int32_t BONUS_IT = 8;   // ticks each falling picture stays
const int32_t BONUS_PAS = 2;  // pixels of one step of the fall

// BonusAjout: the kind that a cell character releases, or -1.
int32_t GenreFromFond(char fond) {
  for (int32_t i = 0; i < NB_BONUSGENRE; i++)
    if (BonusGenreTab[i].fond == fond) return i;
  return -1;
}

}  // namespace

// The brick code, when the ball breaks a letter cell: starts the bonus of
// that letter falling from (x, y), unless a bonus is falling already.
// 0 released, 1 a bonus already falls, 2 no bonus character.
int32_t BonusAjout(int32_t x, int32_t y, char fond) {
  SOWSPRITE &bonus = SpriteTab[ISpriteFromID(IMG_BONUS)];
  if (bonus.etat & 1) return 1;
  bonus.posx = x;
  bonus.posy = y;
  bonus.it = BONUS_IT;
  bonus.attend = 0;  // the first step comes in the tick of the release
  bonus.ibmp = 0;
  int32_t genre = GenreFromFond(fond);
  if (genre < 0) {
    bonus.etat &= ~1;
    return 2;
  }
  BONUS_TYPE = genre;
  bonus.id = BonusGenreTab[genre].idbmp;
  bonus.etat |= 1;
  return 0;
}

// The engine, at each serve: a falling bonus is dropped without erasing it.
int32_t bonusinit(SOWSPRITE *sprite) {
  sprite->attend = sprite->attendref;
  sprite->etat = 0;
  sprite->it = BONUS_IT;
  return 0;
}

// The engine, at each play tick while the bonus falls: 2 pixels every
// attendref + 1 ticks, lost below the paddle; a new picture every 8 ticks.
int32_t bonusmvt(SOWSPRITE *sprite) {
  if (sprite->attend == 0) {
    sprite->posy -= BONUS_PAS;
    sprite->attend = sprite->attendref;
    if (sprite->posy < SpriteTab[ISpriteFromID(IMG_RAQUETTE)].posy) DetruitBonus(sprite);
  } else {
    sprite->attend -= 1;
  }
  sprite->it -= 1;
  if (sprite->it == 0) {
    sprite->ibmp = sprite->ibmp == 2 ? 0 : sprite->ibmp + 1;
    sprite->it = BONUS_IT;
  }
  return 0;
}

// DetruitBonus: redraws the nine cells around the bonus's bottom-left
// corner, the row above first, each row from left to right. The cells
// outside the grid are skipped by DesFond1.
int32_t bonusefface(SOWSPRITE *sprite) {
  int32_t c = 0;
  int32_t r = 0;
  PacXYToFondXY1(sprite->posx, sprite->posy, &c, &r);
  for (int32_t dr = -1; dr <= 1; dr++)
    for (int32_t dc = -1; dc <= 1; dc++) DesFond1(c + dc, r + dr);
  return 0;
}

// The fall below the paddle and the catch: the bonus stops and its picture
// goes from the screen. Its position stays.
int32_t DetruitBonus(SOWSPRITE *sprite) {
  sprite->etat &= ~1;
  bonusefface(sprite);
  GowEffaceSprite(SprMotSeg.iddessin, SprMotSeg.idmemoire, sprite->id, sprite->posx, sprite->posy, 1);
  return 0;
}
