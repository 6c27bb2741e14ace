// Stored settings: text values per application, kept for the current user.
#pragma once
#include <cstdint>
#include <string>

int32_t GowVarEcrit(const char *appli, const char *nom, const char *texte);
int32_t GowVarLit(const char *appli, const char *nom, const char *defaut, char *texte, int32_t taille);

// Several values of one application read or written together. Each record
// names a value, gives the caller's buffer (taille bytes) and the text a
// read gives when the value is missing, is not text or does not fit.
struct SGOWVAR {
  const char *nom;
  const char *defaut;
  char *texte;
  int32_t taille;
};

// Called by GowVarEcritLot, under the application's lock, with the texts
// stored at that moment in each record's buffer (or its default): sets in
// the same buffers the texts to write.
typedef void (*GOWVAR_FUSION)(SGOWVAR *valeurs, int32_t n);

// Reads the n values in one read of the file, so that values written
// together are read together. Returns how many were read; the others hold
// their defaults.
int32_t GowVarLitLot(const char *appli, SGOWVAR *valeurs, int32_t n);

// Writes the n texts in one replacement of the file, the file's other
// values kept, under a lock that other programs' writes of the same
// application wait for. With fusion, the stored values are read again under
// that lock and fusion decides what is written. Returns 0 when the new file
// is in place, 1 when nothing was written (the file or its folder cannot be
// written, the disk is full, or the name holds something that is not a
// file): the file is then exactly as it was. The first failure after a
// success is told on standard error, naming the file and the reason.
int32_t GowVarEcritLot(const char *appli, SGOWVAR *valeurs, int32_t n, GOWVAR_FUSION fusion);

// Why the last write of the settings failed, "FILE: cannot STEP: reason";
// empty when it succeeded.
std::string GowVarEchec();

// For the layer's own modules only (their stored values, such as the zoom
// or the sound): registers value nom, text texte (at most 63 characters),
// to go into every later write of the settings, whichever application
// writes, in the same single replacement as the game's values. Calling it
// again with the same name replaces the text; a null texte takes the value
// out. At most 8 names. Safe from any thread.
void GowVar_AjouteAuLot(const char *nom, const char *texte);

// For the layer's own modules: writes their values now, in one replacement
// of the settings of the application last read or written, under its lock;
// the file's other values kept. Called when the player changes one (the
// zoom, the sound), so a run that ends without its exit keeps the choice.
// Nothing before any read or write. 0 when written, 1 when not.
int32_t GowVar_EcritLeLot();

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
