// The level tool's work: level pictures as text, the checks a level must
// pass, and the level file's bytes in both directions.
#pragma once
#include <string>
#include <vector>

enum : int {
  NIV_COLONNES = 19,        // cells per row
  NIV_LIGNES = 24,          // rows per level
  NIV_CELLULES = 19 * 24,   // cells per level
  NIV_LIGNES_RAQUETTE = 4,  // bottom rows the paddle moves in, kept empty
  NIV_ENTETE = 36,          // header bytes before the first record
  NIV_RECORD_MAX = 4060,    // longest run data of a record
};

// Reads a level picture (up to 24 lines of up to 19 cell characters, '.'
// where a line is short) into 456 cells. Adds a message naming the file,
// the level and the line for each unknown character, line too long and
// line past the 24th.
std::string NiveauDepuisTexte(const std::string &fichier, int niveau, const std::string &texte,
                              std::vector<std::string> &messages);

// Adds a message for each reason the level cannot be played to its end: no
// brick to break, a cell in the paddle's rows, a brick the ball cannot reach.
void VerifieNiveau(const std::string &fichier, int niveau, const std::string &cellules,
                   std::vector<std::string> &messages);

// The picture of a level: its rows down to the last one that holds a cell,
// each written whole. Bytes that are no printable character become '?'.
std::string TexteDepuisNiveau(const std::string &cellules);

// The bytes of a level file holding these levels.
std::string FichierDepuisNiveaux(const std::vector<std::string> &niveaux);

// The levels of a level file's bytes, read as the game reads them; adds a
// message for each thing that is not as it should be. Never reads outside
// the bytes given.
std::vector<std::string> NiveauxDepuisFichier(const std::string &fichier, const std::string &octets,
                                              std::vector<std::string> &messages);
