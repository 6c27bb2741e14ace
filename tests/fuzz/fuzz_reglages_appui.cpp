// What the best scores need besides the settings, for the settings fuzz
// target alone: the engine record, and dialog calls that reading and storing
// never make.
#include "engine/sprdata.h"
#include "layer/wowdlg.h"

SSPRMOTSEG SprMotSeg;

int32_t WowDialogTableReponse(int32_t, int16_t, const WOW_EVNTFONCTION *, char *) { return 1; }
int32_t WowDialogExecute(HFEN, int32_t) { return 0; }
int32_t WowDialogTermine(HFEN, int32_t) { return 0; }
void WowTextForceTexte(HFEN, int32_t, const char *) {}
void WowAlarmPoste(int32_t, const char *, const char *, signed char) {}
