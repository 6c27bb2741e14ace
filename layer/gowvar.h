// Stored settings: text values per application, kept for the current user.
#pragma once
#include <cstdint>

int32_t GowVarEcrit(const char *appli, const char *nom, const char *texte);
int32_t GowVarLit(const char *appli, const char *nom, const char *defaut, char *texte,
                  int32_t taille);

// The application name of the last read or write ("" before any): the
// layer's own values are stored beside the game's, under the same name.
const char *GowVarAppli();
