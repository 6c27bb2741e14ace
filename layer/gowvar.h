// Stored settings: text values per application, kept for the current user.
#pragma once
#include <cstdint>
#include <string>

int32_t GowVarEcrit(const char *appli, const char *nom, const char *texte);
int32_t GowVarLit(const char *appli, const char *nom, const char *defaut, char *texte,
                  int32_t taille);

// Layer-private, for the layer's own stored values (the zoom): the
// application name of the last read or write ("" before any), under which
// they are kept beside the game's.
std::string GowVarAppli();

// Layer-private, for the About dialog's builder: the settings file of the
// application last read or written, where it really is, with the home
// folder shown as ~; empty before any read or write.
std::string Gow_VarFichierMontre();
// chemin with a leading home folder (a whole folder of it) shown as ~.
std::string Gow_CheminMontre(const std::string &chemin, const std::string &home);
