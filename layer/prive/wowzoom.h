// The zoom of the main window's field: which zoom a window starts at, the
// automatic zoom that fits the screen, and the player's choice, stored at
// exit beside the game's own settings. Layer-private.
#pragma once

enum { ZOOM_MIN = 1, ZOOM_MAX = 4 };

// The largest whole zoom whose window fits in 90 % of the screen's
// available area (dispo_l x dispo_h), the window being the 580 x 384 field
// times the zoom plus cadre_l x cadre_h of frame and menu bar; 1 when none
// fits.
int Wow_ZoomAuto(int dispo_l, int dispo_h, int cadre_l, int cadre_h);

// The largest whole zoom whose window fits in the screen's available area
// itself (same arguments): no zoom, chosen or stored, goes past it, so the
// window never reaches beyond the screen; 1 when none fits.
int Wow_ZoomMax(int dispo_l, int dispo_h, int cadre_l, int cadre_h);

// The largest whole zoom at which the field fits in l x h (full screen),
// from 1 to ZOOM_MAX.
int Wow_ZoomQuiTient(int l, int h);

// A stored or given zoom: 1 to 4 as itself, anything else (0 included) as
// 0, the automatic zoom.
int Wow_ZoomValide(const char *texte);
int Wow_ZoomValide(int z);

// The zoom a window starts at: --zoom N for this run, else the stored
// ZOOM, else 0 (automatic).
int Wow_ZoomDepart();

// The player chose zoom z (0: automatic) with the keys: it is stored as
// ZOOM with the game's settings at exit; a player who never zoomed stores
// nothing.
void Wow_ZoomChoisi(int z);
