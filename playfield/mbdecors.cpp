// The play-field grid data.
#include "playfield/mbdecors.h"

#include "engine/sprdata.h"

static_assert(DECORS_TX * CASE_TX == CHAMP_TX && DECORS_TY * CASE_TY == ECRAN_TY);

char mbvdecors[NB_CASES + 1];

// clang-format off
// car, idbmp
const SKBCHARIDBMP mbiddecors[] = {
  {'.', IMG_CASE_VIDE},  // empty cell, black
  {'1', 73},   // magenta brick
  {'2', 74},   // blue brick
  {'3', 75},   // red brick
  {'4', 76},   // green brick
  {'5', 77},   // yellow brick
  {'X', 79},   // grey wall
  {'V', 76},   // life bonus, green brick
  {'P', 75},   // points bonus, red brick
  {'S', 74},   // brake bonus, blue brick
  {'B', 75},   // bomb bonus, red brick
  {'M', 76},   // missile bonus, green brick
  {'6', 109},  // purple brick
  {'7', 109},  // purple double brick
  {'R', 77},   // super-ball bonus, yellow brick
  {0, 0},      // end
};
static_assert(sizeof mbiddecors / sizeof mbiddecors[0] == 16);
// clang-format on

SKBDECORS MBPACDEC1 = {mbvdecors, mbiddecors, DECORS_TX, DECORS_TY, CASE_TX, CASE_TY};
