// The string table: numbered texts of the program, read by the window layer's
// alert.
#pragma once
#include <cstdint>

// One string resource.
struct SRESCHAINE {
  int32_t id;
  const char *texte;
};

// Number of the alert text for a file that does not open ("%s": its name).
enum : int32_t { CHAINE_FICHIER_ABSENT = 1061 };
enum : int32_t { CHAINE_REJEU_REFUSE = 1062 };  // a replay that cannot be shown
// The best scores could not be written ("%s": the reason, then the file).
enum : int32_t { CHAINE_MEILLEURS_NON_ECRITS = 1063 };
enum : int32_t { CHAINE_NIVEAU_ABSENT = 1064 };  // --start-level past the level file's last

extern const SRESCHAINE ChaineTab[];
extern const int32_t NB_CHAINES;

// The text of string id, or nullptr when the table has none.
const char *ChaineDeId(int32_t id);
