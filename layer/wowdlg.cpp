// Dialogs, controls and alerts.
#include "layer/wowdlg.h"

int32_t WowDialogTableReponse(int32_t id, int16_t nbevnt, const WOW_EVNTFONCTION *tabevnt,
                              char *donnee) { return 3; }
int32_t WowDialogExecute(HFEN hfen, int32_t id) { return 1; }
int32_t WowDialogTermine(HFEN hfen, int32_t resultat) { return 0; }
void WowTextForceTexte(HFEN hfen, int32_t id, const char *texte) {}
void WowBoutonCoche(HFEN hfen, int32_t id, int32_t etat) {}
int32_t WowBoutonEstIlCoche(HFEN hfen, int32_t id) { return 0; }
int32_t WowBoutonListeChoisi(HFEN hfen, int32_t premier, int32_t nombre) { return nombre; }
int32_t WowAlarm(HFEN hfen, int32_t message, long valeur1, long valeur2, signed char genre) {
  return 0;
}
