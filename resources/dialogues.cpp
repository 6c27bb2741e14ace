// The dialog templates. In every dialog, control 32 is the button that
// closes it.
#include "resources/dialogues.h"

const char DLG_TEXTE_REGLAGES[] = "~/.config/Quintavell/TUILROND.ini";
const char DLG_TEXTE_NIVEAUX[] = "Levels: the file VEZODAZO.DEC";
const char DLG_FICHIER_NIVEAUX[] = "VEZODAZO.DEC";

#define NB(t) static_cast<int32_t>(sizeof(t) / sizeof((t)[0]))

// clang-format off

namespace {

// 1000, Best score: places 1 to 3 with score and level.
//    kind               id           text      bmp   x    y    cx   cy  style
const SDLGCONTROLE Meilleurs[] = {
  {DLG_CADRE,          DLG_SANS_ID, nullptr,    0,  15,  12, 160, 77, 0},  // frame round the table
  {DLG_BOUTON,         32,          "Ok",       0,  21,  99,  40, 14, 0},  // Ok
  {DLG_TEXTE,          DLG_SANS_ID, "Score",    0,  70,  23,  36,  8, 0},  // heading Score
  {DLG_TEXTE,          DLG_SANS_ID, "Level",    0, 124,  25,  26,  8, 0},  // heading Level
  {DLG_TEXTE,          DLG_SANS_ID, "1.",       0,  28,  40,  20,  8, 0},  // place 1
  {DLG_TEXTE,          DLG_SANS_ID, "2.",       0,  28,  56,  20,  8, 0},  // place 2
  {DLG_TEXTE,          DLG_SANS_ID, "3.",       0,  28,  72,  20,  8, 0},  // place 3
  {DLG_TEXTE,          1001,        nullptr,    0,  64,  40,  54,  8, 0},  // score of place 1
  {DLG_TEXTE,          1002,        nullptr,    0,  64,  56,  51,  8, 0},  // score of place 2
  {DLG_TEXTE,          1003,        nullptr,    0,  64,  72,  53,  8, 0},  // score of place 3
  {DLG_TEXTE,          1004,        nullptr,    0, 130,  40,  25,  8, 0},  // level of place 1
  {DLG_TEXTE,          1005,        nullptr,    0, 130,  56,  25,  8, 0},  // level of place 2
  {DLG_TEXTE,          1006,        nullptr,    0, 130,  72,  25,  8, 0},  // level of place 3
};
static_assert(sizeof Meilleurs / sizeof Meilleurs[0] == 13);

// 1010, Options: one group of three speeds.
//    kind               id           text      bmp   x    y    cx   cy  style
const SDLGCONTROLE Options[] = {
  {DLG_BOUTON_DEFAUT,  32,          "OK",       0,  76, 100,  50, 14, 0},           // OK
  {DLG_CADRE,          1011,        "Speed",    0,   8,   8, 116, 76, DLG_GROUPE},  // frame Speed
  {DLG_RADIO,          1012,        "Slow",     0,  28,  26,  60, 12, 0},           // speed 0
  {DLG_RADIO,          1013,        "Normal",   0,  28,  45,  60, 12, 0},           // speed 1
  {DLG_RADIO,          1014,        "Turbo",    0,  28,  64,  60, 12, 0},           // speed 2
};
static_assert(sizeof Options / sizeof Options[0] == 5);

// 1020, About: name and version are set when it opens; the rest is ours.
//    kind               id           text                                  bmp   x    y    cx   cy  style
const SDLGCONTROLE APropos[] = {
  {DLG_TEXTE_CENTRE,   1021,        nullptr,                                0,  13,  10, 144,  8, 0},  // display name
  {DLG_TEXTE_CENTRE,   1022,        nullptr,                                0,  12,  31, 144,  8, 0},  // version line
  {DLG_TEXTE_CENTRE,   DLG_SANS_ID, "Made by the Tuilerondo developers",    0,  11,  57, 144,  8, 0},  // author line
  {DLG_BOUTON_DEFAUT,  32,          "OK",                                   0, 128, 141,  37, 14, 0},  // OK
  {DLG_CADRE_GRAVE,    DLG_SANS_ID, nullptr,                                0,  11,  77, 147, 57, 0},  // frame round the notice
  {DLG_TEXTE,          DLG_SANS_ID, DLG_TEXTE_NIVEAUX,                      0,  25,  89, 128,  8, 0},  // notice, line 1
  {DLG_TEXTE,          DLG_SANS_ID, "Best scores and speed are kept in",    0,  23, 105, 124,  8, 0},  // notice, line 2
  {DLG_TEXTE,          DLG_SANS_ID, DLG_TEXTE_REGLAGES,                     0,  23, 120, 122,  8, 0},  // where, line 3
};
static_assert(sizeof APropos / sizeof APropos[0] == 8);

// 1030, How to play: the keys and the six bonuses with their pictures.
// deliberate: the texts are kept letter for letter, misspellings included,
// and the tests compare them so.
//    kind               id           text                                                               bmp   x    y    cx   cy  style
const SDLGCONTROLE Comment[] = {
  {DLG_BOUTON,         32,          "OK",                                                                0,  14, 195,  50, 14, 0},  // OK
  {DLG_CADRE,          DLG_SANS_ID, "Keys",                                                              0,  14,  10, 223, 57, 0},  // frame Keys
  {DLG_TEXTE,          DLG_SANS_ID, "Letf and right arrow keys to move or end pause",                    0,  24,  25, 175,  8, 0},  // arrows, English
  {DLG_TEXTE,          105,         "Touches curseur droite et gauche pour déplacer / annuler pause",    0,  24,  38, 211,  8, 0},  // arrows, French
  {DLG_TEXTE,          DLG_SANS_ID, "P for pause",                                                       0,  24,  52,  60,  8, 0},  // pause key
  {DLG_CADRE,          DLG_SANS_ID, "Bonus",                                                             0,  13,  77, 224, 109, 0}, // frame Bonus
  {DLG_IMAGE,          101,         nullptr,                                                            81,  25,  92,  13, 10, 0},  // picture, life
  {DLG_TEXTE,          102,         "Life - Vie",                                                        0,  57,  91,  60,  8, 0},  // life
  {DLG_IMAGE,          DLG_SANS_ID, nullptr,                                                            90,  25, 108,  13, 10, 0},  // picture, bomb
  {DLG_TEXTE,          103,         "Bomb ( Don't touch ) - Bombe ( Ne pas toucher )",                   0,  57, 109, 154,  8, 0},  // bomb
  {DLG_IMAGE,          DLG_SANS_ID, nullptr,                                                           102,  25, 124,  13, 10, 0},  // picture, super ball
  {DLG_TEXTE,          DLG_SANS_ID, "Super passthrough ball - Super balle",                              0,  57, 123, 142,  8, 0},  // super ball
  {DLG_IMAGE,          DLG_SANS_ID, nullptr,                                                            93,  25, 141,  13, 10, 0},  // picture, missile
  {DLG_TEXTE,          DLG_SANS_ID, "Missile",                                                           0,  57, 141,  60,  8, 0},  // missile
  {DLG_IMAGE,          DLG_SANS_ID, nullptr,                                                            84,  25, 156,  13, 10, 0},  // picture, points
  {DLG_TEXTE,          104,         "Bonus point",                                                       0,  57, 157,  60,  8, 0},  // points
  {DLG_IMAGE,          DLG_SANS_ID, nullptr,                                                            87,  25, 170,  13, 10, 0},  // picture, brake
  {DLG_TEXTE,          DLG_SANS_ID, "Brake - Frein",                                                     0,  57, 170,  60,  8, 0},  // brake
};
static_assert(sizeof Comment / sizeof Comment[0] == 18);

}  // namespace

//  id            caption                         font             pt abs   x   y   cx   cy  controls
const SDLGMODELE DialogueTab[] = {
  {DLG_MEILLEURS, "Best score",                   "MS Sans Serif", 10, 1,  30, 38, 190, 123, Meilleurs, NB(Meilleurs)},  // Best score
  {DLG_OPTIONS,   "Options",                      "MS Sans Serif",  8, 0,  48, 42, 136, 119, Options,   NB(Options)},    // Options
  {DLG_APROPOS,   "About ",                       "MS Sans Serif", 10, 0,  22, 17, 172, 164, APropos,   NB(APropos)},    // About
  {DLG_COMMENT,   "How to play / Comment jouer",  "MS Sans Serif",  8, 0,   0,  0, 246, 215, Comment,   NB(Comment)},    // How to play
};
static_assert(sizeof DialogueTab / sizeof DialogueTab[0] == 4);
const int32_t NB_DIALOGUES = NB(DialogueTab);

// clang-format on

// Called by the window layer when it builds a dialog.
const SDLGMODELE *DialogueDeId(int32_t id) {
  for (int32_t i = 0; i < NB_DIALOGUES; i++)
    if (DialogueTab[i].id == id) return &DialogueTab[i];
  return nullptr;
}
