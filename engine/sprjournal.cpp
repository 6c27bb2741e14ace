// The game's record and its replay.
//
// Everything the player does reaches the engine as a change of phase,
// direction or idelai, and the rules draw no random number, so a game is
// its start state plus those changes, each at the read where the engine saw
// it: the pass, the how-many-th read of that field in the pass, and the
// waits the pass had made (the life-loss animation waits inside its pass).
// Replaying stores each value just before that same read, so the engine
// takes the same road.
//
// All of this runs on the engine task, except the set-up (before the task
// starts) and the viewer's pause flag.
#include "engine/sprjournal.h"

#include <cstdio>
#include <cstring>

#include "engine/sprdata.h"
#include "layer/dow.h"
#include "layer/fowrejeu.h"

namespace {

SJOURNAL J;
SJOURNALETAT etat[JRN_NBETAT];
int32_t nbetat = 0;
bool identite_connue = false;  // the level file's identity was given (the real program)
char niveaux_nom[256];         // the level file's name, for messages
int32_t premier_niveau = 0;    // the level a new game starts at

bool rejeu = false;             // replay mode: values are stored, never noted
bool sauve = false;             // the finished game was saved
std::atomic<int32_t> passe{0};  // the current pass of the game (the viewer reads it)
int32_t connue[JRN_NBCHAMP];    // the value the engine last saw or stored
int16_t lecture[JRN_NBCHAMP];   // reads of each field in this pass
long attentes_base = 0;         // the task's waits when the pass started

// Replay mode.
int32_t curseur[JRN_NBCHAMP];         // next change of each field
std::atomic<int32_t> hors_piste{-1};  // the viewer may read these two
std::atomic<bool> rejeu_termine{false};
SJOURNALRESULTAT obtenu{};
std::atomic<bool> visionnage_arrete{false};
std::atomic<bool> controle_attendu{false};  // the replay's check has not answered yet

// Finished records frozen by the engine at their game over, until the window
// thread has saved them: the engine records the next game meanwhile, and no
// disk ever holds up its pass.
enum { FIGE_LIBRE = 0, FIGE_PRET = 1 };
struct Fige {
  std::atomic<int> etat{FIGE_LIBRE};
  SJOURNAL j;
};
Fige figes[2];

int16_t AttentesDeLaPasse() { return static_cast<int16_t>(DowAttentesFaites() - attentes_base); }

// The speed is read before the pass it paces, at the end of the pass before.
int32_t PasseDeLecture(int8_t champ) {
  int32_t p = passe.load(std::memory_order_relaxed);
  return champ == JRN_VITESSE ? p + 1 : p;
}

// Recording: a value the engine did not expect is one the window thread wrote.
void Note(int8_t champ, int32_t v) {
  if (J.en_partie && !rejeu && v != connue[champ]) {
    if (!J.deborde && J.nbevt < JRN_NBEVT) {
      J.evt[J.nbevt++] = {PasseDeLecture(champ), lecture[champ], AttentesDeLaPasse(), champ, v};
    } else if (!J.deborde) {
      J.deborde = true;
      J.passe_deborde = PasseDeLecture(champ);
    }
  }
  connue[champ] = v;
  lecture[champ]++;
}

void Suivant(int8_t champ) {
  int32_t &i = curseur[champ];
  while (i < J.nbevt && J.evt[i].champ != champ) i++;
}

// Replay: stores the change recorded at this read, if one is due; a change
// left behind means the game went another way than its record.
void Injecte(int8_t champ, std::atomic<int32_t> &a) {
  if (!rejeu || !J.en_partie) return;
  int32_t &i = curseur[champ];
  if (i >= J.nbevt) return;
  const SJOURNALEVT &e = J.evt[i];
  int32_t p = PasseDeLecture(champ);
  if (e.passe == p && e.lecture == lecture[champ]) {
    if (e.attente != AttentesDeLaPasse() && hors_piste < 0) hors_piste = p;
    a.store(e.valeur);
    i++;
    Suivant(champ);
  } else if ((e.passe < p || (e.passe == p && e.lecture < lecture[champ])) && hors_piste < 0) {
    hors_piste = e.passe;
  }
}

}  // namespace

