// The About and How to play dialogs.
#include "dialogs/apropo.h"

int32_t APropos(HFEN hfen) { return 0; }
int32_t AProposWithID(HFEN hfen, int32_t iddlg) { return 0; }
