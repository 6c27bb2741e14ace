// Initial values of the sprite table, the picture table and the engine
// state record.
#include "engine/sprdata.h"

#include <cstring>

#include "engine/sprjournal.h"
#include "game/bomvt.h"
#include "game/boulmvt.h"
#include "game/mismvt.h"
#include "game/raqmvt.h"

namespace {

// The table as it stands at program start; SprDonneesInit copies it back.
// id, idombre, idbmpref, etat, posx, posy, rx1, ry1, rx2, ry2,
// init, mouvement, efface, nonvalide, refresh, direction, pasx, pasy,
// attendrefref, attendref
const SOWSPRITE SpriteTabDepart[] = {
  {70,  -1, 70,  1, 20,  20,  0, 16, 0, 0, raqinit,   raqmvt,   mbgenefface, mbnonvalide, mbnonvalide, 0, 5, 0, 1, 4},  // paddle
  {78,  -1, 78,  1, 200, 100, 0, 0,  0, 0, boulinit,  boulmvt,  boulefface,  mbnonvalide, mbnonvalide, 0, 4, 4, 2, 5},  // ball
  {81,  -1, 81,  0, 340, 100, 1, 1,  1, 1, bonusinit, bonusmvt, bonusefface, mbnonvalide, mbnonvalide, 0, 0, 4, 4, 4},  // bonus
  {101, -1, 101, 0, 340, 100, 1, 1,  1, 1, misinit,   mismvt,   mbgenefface, mbnonvalide, mbnonvalide, 0, 6, 6, 6, 4},  // missile
  {-1,  0,  0,   0, 0,   0,   0, 0,  0, 0, nullptr,   nullptr,  nullptr,     nullptr,     nullptr,     0, 0, 0, 0, 0},  // end
};
static_assert(sizeof SpriteTabDepart / sizeof SpriteTabDepart[0] == SPR_NB + 1);

}  // namespace

SOWSPRITE SpriteTab[] = {
  SpriteTabDepart[0], SpriteTabDepart[1], SpriteTabDepart[2],
  SpriteTabDepart[3], SpriteTabDepart[4],
};
static_assert(sizeof SpriteTab / sizeof SpriteTab[0] == SPR_NB + 1);

// id, bmpcx, bmpcy
const SOWSPRBMP SpriteBmpTab[] = {
  {70,  32, 32},  // paddle, frame 0
  {71,  32, 32},  // paddle, frame 1
  {72,  32, 32},  // paddle, frame 2
  {80,  32, 32},  // small paddle (20 x 20 picture), loaded, never drawn
  {108, 6,  6},   // panel background dot
  {107, 6,  6},   // panel frame and font dot
  {78,  8,  8},   // ball
  {101, 8,  16},  // missile
  {73,  20, 16},  // brick '1'
  {74,  20, 16},  // brick '2', 'S'
  {75,  20, 16},  // brick '3', 'P', 'B'
  {76,  20, 16},  // brick '4', 'V', 'M'
  {77,  20, 16},  // brick '5', 'R'
  {109, 20, 16},  // brick '6', '7'
  {79,  20, 16},  // wall 'X'
  {106, 20, 16},  // empty cell '.'
  {105, 8,  8},   // super ball
  {81,  20, 16},  // bonus life, frame 0
  {82,  20, 16},  // bonus life, frame 1
  {83,  20, 16},  // bonus life, frame 2
  {84,  20, 16},  // bonus points, frame 0
  {85,  20, 16},  // bonus points, frame 1
  {86,  20, 16},  // bonus points, frame 2
  {87,  20, 16},  // bonus brake, frame 0
  {88,  20, 16},  // bonus brake, frame 1
  {89,  20, 16},  // bonus brake, frame 2
  {90,  20, 16},  // bonus bomb, frame 0
  {91,  20, 16},  // bonus bomb, frame 1
  {92,  20, 16},  // bonus bomb, frame 2
  {93,  20, 16},  // bonus missile, frame 0
  {94,  20, 16},  // bonus missile, frame 1
  {95,  20, 16},  // bonus missile, frame 2
  {102, 20, 16},  // bonus super ball, frame 0
  {103, 20, 16},  // bonus super ball, frame 1
  {104, 20, 16},  // bonus super ball, frame 2
  {96,  32, 32},  // paddle explosion 1
  {97,  32, 32},  // paddle explosion 2
  {98,  32, 32},  // paddle explosion 3
  {99,  32, 32},  // paddle explosion 4
  {100, 32, 32},  // paddle explosion 5
  {-1,  0,  0},   // end
};
static_assert(sizeof SpriteBmpTab / sizeof SpriteBmpTab[0] == NB_SPRBMP + 1);

// id, idombre, etat, posx, posy, tx, ty, dessine, rx1, ry1, rx2, ry2
const SOWELEMDECORS ElemDecorsTab[] = {
  {-1, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0},  // end
};

SSPRMOTSEG SprMotSeg = {
  "TUILROND", "Tuilerondo", "1.0",
  3,            // nbvie_depart
  {20, 10, 8},  // delai: Slow, Normal, Turbo
  0,            // redemarre_tableau
  1,            // idelai
  0, 0,         // nbvie, score
  0, 0,         // phase, phaseref
  0,            // itableau
  0, 0, 0, 0,   // iddessin, idsprite, idprepare, idmemoire
  {0, 0, 0}, {0, 0, 0},
  0,            // direction
  0,            // dessine
};

void SprDonneesInit() {
  for (int i = 0; i <= SPR_NB; i++) SpriteTab[i] = SpriteTabDepart[i];
  SSPRMOTSEG &m = SprMotSeg;
  std::strcpy(m.applnom, "TUILROND");
  std::strcpy(m.appllib, "Tuilerondo");
  std::strcpy(m.version, "1.0");
  m.nbvie_depart = 3;
  m.delai[0] = 20;
  m.delai[1] = 10;
  m.delai[2] = 8;
  m.redemarre_tableau = 0;
  m.idelai = 1;
  m.nbvie = 0;
  m.score = 0;
  m.phase = 0;
  m.phaseref = 0;
  m.itableau = 0;
  m.iddessin = m.idsprite = m.idprepare = m.idmemoire = 0;
  for (int i = 0; i < 3; i++) {
    m.bstscr[i] = 0;
    m.bstlvl[i] = 0;
  }
  m.direction = 0;
  m.dessine = 0;
  SprJournalRaz();
}
