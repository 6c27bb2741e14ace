// Graphics layer.
#include "layer/gow.h"

#include <cstdlib>

int GowSystemeInit() { return 0; }
int GowSystemeDonnePlacelibre(short *id) { *id = -1; return 3; }
int GowDessinEcranCree(short *id, int tx, int ty) { *id = -1; return 3; }
int GowDessinMemoireCree(short ref, short *id, int tx, int ty) { *id = -1; return 1; }
int GowDessinLibere(short id) { return 1; }
int GowSpriteInit(short ref, short *id, int tx, int ty) { return 1; }
int GowSpriteCharge(short store, int idbmp, int tx, int ty) { return 12; }
int GowChargeRessourceBitMap(short id, unsigned idbmp, int x, int y, int tx, int ty) { return 1; }
int SpriteLibEtat() { return 0; }
int GowAfficheSprite(short dest, short store, int idbmp, int x, int y, int mode) { return 1; }
int GowAfficheSpritePartiel(short dest, short store, int idbmp, int x, int y, int mode,
                            int ox, int oy, int w, int h) { return 1; }
int GowEffaceSprite(short dest, short src, int idbmp, int x, int y, int mode) { return 1; }
int GowTransfertBit(short src, short dest, int sx, int sy, int w, int h, int dx, int dy,
                    int mode) { return 1; }
int GowPinceau(short s, int32_t couleur, int largeur, int style) { return 1; }
int GowCouleur(short s, int32_t couleur) { return 1; }
int GowCouleurFond(short s, int32_t couleur) { return 1; }
int GowRectangle(short s, int x1, int y1, int x2, int y2, short plein) { return 1; }
int GowStringTaille(short s, int *larg, int *haut, const char *texte) { return 1; }
int GowStringAt(short s, int x, int y, const char *texte) { return 1; }
int GowPrepareChaine(const char *src, char *dst) { return 1; }
unsigned GowHasard(unsigned min, unsigned max) { return min; }
void GowInitHasard() {}
int GowAlloueMem(char **p, int taille) {
  *p = static_cast<char *>(std::malloc(taille));
  return *p ? 0 : 1;
}
int GowFreeMem(void *p) { std::free(p); return 0; }
