// The sprite records, the picture table and the engine state record.
// Everything here is global data with fixed initial values; nothing is
// allocated. Rows are addressed by index (see sprindex for the lookups).
#pragma once
#include <atomic>
#include <cstdint>

struct SOWSPRITE;
typedef int32_t (*SOWSPRFCT)(SOWSPRITE *sprite);

// One moving object: paddle, ball, falling bonus or missile.
struct SOWSPRITE {
  int32_t id;        // current picture set; the frame drawn is id + ibmp
  int32_t idombre;   // mask picture, or -1
  int32_t idbmpref;  // fixed identity: the picture it starts with
  int32_t etat;      // bit 0: active
  int32_t posx, posy;
  int32_t rx1, ry1, rx2, ry2;  // collision box insets: left, bottom, right, top
  SOWSPRFCT init;
  SOWSPRFCT mouvement;
  SOWSPRFCT efface;
  SOWSPRFCT nonvalide;
  SOWSPRFCT refresh;
  int32_t direction;
  int32_t pasx, pasy;
  int32_t attendrefref;
  int32_t attendref;
  int32_t attend;
  int32_t x1, y1;  // position before this tick's move
  int32_t x2, y2;
  int32_t it;    // animation tick counter
  int32_t ibmp;  // animation frame, 0 to 2
  int32_t phase;
  void *sprmem;
};

// Rows of SpriteTab.
enum { SPR_RAQUETTE = 0, SPR_BOULE = 1, SPR_BONUS = 2, SPR_MISSILE = 3, SPR_NB = 4 };

// Four sprite rows and the end row (id -1), filled from the game's starting
// rows (see SprJeu in sprtache.h).
extern SOWSPRITE SpriteTab[];

// Called by SprJeu: the rows SpriteTab starts from, and SpriteTab set to
// them (null: every row an end row).
void SprSpritesDepart(const SOWSPRITE *depart);

// One picture: its id and the size it is stored and drawn at.
struct SOWSPRBMP {
  int32_t id;
  int32_t bmpcx;
  int32_t bmpcy;
};

enum { NB_SPRBMP = 40 };

// Ids of the pictures the rules name; the frames of an animation follow the
// first (IMG_RAQUETTE to IMG_RAQUETTE + 2, the five explosion pictures).
enum : int32_t {
  IMG_RAQUETTE = 70,
  IMG_BOULE = 78,
  IMG_BONUS = 81,  // the bonus row's identity, and the life bonus's frame 0
  IMG_BONUS_VIE = 81,
  IMG_BONUS_POINTS = 84,
  IMG_BONUS_FREIN = 87,
  IMG_BONUS_BOMBE = 90,
  IMG_BONUS_MISSILE = 93,
  IMG_EXPLOSION = 96,
  NB_IMG_EXPLOSION = 5,
  IMG_MISSILE = 101,
  IMG_BONUS_SUPER_BOULE = 102,
  IMG_SUPER_BOULE = 105,
  IMG_CASE_VIDE = 106,
  IMG_POINT_PANNEAU = 107,  // the panel's frame and its font's dots
  IMG_FOND_PANNEAU = 108,
};

// The 40 pictures and the end row (-1, 0, 0).
extern const SOWSPRBMP SpriteBmpTab[];

// The window's client area: the play field at the left, the panel at its
// right, both the full height. The screen and background surfaces are
// ECRAN_TX x ECRAN_TY; the preparation surface holds the field only.
constexpr int32_t CHAMP_TX = 380;
constexpr int32_t PANNEAU_TX = 200;
constexpr int32_t ECRAN_TX = CHAMP_TX + PANNEAU_TX;
constexpr int32_t ECRAN_TY = 384;

// A fixed decor element; the play field has none.
struct SOWELEMDECORS {
  int32_t id, idombre, etat, posx, posy, tx, ty;
  void (*dessine)();
  int32_t rx1, ry1, rx2, ry2;
};
extern const SOWELEMDECORS ElemDecorsTab[];

// Engine phases.
enum : int32_t {
  PHASE_PAGE_DE_GARDE = 1,
  PHASE_DEBUT_DE_PARTIE = 2,
  PHASE_DEBUT_DE_TABLEAU = 3,
  PHASE_EN_ATTENTE = 4,
  PHASE_EN_PAUSE = 5,
  PHASE_PERTE_DE_VIE = 6,
  PHASE_FIN_DE_TABLEAU = 7,
  PHASE_FIN_DE_PARTIE = 8,
  PHASE_JEU = 9,
};

// Held arrow, one value at a time.
enum : int32_t { DIR_HAUT = 1, DIR_BAS = 2, DIR_GAUCHE = 4, DIR_DROITE = 8 };

// Engine and game state. The fields that both threads touch are atomics:
// phase, direction, idelai, bstscr and bstlvl, and the score, lives and level
// that the window's repaint writes on the panel while the engine counts them.
// The others belong to one thread at a time.
struct SSPRMOTSEG {
  char applnom[9];
  char appllib[80];
  char version[10];
  int32_t nbvie_depart;
  int32_t delai[3];
  int32_t redemarre_tableau;
  std::atomic<int32_t> idelai;
  std::atomic<int32_t> nbvie;
  std::atomic<int32_t> score;
  std::atomic<int32_t> phase;
  int32_t phaseref;  // kept at 0; no code reads it
  std::atomic<int32_t> itableau;
  int16_t iddessin;
  int16_t idsprite;
  int16_t idprepare;
  int16_t idmemoire;
  std::atomic<int32_t> bstscr[3];
  std::atomic<int32_t> bstlvl[3];
  std::atomic<int32_t> direction;
  int32_t dessine;  // 1 once a level's background is drawn; no code reads it
};
extern SSPRMOTSEG SprMotSeg;

// Puts SpriteTab and SprMotSeg back to their starting values (tests).
void SprDonneesInit();
