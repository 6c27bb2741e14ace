// The Options dialog: Slow, Normal or Turbo, applied when it closes.
#include "dialogs/vitopt.h"

#include "dialogs/bstenreg.h"

#include "engine/sprdata.h"
#include "layer/wowdlg.h"
#include "resources/dialogues.h"

// The first of the three speed buttons; button 1012 + idelai is the speed.
namespace {
constexpr int32_t BOUTON_LENT = 1012;
}  // namespace

// clang-format off
const WOW_EVNTFONCTION OptionFonction[] = {
  {WOW_INIT_DIALOGUE, 0,  VitesseInit},   // select the current speed
  {WOW_FERME,         0,  VitesseClose},  // close box: applies the choice too
  {WOW_COMMANDE,      32, VitesseClose},  // OK
};
// clang-format on
static_assert(sizeof OptionFonction / sizeof OptionFonction[0] == NB_OPTIONFONCTION);

// Called by the "Options" menu command: shows the dialog, owned by the window
// of slot hfen; nothing when no slot is free.
int32_t VitesseOption(HFEN hfen) {
  if (WowDialogTableReponse(DLG_OPTIONS, NB_OPTIONFONCTION, OptionFonction, nullptr) == 0)
    WowDialogExecute(hfen, DLG_OPTIONS);
  return 0;
}

// The dialog's opening: the current speed's button is selected.
int32_t VitesseInit(HFEN hfen) {
  WowBoutonCoche(hfen, BOUTON_LENT + SprMotSeg.idelai, 1);
  return 0;
}

// OK and the close box alike: the selected button becomes the speed, which
// the engine task uses from its next wait on; the dialog ends.
int32_t VitesseClose(HFEN hfen) {
  int32_t choix = WowBoutonListeChoisi(hfen, BOUTON_LENT, 3);
  // Departs for safety: with no button selected (3) the speed is kept, so it
  // never indexes past the three waits.
  // Departs for safety: a new speed is stored at once, so that a run that
  // ends without its exit (a display lost) keeps it.
  if (choix < 3 && choix != SprMotSeg.idelai) {
    SprMotSeg.idelai = choix;
    BestEcritVitesse();
  }
  WowDialogTermine(hfen, 0);
  return 0;
}
