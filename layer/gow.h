// Graphics layer: numbered drawing surfaces with bottom-up coordinates, the
// sprite-bitmap store, block transfers, pens, rectangles, text, random
// numbers and memory.
//
// Coordinates are pixels from a surface's bottom-left corner, y upward; a
// rectangle is its bottom-left corner, width and height. Colours given to the
// layer are 0x00BBGGRR. Every call takes the layer's drawing lock, so the
// window thread and the engine task may draw at the same time.
#pragma once
#include <cstdint>

enum { GOW_NBDESSIN = 10, GOW_NBSPRITE = 256 };

int GowSystemeInit();
int GowSystemeArea(void *fenetre, void *instance);
int GowSystemeDonnePlacelibre(short *id);
int GowDessinEcranCree(short *id, int tx, int ty);
int GowDessinMemoireCree(short ref, short *id, int tx, int ty);
int GowDessinLibere(short id);

int GowSpriteInit(short ref, short *id, int tx, int ty);
int GowSpriteCharge(short store, int idbmp, int tx, int ty);
int GowChargeRessourceBitMap(short id, unsigned idbmp, int x, int y, int tx, int ty);
int SpriteLibEtat();

int GowAfficheSprite(short dest, short store, int idbmp, int x, int y, int mode);
int GowAfficheSpritePartiel(short dest, short store, int idbmp, int x, int y, int mode, int ox, int oy, int w,
                            int h);
int GowEffaceSprite(short dest, short src, int idbmp, int x, int y, int mode);
int GowTransfertBit(short src, short dest, int sx, int sy, int w, int h, int dx, int dy, int mode);

int GowPinceau(short s, int32_t couleur, int largeur, int style);
int GowCouleur(short s, int32_t couleur);
int GowCouleurFond(short s, int32_t couleur);
int GowRectangle(short s, int x1, int y1, int x2, int y2, short plein);
int GowStringTaille(short s, int *larg, int *haut, const char *texte);
int GowStringAt(short s, int x, int y, const char *texte);
int GowPrepareChaine(const char *src, char *dst);

unsigned GowHasard(unsigned min, unsigned max);
void GowInitHasard();
int GowAlloueMem(char **p, int taille);
int GowFreeMem(void *p);

// For tests and checks of what a surface holds: the pixel at (x, y) as
// 0x00BBGGRR in *couleur; 1 surface not in use, 2 outside the surface.
int GowLitPixel(short s, int x, int y, int32_t *couleur);

// For tests: bitmap id N is loaded from the file racine + "N.xpm" instead
// of the program's embedded pictures; null puts the embedded ones back.
void GowSourceImages(const char *racine);

// For tests: the clock GowInitHasard reads, in whole seconds (null: the
// system clock). Also forgets the warm-up's first call.
void GowHorlogeHasard(int64_t (*horloge)());
