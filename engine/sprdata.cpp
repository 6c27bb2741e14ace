// Initial values of the sprite table, the picture table and the engine
// state record.
#include "engine/sprdata.h"

#include <cstring>

namespace {

// The game's rows as they start (SprJeu); null until the game gives them.
const SOWSPRITE *SpritesDepart = nullptr;

// Every row of SpriteTab from the game's starting rows, or the end row
// everywhere while there are none, so every scan stops at row 0.
void CopieSprites() {
  for (int i = 0; i <= SPR_NB; i++) {
    if (SpritesDepart) SpriteTab[i] = SpritesDepart[i];
    else SpriteTab[i] = SOWSPRITE{-1};
  }
}

// clang-format off
// SprMotSeg as the program starts, and as SprDonneesInit puts it back.
constexpr SSPRMOTSEG MotSegDepart() {
  return {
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
}

// clang-format on
}  // namespace

SOWSPRITE SpriteTab[] = {{-1}, {-1}, {-1}, {-1}, {-1}};
static_assert(sizeof SpriteTab / sizeof SpriteTab[0] == SPR_NB + 1);

void SprSpritesDepart(const SOWSPRITE *depart) {
  SpritesDepart = depart;
  CopieSprites();
}

// clang-format off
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
// clang-format on

// clang-format off
// id, idombre, etat, posx, posy, tx, ty, dessine, rx1, ry1, rx2, ry2
const SOWELEMDECORS ElemDecorsTab[] = {
  {-1, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0},  // end
};
// clang-format on

SSPRMOTSEG SprMotSeg = MotSegDepart();

void SprDonneesInit() {
  CopieSprites();
  const SSPRMOTSEG d = MotSegDepart();
  SSPRMOTSEG &m = SprMotSeg;
  std::memcpy(m.applnom, d.applnom, sizeof m.applnom);
  std::memcpy(m.appllib, d.appllib, sizeof m.appllib);
  std::memcpy(m.version, d.version, sizeof m.version);
  m.nbvie_depart = d.nbvie_depart;
  std::memcpy(m.delai, d.delai, sizeof m.delai);
  m.redemarre_tableau = d.redemarre_tableau;
  m.idelai = d.idelai.load();
  m.nbvie = d.nbvie.load();
  m.score = d.score.load();
  m.phase = d.phase.load();
  m.phaseref = d.phaseref;
  m.itableau = d.itableau.load();
  m.iddessin = d.iddessin;
  m.idsprite = d.idsprite;
  m.idprepare = d.idprepare;
  m.idmemoire = d.idmemoire;
  for (int i = 0; i < 3; i++) {
    m.bstscr[i] = d.bstscr[i].load();
    m.bstlvl[i] = d.bstlvl[i].load();
  }
  m.direction = d.direction.load();
  m.dessine = d.dessine;
}