// ---- Read points ----

void SprJournalPasse() {
  int32_t p = passe.load(std::memory_order_relaxed);
  // A game longer than a record holds goes on unrecorded; its count stops.
  if (p >= JRN_NBPASSES) {
    if (J.en_partie && !rejeu && !J.deborde) {
      J.deborde = true;
      J.passe_deborde = p;
    }
  } else {
    passe.store(p + 1, std::memory_order_relaxed);
  }
  for (int16_t &l : lecture) l = 0;
  attentes_base = DowAttentesFaites();
}

int32_t SprJournalLit(int8_t champ, std::atomic<int32_t> &a) {
  Injecte(champ, a);
  int32_t v = a.load();
  Note(champ, v);
  return v;
}

bool SprJournalCasPhase(int32_t &attendu, int32_t nouvelle) {
  Injecte(JRN_PHASE, SprMotSeg.phase);
  int32_t vu = attendu;
  bool ok = SprMotSeg.phase.compare_exchange_strong(attendu, nouvelle);
  Note(JRN_PHASE, ok ? vu : attendu);
  if (ok) connue[JRN_PHASE] = nouvelle;
  return ok;
}

void SprJournalPosePhase(int32_t nouvelle) {
  SprMotSeg.phase = nouvelle;
  connue[JRN_PHASE] = nouvelle;
}

void SprJournalDebutPartie() {
  SSPRMOTSEG &m = SprMotSeg;
  passe = 0;
  J.en_partie = true;
  if (rejeu) {
    if (rejeu_termine) {  // a record holds one game: a second start is not in it
      J.en_partie = false;
      return;
    }
    for (int32_t i = 0; i < nbetat; i++) *etat[i].champ = J.depart[i];
    m.idelai = J.vitesse;
    m.direction = J.direction;
    for (int8_t c = 0; c < JRN_NBCHAMP; c++) {
      curseur[c] = 0;
      Suivant(c);
    }
  } else {
    J.nbevt = 0;
    J.deborde = false;
    J.fini = false;
    sauve = false;
    for (int32_t i = 0; i < nbetat; i++) J.depart[i] = *etat[i].champ;
    J.vitesse = m.idelai;
    J.direction = m.direction;
    J.premier_niveau = premier_niveau;
  }
  connue[JRN_PHASE] = PHASE_DEBUT_DE_PARTIE;
  connue[JRN_DIRECTION] = m.direction;
  connue[JRN_VITESSE] = m.idelai;
}

void SprJournalFinPartie() {
  if (!J.en_partie) return;
  const SSPRMOTSEG &m = SprMotSeg;
  SJOURNALRESULTAT r = {m.score, m.itableau + 1, m.nbvie, passe.load()};
  if (rejeu) {
    obtenu = r;
    rejeu_termine = true;
  } else {
    // Game, New chosen as the last life went ends this game as the loss
    // does; it is the next game's start and no part of this record.
    const SJOURNALEVT *e = J.nbevt > 0 ? &J.evt[J.nbevt - 1] : nullptr;
    if (e && e->champ == JRN_PHASE && e->valeur == PHASE_DEBUT_DE_PARTIE && e->passe == r.passes) J.nbevt--;
    J.resultat = r;
    J.fini = true;
  }
  J.en_partie = false;
}

void SprJournalClot() {
  if (rejeu || !J.en_partie) return;
  SprJournalFinPartie();
  sauve = true;  // a record closed in play is the caller's, never saved
}

void SprJournalFige() {
  if (rejeu || !J.fini || sauve || !identite_connue) return;
  sauve = true;
  for (Fige &f : figes) {
    if (f.etat.load(std::memory_order_acquire) != FIGE_LIBRE) continue;
    f.j = J;  // a plain copy of the fixed buffer: nothing is allocated
    f.etat.store(FIGE_PRET, std::memory_order_release);
    return;
  }
  // Both copies still wait for the window thread: this game's replay is not kept.
}

