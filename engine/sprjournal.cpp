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
#include <sstream>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "layer/dow.h"
#include "layer/fowrejeu.h"

namespace {

SJOURNAL J;
SJOURNALETAT etat[JRN_NBETAT];
int32_t nbetat = 0;
bool identite_connue = false;  // the level file's identity was given (the real program)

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

const char *const NomChamp[JRN_NBCHAMP] = {"phase", "direction", "speed"};

// Finished records frozen by the engine at their game over, until the window
// thread has saved them: the engine records the next game meanwhile, and no
// disk ever holds up its pass.
enum { FIGE_LIBRE = 0, FIGE_PRET = 1 };
struct Fige {
  std::atomic<int> etat{FIGE_LIBRE};
  SJOURNAL j;
};
Fige figes[2];

std::string Texte(const SJOURNAL &j);

int16_t AttentesDeLaPasse() { return static_cast<int16_t>(DowAttentesFaites() - attentes_base); }

// The speed is read before the pass it paces, at the end of the pass before.
int32_t PasseDeLecture(int8_t champ) {
  int32_t p = passe.load(std::memory_order_relaxed);
  return champ == JRN_VITESSE ? p + 1 : p;
}

// Recording: a value the engine did not expect is one the window thread wrote.
void Note(int8_t champ, int32_t v) {
  if (J.en_partie && !rejeu && v != connue[champ]) {
    if (J.nbevt < JRN_NBEVT) {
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

bool ValeurPermise(int8_t champ, int32_t v) {
  switch (champ) {
    case JRN_PHASE: return v == PHASE_EN_PAUSE || v == PHASE_JEU;  // all the window stores in a game
    case JRN_DIRECTION: return v == 0 || v == DIR_GAUCHE || v == DIR_DROITE;
    default: return v >= 0 && v <= 2;
  }
}

int8_t ChampDeNom(const std::string &nom) {
  for (int8_t c = 0; c < JRN_NBCHAMP; c++)
    if (nom == NomChamp[c]) return c;
  return -1;
}

}  // namespace

// ---- Read points ----

void SprJournalPasse() {
  passe.store(passe.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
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
    std::string texte = Texte(f.j);
    int32_t meilleurs[3];
    for (int i = 0; i < 3; i++) meilleurs[i] = SprMotSeg.bstscr[i];
    FowRejeuSauve(texte, f.j.resultat.score, meilleurs);
    f.etat.store(FIGE_LIBRE, std::memory_order_release);
  }
}

// ---- Set-up ----

void SprJournalEtatAjoute(const char *nom, int32_t *champ) {
  if (nbetat == JRN_NBETAT) return;
  SJOURNALETAT &e = etat[nbetat++];
  std::snprintf(e.nom, sizeof e.nom, "%s", nom);
  e.champ = champ;
  e.depart = *champ;
}

void SprJournalNiveaux(uint32_t taille, uint32_t somme) {
  J.niveaux_taille = taille;
  J.niveaux_somme = somme;
  identite_connue = true;
}

void SprJournalRaz() {
  uint32_t t = J.niveaux_taille, s = J.niveaux_somme;
  J.nbevt = 0;
  J.deborde = J.en_partie = J.fini = false;
  J.niveaux_taille = t;
  J.niveaux_somme = s;
  rejeu = sauve = rejeu_termine = false;
  for (Fige &f : figes) f.etat = FIGE_LIBRE;
  hors_piste = -1;
  passe = 0;
  visionnage_arrete = false;
}

std::string SprJournalTexte() { return Texte(J); }

namespace {
std::string Texte(const SJOURNAL &j) {
  std::ostringstream o;
  o << "# A recorded game of Tuilerondo: watch it with tuilerondo --replay FILE,\n"
       "# check it with tuilerondo --verify FILE. After the header, one line per\n"
       "# change the player made: the engine pass, what changed, its new value.\n";
  o << "tuilerondo-replay 1\n";
  o << "version " << SprMotSeg.version << "\n";
  char somme[16];
  std::snprintf(somme, sizeof somme, "%08x", j.niveaux_somme);
  o << "levels size " << j.niveaux_taille << " checksum " << somme << "\n";
  if (j.deborde)
    o << "recordable no: the game was too long, the record stops at pass " << j.passe_deborde << "\n";
  else o << "recordable yes\n";
  const SJOURNALRESULTAT &r = j.resultat;
  if (j.fini)
    o << "result score " << r.score << " level " << r.niveau << " lives " << r.vies << " passes " << r.passes
      << "\n";
  o << "start speed " << j.vitesse << "\n";
  o << "start direction " << j.direction << "\n";
  for (int32_t i = 0; i < nbetat; i++)
    if (j.depart[i] != etat[i].depart) o << "start " << etat[i].nom << " " << j.depart[i] << "\n";
  o << "changes\n";
  for (int32_t i = 0; i < j.nbevt; i++) {
    const SJOURNALEVT &e = j.evt[i];
    o << e.passe << " " << NomChamp[e.champ] << " " << e.valeur;
    if (e.attente) o << " wait " << e.attente;
    if (e.lecture) o << " read " << e.lecture;
    o << "\n";
  }
  o << "end\n";
  return o.str();
}
}  // namespace

std::string SprJournalCharge(const std::string &texte) {
  std::istringstream in(texte);
  std::string ligne;
  int n = 0;
  auto faute = [&](const std::string &quoi) {
    return "damaged replay: line " + std::to_string(n) + ": " + quoi;
  };
  bool entete = false, version = false, niveaux = false, resultat = false, enregistrable = false;
  bool changements = false, fin = false;
  int32_t dernier[JRN_NBCHAMP][2];
  for (auto &d : dernier) d[0] = d[1] = -1;
  J.nbevt = 0;
  J.deborde = J.en_partie = J.fini = false;
  J.vitesse = 1;
  J.direction = 0;
  for (int32_t i = 0; i < nbetat; i++) J.depart[i] = etat[i].depart;
  uint32_t taille = 0, somme = 0;
  while (std::getline(in, ligne)) {
    n++;
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();  // a file edited elsewhere
    if (ligne.empty() || ligne[0] == '#') continue;
    if (fin) return faute("text after the end");
    std::istringstream mots(ligne);
    std::string mot, reste;
    mots >> mot;
    if (!entete) {
      int32_t format = 0;
      if (mot != "tuilerondo-replay" || !(mots >> format))
        return "not a Tuilerondo replay (its first line is not \"tuilerondo-replay 1\")";
      if (format != 1) return "a replay of format " + std::to_string(format) + ", this game reads 1";
      entete = true;
      continue;
    }
    if (changements) {
      if (mot == "end") {
        fin = true;
        continue;
      }
      SJOURNALEVT e{};
      std::string nom;
      try {
        size_t lu;
        e.passe = std::stoi(mot, &lu);
        if (lu != mot.size()) throw 0;
      } catch (...) {
        return faute("a change must start with its pass number");
      }
      if (!(mots >> nom >> e.valeur)) return faute("a change is: pass, what, value");
      e.champ = ChampDeNom(nom);
      if (e.champ < 0) return faute("\"" + nom + "\" is not a field the player changes");
      std::string cle;
      int32_t v;
      while (mots >> cle) {
        if (!(mots >> v) || (cle != "wait" && cle != "read") || v < 0 || v > 30000)
          return faute("after the value only \"wait N\" and \"read N\" may come");
        (cle == "wait" ? e.attente : e.lecture) = static_cast<int16_t>(v);
      }
      if (e.passe < 0 || (resultat && e.passe > J.resultat.passes + 1))
        return faute("pass " + std::to_string(e.passe) + " lies outside the game");
      if (!ValeurPermise(e.champ, e.valeur))
        return faute(std::to_string(e.valeur) + " is not a value of " + nom);
      int32_t(&d)[2] = dernier[e.champ];
      if (e.passe < d[0] || (e.passe == d[0] && e.lecture <= d[1]))
        return faute("the changes of " + nom + " are out of order");
      d[0] = e.passe;
      d[1] = e.lecture;
      if (J.nbevt == JRN_NBEVT) return faute("more changes than a record holds");
      J.evt[J.nbevt++] = e;
      continue;
    }
    if (mot == "version") {
      std::string v;
      mots >> v;
      if (v != SprMotSeg.version)
        return "this replay was recorded by version " + v + " of the game, this is version " +
               SprMotSeg.version;
      version = true;
    } else if (mot == "levels") {
      std::string a, b, hex;
      if (!(mots >> a >> taille >> b >> hex) || a != "size" || b != "checksum" || hex.size() != 8)
        return faute("the level file is: levels size N checksum XXXXXXXX");
      try {
        somme = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
      } catch (...) {
        return faute("the level file's checksum is 8 hexadecimal digits");
      }
      niveaux = true;
    } else if (mot == "recordable") {
      mots >> reste;
      if (reste.rfind("no", 0) == 0)
        return "this game was too long to be recorded (" + ligne.substr(ligne.find(':') + 2) + ")";
      if (reste != "yes") return faute("recordable is yes or no");
      enregistrable = true;
    } else if (mot == "result") {
      std::string a, b, c, d;
      SJOURNALRESULTAT &r = J.resultat;
      if (!(mots >> a >> r.score >> b >> r.niveau >> c >> r.vies >> d >> r.passes) || a != "score" ||
          b != "level" || c != "lives" || d != "passes" || r.passes < 0)
        return faute("the result is: result score S level L lives V passes N");
      resultat = true;
    } else if (mot == "start") {
      std::string nom;
      int32_t v;
      if (!(mots >> nom >> v)) return faute("a start value is: start NAME VALUE");
      if (nom == "speed" || nom == "direction") {
        int8_t c = ChampDeNom(nom);
        if (!ValeurPermise(c, v)) return faute(std::to_string(v) + " is not a value of " + nom);
        (nom == "speed" ? J.vitesse : J.direction) = v;
      } else {
        int32_t i = 0;
        while (i < nbetat && nom != etat[i].nom) i++;
        if (i == nbetat) return faute("\"" + nom + "\" is not part of a game's start");
        J.depart[i] = v;
      }
    } else if (mot == "changes") {
      changements = true;
    } else {
      return faute("\"" + mot + "\" is not part of a replay");
    }
  }
  if (!entete) return "not a Tuilerondo replay (the file is empty)";
  if (!version || !niveaux || !enregistrable || !resultat || !changements)
    return "damaged replay: its header is incomplete (version, levels, recordable, result and "
           "changes are needed)";
  if (!fin) return "damaged replay: it is cut short (no \"end\" line)";
  if (taille != J.niveaux_taille || somme != J.niveaux_somme) {
    char m[200];
    std::snprintf(m, sizeof m,
                  "this replay was recorded against another level file (size %u, checksum %08x); "
                  "the level file here has size %u, checksum %08x",
                  taille, somme, J.niveaux_taille, J.niveaux_somme);
    return m;
  }
  return "";
}

void SprJournalRejeuDebut() {
  rejeu = true;
  rejeu_termine = false;
  hors_piste = -1;
  J.en_partie = false;
}

bool SprJournalRejeu() { return rejeu; }

const SJOURNAL &SprJournalLu() { return J; }

// ---- Watching and checking ----

void SprJournalVisionnageBascule() { visionnage_arrete = !visionnage_arrete; }
bool SprJournalVisionnageArrete() { return visionnage_arrete; }
int32_t SprJournalHorsPiste() { return hors_piste; }
bool SprJournalRejeuTermine() { return rejeu_termine; }
int32_t SprJournalPasseCourante() { return passe.load(std::memory_order_relaxed); }

bool SprJournalVerifie(SJOURNALRESULTAT *r, std::string *message) {
  const SJOURNALRESULTAT attendu = J.resultat;
  SprJournalRejeuDebut();
  DowAttentesFictives(1);
  SprTacheInit();
  // The title page and the game's start come first; then the game's passes
  // up to its recorded end (or to its game over, if that comes sooner).
  for (int32_t n = 0; n < 10 || J.en_partie; n++) {
    SprDelai();
    SprPasse();
    if (rejeu_termine || hors_piste >= 0) break;
    if (J.en_partie && passe >= attendu.passes) break;
  }
  DowAttentesFictives(0);
  const SSPRMOTSEG &m = SprMotSeg;
  *r = rejeu_termine ? obtenu : SJOURNALRESULTAT{m.score, m.itableau + 1, m.nbvie, passe.load()};
  // Changes the game never reached: it went another way than its record.
  for (int8_t c = 0; c < JRN_NBCHAMP && hors_piste < 0; c++)
    if (curseur[c] < J.nbevt) hors_piste = J.evt[curseur[c]].passe;
  message->clear();
  if (hors_piste >= 0) *message = "the game left its record at pass " + std::to_string(hors_piste);
  return hors_piste < 0 && r->score == attendu.score && r->niveau == attendu.niveau &&
         r->vies == attendu.vies && r->passes == attendu.passes;
}
