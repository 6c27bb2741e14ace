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
// where a line is short) into 456 cells. Adds a message for each line too
// long and line past the 24th, as "FILE:LINE:COLUMN: level N: what".
std::string NiveauDepuisTexte(const std::string &fichier, int niveau, const std::string &texte,
                              std::vector<std::string> &messages);

// Adds a message for each reason the level cannot be played to its end: an
// unknown character, no brick to break, a cell in the paddle's rows, a brick
// the ball cannot reach. texte: the cells come from a text picture, whose
// lines and columns the messages give as FILE:LINE:COLUMN; otherwise from a
// level file, and the messages name the cell's row and column.
void VerifieNiveau(const std::string &fichier, int niveau, bool texte, const std::string &cellules,
                   std::vector<std::string> &messages);

// The order of level files in a folder: by the numbers in their names, so
// 9.txt comes before 10.txt; names that differ only by leading zeros, or
// have no number, by their bytes.
bool AvantParNumero(const std::string &a, const std::string &b);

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

// The largest level file read: the largest the tool writes (32767 levels of
// 456 cells in runs of one) is under 31 MB.
enum : size_t { NIV_FICHIER_MAX = 32 * 1024 * 1024 };

// The check of a level file's bytes, the tool's check and the game's for a
// file named on its command line: a message for each thing that does not
// parse and for each level that cannot be played to its end. Adds the
// number of levels read to *niveaux.
std::vector<std::string> VerifieFichierNiveaux(const std::string &fichier, const std::string &octets,
                                               int *niveaux);
