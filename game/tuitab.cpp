// The game's rows that the engine runs.
#include "game/tuitab.h"

#include "game/bomvt.h"
#include "game/boulmvt.h"
#include "game/mismvt.h"
#include "game/raqbonus.h"
#include "game/raqboule.h"
#include "game/raqmvt.h"

// clang-format off
// id, idombre, idbmpref, etat, posx, posy, rx1, ry1, rx2, ry2,
// init, mouvement, efface, nonvalide, refresh, direction, pasx, pasy,
// attendrefref, attendref
const SOWSPRITE SpriteTabDepart[] = {
  {IMG_RAQUETTE, -1, IMG_RAQUETTE, 1, 20,  20,  0, 16, 0, 0, raqinit,   raqmvt,   mbgenefface, mbnonvalide, mbnonvalide, 0, 5, 0, 1, 4},  // paddle
  {IMG_BOULE,    -1, IMG_BOULE,    1, 200, 100, 0, 0,  0, 0, boulinit,  boulmvt,  boulefface,  mbnonvalide, mbnonvalide, 0, 4, 4, 2, 5},  // ball
  {IMG_BONUS,    -1, IMG_BONUS,    0, 340, 100, 1, 1,  1, 1, bonusinit, bonusmvt, bonusefface, mbnonvalide, mbnonvalide, 0, 0, 4, 4, 4},  // bonus
  {IMG_MISSILE,  -1, IMG_MISSILE,  0, 340, 100, 1, 1,  1, 1, misinit,   mismvt,   mbgenefface, mbnonvalide, mbnonvalide, 0, 6, 6, 6, 4},  // missile
  {-1,           0,  0,            0, 0,   0,   0, 0,  0, 0, nullptr,   nullptr,  nullptr,     nullptr,     nullptr,     0, 0, 0, 0, 0},  // end
};
static_assert(sizeof SpriteTabDepart / sizeof SpriteTabDepart[0] == SPR_NB + 1);

// isprite1, isprite2, evnt
const SOWSPRCOR SpriteTabEvnt[] = {
  {SPR_RAQUETTE, SPR_BOULE, RaquetteBoule},  // paddle and ball
  {SPR_RAQUETTE, SPR_BONUS, RaquetteBonus},  // paddle and falling bonus
  {-1,           0,         nullptr},        // end
};
static_assert(sizeof SpriteTabEvnt / sizeof SpriteTabEvnt[0] == 3);
// clang-format on
