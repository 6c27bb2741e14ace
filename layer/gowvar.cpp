// Stored settings.
#include "layer/gowvar.h"

#include <cstring>

int32_t GowVarEcrit(const char *appli, const char *nom, const char *texte) { return 0; }
int32_t GowVarLit(const char *appli, const char *nom, const char *defaut, char *texte,
                  int32_t taille) {
  std::strncpy(texte, defaut, taille);
  if (taille > 0) texte[taille - 1] = 0;
  return 2;
}
