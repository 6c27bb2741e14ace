// The settings of a test program live in a temporary XDG_CONFIG_HOME, set
// before anything reads a setting and removed when the program ends.
#pragma once
#include <string>

// The game's settings file in that folder.
std::string FichierReglages();

// The temporary folder itself (XDG_CONFIG_HOME as the program started).
std::string DossierTemporaireReglages();

// Removes the settings file (or whatever stands at its name).
void EffaceReglages();

// Whole-file helpers.
std::string LitFichier(const std::string &chemin);
void EcritFichier(const std::string &chemin, const std::string &octets);
