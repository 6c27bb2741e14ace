// The dot font and the status panel.
#include "score/scoreaff.h"

#include <cstdio>
#include <cstring>

#include "engine/sprdata.h"
#include "engine/sprindex.h"
#include "layer/gow.h"

// clang-format off
// car, definition          rows top to bottom
const SKBCARDEF ScoreCarDef[] = {
  {'S', 31183},  // ### / #.. / ### / ..# / ###
  {'C', 31015},  // ### / #.. / #.. / #.. / ###
  {'O', 31599},  // ### / #.# / #.# / #.# / ###
  {'R', 31733},  // ### / #.# / ### / ##. / #.#
  {'E', 31207},  // ### / #.. / ### / #.. / ###
  {'L', 18727},  // #.. / #.. / #.. / #.. / ###
  {'I', 29847},  // ### / .#. / .#. / .#. / ###
  {'F', 31140},  // ### / #.. / ##. / #.. / #..
  {'1', 11415},  // .#. / ##. / .#. / .#. / ###
  {'2', 29671},  // ### / ..# / ### / #.. / ###
  {'3', 29647},  // ### / ..# / ### / ..# / ###
  {'4', 18889},  // #.. / #.. / ### / ..# / ..#
  {'5', 31183},  // ### / #.. / ### / ..# / ###  (as S)
  {'6', 27119},  // ##. / #.. / ### / #.# / ###
  {'7', 29330},  // ### / ..# / .#. / .#. / .#.
  {'8', 31727},  // ### / #.# / ### / #.# / ###
  {'9', 31689},  // ### / #.# / ### / ..# / ..#
  {'T', 29842},  // ### / .#. / .#. / .#. / .#.
  {'M', 24429},  // #.# / ### / #.# / #.# / #.#
  {'0', 31599},  // ### / #.# / #.# / #.# / ###  (as O)
  {'G', 26991},  // ##. / #.. / #.# / #.# / ###
  {'A', 31725},  // ### / #.# / ### / #.# / #.#
  {'V', 23378},  // #.# / #.# / #.# / .#. / .#.
  {'!', 9346},   // .#. / .#. / .#. / ... / .#.
  {'Y', 23186},  // #.# / #.# / .#. / .#. / .#.
  {'N', 24557},  // #.# / ### / ### / #.# / #.#
  {0,   0},      // end
};
static_assert(sizeof ScoreCarDef / sizeof ScoreCarDef[0] == NB_CARDEF + 1);
// clang-format on

SSCOREAFFSEG ScoreAffSeg;

namespace {

constexpr int32_t NB_POINTS = 15;  // dots of a glyph, 3 across and 5 up
constexpr int32_t POINTS_LIGNE = 3;
constexpr int32_t MODE_COPIE = 1;
// Room for any 32-bit value in the panel's formats; snprintf cuts a longer
// text rather than writing past it.
constexpr int TAILLE_VALEUR = 20;

// One row of cells of picture id at layer y, from posx across the panel.
void RangeeCellules(int16_t iddest, int32_t id, int32_t pas, int32_t y) {
  const SSCOREAFFSEG &a = ScoreAffSeg;
  for (int32_t x = a.posx; x < a.posx + a.tx; x += pas)
    GowAfficheSprite(iddest, SprMotSeg.idsprite, id, x, y, MODE_COPIE);
}

// Formats v with fmt and prints it at (x, y).
void ValeurPrint(const char *fmt, int32_t v, int32_t x, int32_t y) {
  char texte[TAILLE_VALEUR];
  std::snprintf(texte, sizeof texte, fmt, v);
  ScorePrint(texte, x, y);
}

}  // namespace

// The text routines, to find the dots of a character.
int32_t IDefFromCar(char car) {
  for (int32_t i = 0; ScoreCarDef[i].car != 0; i++)
    if (ScoreCarDef[i].car == static_cast<signed char>(car)) return i;
  return -1;
}

// ScorePrint, for each character of a string. Rewrites all 15 dots: an unlit
// one is restored from the off-screen image, a lit one drawn over it, so a
// character replaces whatever character stood there.
int32_t CarDessine(char car, int32_t x, int32_t y) {
  int32_t i = IDefFromCar(car);
  if (i < 0) return 1;
  const SSCOREAFFSEG &a = ScoreAffSeg;
  // Until the first layout is set there is no dot to draw.
  if (a.idcar == 0 || a.pascar <= 0) return 0;
  const SSPRMOTSEG &m = SprMotSeg;
  int32_t definition = ScoreCarDef[i].definition;
  int32_t droite = x + 3 * a.pascar;
  int32_t colonne = droite;
  int32_t masque = 1;
  for (int32_t bit = 0; bit < NB_POINTS; bit++) {
    int32_t ly = a.posy + a.ty - y;
    GowEffaceSprite(m.iddessin, m.idmemoire, a.idcar, colonne, ly, MODE_COPIE);
    if (definition & masque) GowAfficheSprite(m.iddessin, m.idsprite, a.idcar, colonne, ly, MODE_COPIE);
    colonne -= a.pascar;
    masque <<= 1;
    if (bit % POINTS_LIGNE == POINTS_LIGNE - 1) {
      colonne = droite;
      y -= a.pascar;
    }
  }
  return 0;
}

