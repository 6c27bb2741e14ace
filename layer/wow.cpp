// Window layer.
#include "layer/wow.h"

void WowSystemeInit() {}
int32_t WowFenetreTableReponse(int16_t id, int16_t nbevnt, const WOW_EVNTFONCTION *tabevnt,
                               char *donnee) { return 3; }
int32_t WowDialogIFromId(int32_t id) { return -1; }
HFEN WowFenetreStandardCree(int32_t id, const char *titre, HFEN *hfen, int32_t style) {
  return static_cast<HFEN>(-1);
}
void WowFenAssignTexte(HFEN hfen, const char *texte) {}
void WowFenetrePosition(HFEN hfen, int32_t x, int32_t y) {}
void WowFenetreTaille(HFEN hfen, int32_t tx, int32_t ty) {}
int32_t WowXYFenetreDeGraphic(HFEN hfen, int32_t *tx, int32_t *ty) { return 0; }
void WowClientParDefaut(HFEN hfen) {}
void WowDessinDebut(HFEN hfen) {}
void WowDessinFin(HFEN hfen) {}
void WowMsgPosteSansParam(HFEN hfen, uint32_t evnt) {}
void WowMsgPosteMessageQuit(HFEN hfen) {}
