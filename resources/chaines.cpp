// The string table.
#include "resources/chaines.h"

// deliberate: the file message is kept letter for letter, misspellings
// included, and the tests compare it so.
const SRESCHAINE ChaineTab[] = {
    {CHAINE_FICHIER_ABSENT, "Impossbile d'ouvir le fichier %s"},  // a file did not open
    {CHAINE_REJEU_REFUSE, "Replay refused: %s"},                  // a replay that cannot be shown
    {CHAINE_MEILLEURS_NON_ECRITS,
     "Best scores not saved: %s. Tried again at each game over."},  // a failed write
    {CHAINE_NIVEAU_ABSENT, "No such level: %s"},                    // --start-level past the file's last
};
const int32_t NB_CHAINES = sizeof ChaineTab / sizeof ChaineTab[0];
static_assert(sizeof ChaineTab / sizeof ChaineTab[0] == 4);

// Called by the alert to load its message.
const char *ChaineDeId(int32_t id) {
  for (int32_t i = 0; i < NB_CHAINES; i++)
    if (ChaineTab[i].id == id) return ChaineTab[i].texte;
  return nullptr;
}
