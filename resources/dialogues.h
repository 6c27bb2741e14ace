// The dialog templates, as tables the window layer reads: for each dialog its
// caption, font, place and size, and every control with its kind, number,
// text and place. Places and sizes are in dialog units (a quarter of the
// font's average character width, an eighth of its height).
#pragma once
#include <cstdint>

// Kinds of control.
enum : int32_t {
  DLG_CADRE = 1,      // group frame, with an optional title
  DLG_CADRE_GRAVE,    // etched frame, no title
  DLG_BOUTON,         // push button
  DLG_BOUTON_DEFAUT,  // default push button
  DLG_RADIO,          // automatic radio button
  DLG_TEXTE,          // label, left aligned
  DLG_TEXTE_CENTRE,   // label, centred
  DLG_IMAGE,          // picture: one of the program's bitmaps
};

// Style bits of a control.
enum : int32_t { DLG_GROUPE = 1 };  // starts a group of buttons

// Number of a control that the program never addresses.
enum : int32_t { DLG_SANS_ID = -1 };

// The text of a label that names where the settings file is: the window
// layer shows the file's real place in its stead (this text before any
// setting was read).
extern const char DLG_TEXTE_REGLAGES[];

// The text of the label that names the level file (DLG_FICHIER_NIVEAUX):
// when the command line named another file for it, the window layer names
// that one instead.
extern const char DLG_TEXTE_NIVEAUX[];
extern const char DLG_FICHIER_NIVEAUX[];

// One control of a template.
struct SDLGCONTROLE {
  int32_t genre;      // kind, above
  int32_t id;         // control number, or DLG_SANS_ID
  const char *texte;  // text, or nullptr
  int32_t bitmap;     // picture number for DLG_IMAGE, else 0
  int32_t x, y;       // top left corner in the dialog's client area
  int32_t cx, cy;     // size
  int32_t style;      // DLG_GROUPE or 0
};

// One dialog template. Its fields stand in the order the templates are
// written in, not packed.
struct SDLGMODELE {    // NOLINT(clang-analyzer-optin.performance.Padding)
  int32_t id;          // dialog number
  const char *titre;   // caption
  const char *police;  // font named by the template
  int32_t points;      // font size in points
  int32_t absolu;      // 1: placed from the screen's corner, 0: from the owner's client area
  int32_t x, y;        // top left corner of the dialog
  int32_t cx, cy;      // size of its client area
  const SDLGCONTROLE *controles;
  int32_t nbcontroles;
};

// Dialog numbers.
enum : int32_t {
  DLG_MEILLEURS = 1000,  // Best score
  DLG_OPTIONS = 1010,    // Options: the speed
  DLG_APROPOS = 1020,    // About
  DLG_COMMENT = 1030,    // How to play
};

extern const SDLGMODELE DialogueTab[];
extern const int32_t NB_DIALOGUES;

// The template of dialog id, or nullptr when there is none.
const SDLGMODELE *DialogueDeId(int32_t id);
