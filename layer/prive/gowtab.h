// Inside the graphics layer: the surface table, the sprite store's state and
// its bitmaps, and the window the window surface shows. Not for game modules:
// they reach all of it through the calls of layer/gow.h.
#pragma once
#include <cstdint>

#include "layer/gow.h"

// Bits of STOWDESSIN.etat.
enum : int16_t { GOW_UTILISE = 1, GOW_ECRAN = 2, GOW_MEMOIRE = 4 };

// One drawing surface. `contexte` is the layer's drawing context (its pixel
// buffer and pen); `fenetre` is the widget that shows a window surface.
struct STOWDESSIN {
  void *contexte;
  void *fenetre;
  int16_t etat;     // 0 free, 3 window surface, 5 memory surface
  int32_t couleur;  // pen colour, the fill of GowRectangle
  int16_t tx;
  int16_t ty;
};
extern STOWDESSIN TowDessin[GOW_NBDESSIN];

// The sprite store's state: its size and packing cursor.
struct LIBSPRITEIND {
  int16_t etat;      // 1 once created
  int16_t nbsprite;  // bitmaps loaded, 0 to 256
  int16_t idecran;   // the surface it was made compatible with
  int32_t tx, ty;
  int32_t maxty;  // tallest bitmap of the current row
  int32_t x, y;   // where the next bitmap goes
};
extern LIBSPRITEIND LibSpriteInd;

// One stored bitmap: its id and its rectangle in the store.
struct LIBSPRITE {
  int32_t id;
  int32_t x, y;
  int32_t tx, ty;
};
extern LIBSPRITE TLibSprite[GOW_NBSPRITE];

// The window whose surface the window surface shows (a GowVue, see
// layer/prive/gowvue.h; null: the window surface is drawn but not shown), and the
// program's instance.
extern void *GowSysHwnd;
extern void *GowHinst;
