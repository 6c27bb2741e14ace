// The dot font and the status panel: every word and number the game writes,
// in 3 x 5 dots that are each one small stored picture, and the panel's
// frame and background built from the same pictures.
#pragma once
#include <cstdint>

#include "engine/sprdata.h"

// One glyph. Bit 3 * r + (2 - c) is the dot of row r (0 bottom, 4 top) and
// column c (0 left, 2 right): bit 0 bottom-right, bit 14 top-left.
struct SKBCARDEF {
  signed char car;     // 0 ends the table
  int32_t definition;  // bits 0 to 14; the rest are 0
};

// The panel's layout, set at every level start.
struct SSCOREAFFSEG {
  char sf[10];         // format of the score value, zero-terminated
  int32_t posx, posy;  // bottom-left corner of the panel (layer coordinates)
  int32_t tx, ty;      // panel width and height
  int32_t idtour;      // picture of a border cell
  int32_t idcar;       // picture of a lit dot
  int32_t idfond;      // picture of a background cell
  int32_t pastour;     // width of idtour: step of the border cells
  int32_t pascar;      // width of idcar: step between dots, across and up
  int32_t pasfond;     // width of idfond: step of the background cells
};

// The panel as the game lays it out at every level start: the score in five
// digits, the whole height right of the play field, a frame and dots of one
// picture over a background of another.
constexpr char PANNEAU_FORMAT[] = "%05d";
constexpr int32_t PANNEAU_X = CHAMP_TX;
constexpr int32_t PANNEAU_Y = 0;
constexpr int32_t PANNEAU_TOUR = IMG_POINT_PANNEAU;
constexpr int32_t PANNEAU_POINT = IMG_POINT_PANNEAU;
constexpr int32_t PANNEAU_FOND = IMG_FOND_PANNEAU;

// Glyphs in the font: every character the game writes, and '!'.
enum { NB_CARDEF = 26 };

// The font, NB_CARDEF glyphs and the end row (car 0).
extern const SKBCARDEF ScoreCarDef[];
// The layout; all zero until the first ScoreAfficheInit.
extern SSCOREAFFSEG ScoreAffSeg;

// Row of the first glyph for car, or -1 (0 is never found).
int32_t IDefFromCar(char car);

// Text positions: x is a layer x; y is measured downward from the panel's
// top edge (posy + ty) to the lower edge of the bottom row of dots. A
// character's dot columns are at x + pascar, x + 2 pascar and x + 3 pascar.

// Draws one character on the window surface; 0, or 1 if it is not in the
// font (nothing drawn).
int32_t CarDessine(char car, int32_t x, int32_t y);
// Draws a string; every character, drawn or not, takes 4 * pascar.
void ScorePrint(const char *chaine, int32_t x, int32_t y);

// Sets the layout. 0; 1 no format or one of 10 characters or more; 2 idtour,
// 3 idcar, 4 idfond not in the picture table.
int32_t ScoreAfficheInit(const char *score_filtre, int32_t posx, int32_t posy, int32_t tx, int32_t ty,
                         int32_t idtour, int32_t idcar, int32_t idfond);
// Paints the panel's frame and background onto surface iddest.
void ScoreDessinInit(int16_t iddest);
// ScoreDessinInit on the off-screen image.
void ScoreDessinMemoireInit();

// The panel's three values (score, lives, level) on the window surface.
void ScoreAfficheStatus();
// The three labels, then the three values.
void ScoreAfficheTableau();