// The panel and the phase messages, to write a text. A character outside the
// font (the space) leaves its place as it was.
void ScorePrint(const char *chaine, int32_t x, int32_t y) {
  for (const char *c = chaine; *c != 0; c++) {
    CarDessine(*c, x, y);
    x += 4 * ScoreAffSeg.pascar;
  }
}

// The start of each level, before painting the panel. A failed picture
// lookup keeps what the earlier steps stored.
int32_t ScoreAfficheInit(const char *score_filtre, int32_t posx, int32_t posy, int32_t tx, int32_t ty,
                         int32_t idtour, int32_t idcar, int32_t idfond) {
  SSCOREAFFSEG &a = ScoreAffSeg;
  if (score_filtre == nullptr || strnlen(score_filtre, sizeof a.sf) >= sizeof a.sf) return 1;
  std::memcpy(a.sf, score_filtre, std::strlen(score_filtre) + 1);
  a.posx = posx;
  a.posy = posy;
  a.tx = tx;
  a.ty = ty;
  if (IFromSprBmp(idtour) < 0) return 2;
  a.idtour = idtour;
  a.pastour = SprTailleBmp(idtour).bmpcx;
  if (IFromSprBmp(idcar) < 0) return 3;
  a.idcar = idcar;
  a.pascar = SprTailleBmp(idcar).bmpcx;
  if (IFromSprBmp(idfond) < 0) return 4;
  a.idfond = idfond;
  a.pasfond = SprTailleBmp(idfond).bmpcx;
  return 0;
}

// ScoreDessinMemoireInit at each level start: a frame of border cells around
// background cells, the top row drawn last.
void ScoreDessinInit(int16_t iddest) {
  const SSCOREAFFSEG &a = ScoreAffSeg;
  // Safety: with no layout yet (or a zero-width picture) the rows below
  // would never advance.
  if (a.pastour <= 0 || a.pasfond <= 0) return;
  // deliberate: the bottom row stands at y 0, not at posy.
  RangeeCellules(iddest, a.idtour, a.pastour, 0);
  for (int32_t y = a.posy + a.pastour; y < a.posy + a.ty; y += a.pastour) {
    RangeeCellules(iddest, a.idfond, a.pasfond, y);
    GowAfficheSprite(iddest, SprMotSeg.idsprite, a.idtour, a.posx, y, MODE_COPIE);
    // deliberate: the right border stands two border widths in from the
    // right edge, leaving a strip of background outside it.
    GowAfficheSprite(iddest, SprMotSeg.idsprite, a.idtour, a.posx + a.tx - 2 * a.pastour, y, MODE_COPIE);
  }
  // deliberate: the top row is placed by the dot step, not the border step.
  RangeeCellules(iddest, a.idtour, a.pastour, a.posy + a.ty - a.pascar);
}

// The start of each level: the panel background goes into the off-screen
// image, from which the repaint copies it to the window.
void ScoreDessinMemoireInit() { ScoreDessinInit(SprMotSeg.idmemoire); }

// AjoutScore and AugmenteVie after a change, and ScoreAfficheTableau: the
// values on the even bands, each over the one before it. (The band offsets
// from the top edge start at posy, which is 0 in the game.)
void ScoreAfficheStatus() {
  const SSCOREAFFSEG &a = ScoreAffSeg;
  const SSPRMOTSEG &m = SprMotSeg;
  int32_t bande = a.ty / 7;
  ValeurPrint(a.sf, m.score, a.posx + 30, a.posy + 2 * bande);
  ValeurPrint("%03d", m.nbvie, a.posx + 50, a.posy + 4 * bande);
  ValeurPrint("%03d", m.itableau + 1, a.posx + 50, a.posy + 6 * bande);
}

// The main window's repaint, after copying the off-screen image: the labels
// on the odd bands, then the values.
void ScoreAfficheTableau() {
  const SSCOREAFFSEG &a = ScoreAffSeg;
  int32_t bande = a.ty / 7;
  ScorePrint("SCORE", a.posx + 30, a.posy + bande);
  ScorePrint("LIFE", a.posx + 30, a.posy + 3 * bande);
  ScorePrint("LEVEL", a.posx + 30, a.posy + 5 * bande);
  ScoreAfficheStatus();
}
