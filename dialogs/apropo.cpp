// The About and How to play dialogs, which share one set of handlers.
#include "dialogs/apropo.h"

#include <cstdio>

#include "engine/sprdata.h"
#include "layer/wow.h"
#include "layer/wowdlg.h"
#include "resources/dialogues.h"

// clang-format off
const WOW_EVNTFONCTION AProposFonction[] = {
  {WOW_INIT_DIALOGUE, 0,  AProposInit},   // caption, name and version
  {WOW_FERME,         0,  AProposClose},  // close box
  {WOW_COMMANDE,      32, AProposClose},  // OK
};
// clang-format on
static_assert(sizeof AProposFonction / sizeof AProposFonction[0] == NB_APROPOSFONCTION);

// Called by the "About" menu command and once at start-up.
int32_t APropos(HFEN hfen) { return AProposWithID(hfen, DLG_APROPOS); }

// Called by APropos and by the "How to play" menu command (dialog 1030):
// shows dialog iddlg with the About handlers; nothing when no slot is free.
int32_t AProposWithID(HFEN hfen, int32_t iddlg) {
  if (WowDialogTableReponse(iddlg, NB_APROPOSFONCTION, AProposFonction, nullptr) == 0)
    WowDialogExecute(hfen, iddlg);
  return 0;
}

// The dialog's opening: caption "About <name>", the name and the version.
// deliberate: How to play gets the same caption; it has no controls 1021
// and 1022, so their texts go nowhere.
int32_t AProposInit(HFEN hfen) {
  char texte[sizeof "About " + sizeof SprMotSeg.appllib];  // room for the longest name
  std::snprintf(texte, sizeof texte, "About %s", SprMotSeg.appllib);
  WowFenAssignTexte(hfen, texte);
  WowTextForceTexte(hfen, 1021, SprMotSeg.appllib);
  std::snprintf(texte, sizeof texte, "Version %s", SprMotSeg.version);
  WowTextForceTexte(hfen, 1022, texte);
  return 0;
}

// OK and the close box: the dialog ends.
int32_t AProposClose(HFEN hfen) {
  WowDialogTermine(hfen, 0);
  return 0;
}
