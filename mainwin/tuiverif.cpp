// The headless check of a recorded game: the engine's passes driven one
// after the other with no task and no wait, from the title page to the
// recorded end.
#include "mainwin/tuiverif.h"

#include <cstdio>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "layer/dow.h"
#include "layer/wow.h"
#include "mainwin/tuirejeu.h"
#include "mainwin/tuiwin.h"
#include "playfield/cblitdec.h"

bool RejeuVerifie(SJOURNALRESULTAT *r, std::string *message) {
  const SJOURNALRESULTAT attendu = SprJournalLu().resultat;
  SprJournalRejeuDebut();
  DowAttentesFictives(1);
  SprTacheInit();
  // The title page and the game's start come first; then the game's passes
  // up to its recorded end (or to its game over, if that comes sooner). The
  // stated end is at most JRN_NBPASSES, so the loop is bounded.
  for (int32_t n = 0; n < 10 || SprJournalLu().en_partie; n++) {
    SprDelai();
    SprPasse();
    if (SprJournalRejeuTermine() || SprJournalHorsPiste() >= 0) break;
    if (SprJournalLu().en_partie && SprJournalPasseCourante() >= attendu.passes) break;
  }
  DowAttentesFictives(0);
  *r = SprJournalObtenu();
  int32_t hors_piste = SprJournalHorsPiste();
  message->clear();
  if (hors_piste >= 0) *message = "the game left its record at pass " + std::to_string(hors_piste);
  return hors_piste < 0 && r->score == attendu.score && r->niveau == attendu.niveau &&
         r->vies == attendu.vies && r->passes == attendu.passes;
}

// --verify FILE, from main before any window: the record is played headless
// as fast as the machine goes and its end compared with the stated result.
// 0 when they match, 1 when not, 2 when the file cannot be checked here.
int WowAppliVerifie(const char *chemin) {
  RejeuJeuDonne(&JeuTuilerondo);  // a replay enters no best score
  fd = KbLitInitDec(TuiFichierNiveaux());
  JournalPrepare(TuiFichierNiveaux());  // the start state, after the table; the file's identity
  std::string faute =
      fd ? RejeuCharge(chemin) : std::string("cannot open the level file ") + TuiFichierNiveaux();
  if (!faute.empty()) {
    std::fprintf(stderr, "tuilerondo: %s: %s\n", chemin, faute.c_str());
    if (fd) KbFreeDec(fd);
    fd = nullptr;
    return 2;
  }
  SJOURNALRESULTAT attendu = SprJournalLu().resultat, r{};
  std::string ecart;
  bool ok = RejeuVerifie(&r, &ecart);
  std::printf("score %d level %d lives %d passes %d\n", r.score, r.niveau, r.vies, r.passes);
  if (ok) {
    std::printf("matches the recorded result\n");
  } else {
    std::printf("does not match the recorded result: score %d level %d lives %d passes %d%s%s\n",
                attendu.score, attendu.niveau, attendu.vies, attendu.passes, ecart.empty() ? "" : "; ",
                ecart.c_str());
  }
  KbFreeDec(fd);
  fd = nullptr;
  return ok ? 0 : 1;
}
