// Types and codes shared by the window layer and the game: slot numbers,
// event tables, event codes and key codes.
#pragma once
#include <cstdint>

// Slot number (0 to 4) of a window or dialog.
typedef uint32_t HFEN;

// Handler of an event: takes the slot number; its result is ignored.
typedef int32_t (*WOW_FCT)(HFEN hfen);

// One row of an event table. id is the key code, command number or control
// number for the events that carry one, 0 (not compared) for the others.
struct WOW_EVNTFONCTION {
  int32_t evnt;
  int32_t id;
  WOW_FCT fct;
};

// Where a mouse button went down, client pixels from the top left corner.
struct WOW_PARAM_XY {
  short x;
  short y;
};

// Window events.
enum : int32_t {
  WOW_TOUCHE_RELACHEE = 496,
  WOW_TOUCHE_PRESSEE = 497,
  WOW_MINUTERIE = 499,
  WOW_CLIC_DROIT = 505,
  WOW_CLIC_GAUCHE = 506,
  WOW_PEINT = 507,
  WOW_DETRUIT = 508,
  WOW_CREE = 509,
  WOW_MENU = 510,
  WOW_FERME = 511,
  WOW_APPLI_INACTIVE = 513,  // another application took the focus
  WOW_FOCUS_PERDU = 514,     // the window lost the keyboard (a dialog, a menu or another application)
  WOW_USER = 1024,
};

// Dialog events.
enum : int32_t {
  WOW_DOUBLE_CLIC = 500,
  WOW_PERTE_FOCUS = 501,
  WOW_COMMANDE = 502,
  WOW_INIT_DIALOGUE = 512,
};

// Arrow key codes; other keys carry their virtual-key code.
enum : int32_t {
  WOW_FLECHE_HAUTE = 4096,
  WOW_FLECHE_BASSE = 4097,
  WOW_FLECHE_GAUCHE = 4098,
  WOW_FLECHE_DROITE = 4099,
  WOW_MANETTE_START = 4100,  // a gamepad's Start button (no key gives it)
};

// A letter pressed with Ctrl comes as WOW_TOUCHE_CTRL | its code to a
// table that has a row for it, else as the letter alone.
enum : int32_t { WOW_TOUCHE_CTRL = 8192 };
