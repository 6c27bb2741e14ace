// The Options dialog.
#include "dialogs/vitopt.h"

int32_t VitesseOption(HFEN hfen) { return 0; }