void SprJournalSauveFige() {
  for (Fige &f : figes) {
    if (f.etat.load(std::memory_order_acquire) != FIGE_PRET) continue;
    std::string texte = SprJTexteEcrit(f.j, {etat, nbetat}, SprMotSeg.version);
    int32_t meilleurs[3];
    for (int i = 0; i < 3; i++) meilleurs[i] = SprMotSeg.bstscr[i];
    FowRejeuSauve(texte, f.j.resultat.score, meilleurs);
    f.etat.store(FIGE_LIBRE, std::memory_order_release);
  }
}

// ---- Set-up ----

void SprJournalEtatAjoute(const char *nom, int32_t *champ, int32_t min, int32_t max, bool sauf_zero) {
  if (nbetat == JRN_NBETAT) return;
  SJOURNALETAT &e = etat[nbetat++];
  std::snprintf(e.nom, sizeof e.nom, "%s", nom);
  e.champ = champ;
  e.depart = *champ;
  e.min = min;
  e.max = max;
  e.sauf_zero = sauf_zero;
}

void SprJournalNiveaux(uint32_t taille, uint32_t somme, int32_t nb, const char *nom) {
  J.niveaux_taille = taille;
  J.niveaux_somme = somme;
  J.niveaux_nb = nb;
  std::snprintf(niveaux_nom, sizeof niveaux_nom, "%s", nom ? nom : "");
  identite_connue = true;
}

void SprJournalPremierNiveauPose(int32_t itableau) { premier_niveau = itableau; }

// In replay mode the record's own first level, else the one chosen.
int32_t SprJournalPremierNiveau() { return rejeu ? J.premier_niveau : premier_niveau; }

bool SprJournalMeilleurPermis() { return !rejeu && J.premier_niveau == 0; }

void SprJournalRaz() {
  J.nbevt = 0;
  J.deborde = J.en_partie = J.fini = false;
  J.premier_niveau = premier_niveau = 0;
  rejeu = sauve = rejeu_termine = false;
  for (Fige &f : figes) f.etat = FIGE_LIBRE;
  hors_piste = -1;
  passe = 0;
  visionnage_arrete = controle_attendu = false;
}

std::string SprJournalTexte() { return SprJTexteEcrit(J, {etat, nbetat}, SprMotSeg.version); }

std::string SprJournalCharge(const std::string &texte) {
  return SprJTexteLit(texte, &J, {etat, nbetat}, niveaux_nom);
}

void SprJournalRejeuDebut() {
  rejeu = true;
  rejeu_termine = false;
  hors_piste = -1;
  J.en_partie = false;
}

bool SprJournalRejeu() { return rejeu; }

const SJOURNAL &SprJournalLu() { return J; }
SJOURNALETATS SprJournalEtats() { return {etat, nbetat}; }

// ---- Watching and checking ----

void SprJournalVisionnageBascule() { visionnage_arrete = !visionnage_arrete; }
bool SprJournalVisionnageArrete() { return visionnage_arrete || controle_attendu; }
void SprJournalControleAttendu(bool attendu) { controle_attendu = attendu; }
int32_t SprJournalHorsPiste() { return hors_piste; }
bool SprJournalRejeuTermine() { return rejeu_termine; }
int32_t SprJournalPasseCourante() { return passe.load(std::memory_order_relaxed); }

SJOURNALRESULTAT SprJournalObtenu() {
  for (int8_t c = 0; c < JRN_NBCHAMP && hors_piste < 0; c++)
    if (curseur[c] < J.nbevt) hors_piste = J.evt[curseur[c]].passe;
  if (rejeu_termine) return obtenu;
  const SSPRMOTSEG &m = SprMotSeg;
  return {m.score, m.itableau + 1, m.nbvie, passe.load()};
}
