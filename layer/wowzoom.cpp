// The field's zoom: start value, automatic value and the stored choice.
#include "layer/prive/wowzoom.h"

#include <cstdio>
#include <string>

#include "layer/gowvar.h"
#include "layer/prive/wowargs.h"

namespace {

const char NOM_ZOOM[] = "ZOOM";
enum { FIELD_TX = 580, FIELD_TY = 384 };

}  // namespace

namespace {

// The largest zoom whose window fits in max_l x max_h.
int ZoomDans(long long max_l, long long max_h, int cadre_l, int cadre_h) {
  for (int z = ZOOM_MAX; z > ZOOM_MIN; z--)
    if (FIELD_TX * z + cadre_l <= max_l && FIELD_TY * z + cadre_h <= max_h) return z;
  return ZOOM_MIN;
}

}  // namespace

int Wow_ZoomAuto(int dispo_l, int dispo_h, int cadre_l, int cadre_h) {
  // 90 % in whole pixels, rounded down.
  return ZoomDans(dispo_l * 9LL / 10, dispo_h * 9LL / 10, cadre_l, cadre_h);
}

int Wow_ZoomMax(int dispo_l, int dispo_h, int cadre_l, int cadre_h) {
  return ZoomDans(dispo_l, dispo_h, cadre_l, cadre_h);
}

int Wow_ZoomQuiTient(int l, int h) {
  for (int z = ZOOM_MAX; z > ZOOM_MIN; z--)
    if (FIELD_TX * z <= l && FIELD_TY * z <= h) return z;
  return ZOOM_MIN;
}

int Wow_ZoomValide(int z) { return z >= ZOOM_MIN && z <= ZOOM_MAX ? z : 0; }

int Wow_ZoomValide(const char *texte) {
  // One digit and nothing else: "2" is 2, "2x", " 2" or "12" are not zooms.
  if (!texte || texte[0] < '0' || texte[0] > '9' || texte[1] != 0) return 0;
  return Wow_ZoomValide(texte[0] - '0');
}

int Wow_ZoomDepart() {
  if (int z = Wow_ZoomValide(Wow_Args.zoom)) return z;
  const std::string appli = GowVarAppli();
  if (appli.empty()) return 0;  // the game keeps no settings: nothing is stored
  char texte[8];
  GowVarLit(appli.c_str(), NOM_ZOOM, "0", texte, sizeof texte);
  return Wow_ZoomValide(texte);
}

// The choice joins every later write of the settings, the game's write at
// exit among them, in the same single replacement of the file; it is also
// written at once, so that a run that ends without its exit keeps it.
void Wow_ZoomChoisi(int z) {
  char texte[8];
  std::snprintf(texte, sizeof texte, "%d", Wow_ZoomValide(z));
  GowVar_AjouteAuLot(NOM_ZOOM, texte);
  GowVar_EcritLeLot();
}
