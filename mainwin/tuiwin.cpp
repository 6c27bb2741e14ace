// The main window, its menu commands and keys.
#include "mainwin/tuiwin.h"

#include "engine/sprtache.h"
#include "layer/wow.h"

uint32_t DHHFEN = 0;
HFEN hfenClient = 0;

int32_t NouveauJeu(HFEN hfen) {
  SprNouveauJeu();
  return 0;
}

void WowAppliInit() {}
void WowAppliTermine() {}
