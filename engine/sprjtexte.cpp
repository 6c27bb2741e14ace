// The record's text: writing it, and reading it back line by line with a
// table of the header's keys and a parser for the change lines.
#include "engine/sprjtexte.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/sprdata.h"

namespace {

const char *const NomChamp[JRN_NBCHAMP] = {"phase", "direction", "speed"};

const char MAGIQUE[] = "tuilerondo-replay";
const int32_t FORMAT = 2;        // the layout of the text; 1 had no rules line
const size_t CITATION_MAX = 80;  // text of the file quoted in a message is cut here

// What one reading has seen so far.
struct SLECTURE {
  SJOURNAL *j;
  SJOURNALETATS etats;
  int n;  // the line being read
  int32_t format;
  bool vus[16];  // the header keys met, by row of Cles
  bool changements, fin;
  std::string version;
  int32_t regles;
  uint32_t taille, somme;
  int32_t dernier[JRN_NBCHAMP][2];  // pass and read of each field's last change
};

std::string Faute(const SLECTURE &l, const std::string &quoi) {
  return "damaged replay: line " + std::to_string(l.n) + ": " + quoi;
}

// Cuts a text taken from the file before it goes into a message.
std::string Cite(const std::string &s) {
  return s.size() <= CITATION_MAX ? s : s.substr(0, CITATION_MAX) + "...";
}

// A whole 32-bit decimal number and nothing else; false on anything else.
bool Entier(const std::string &mot, int32_t *v) {
  if (mot.empty() || mot.size() > 11) return false;
  char *fin = nullptr;
  long long x = std::strtoll(mot.c_str(), &fin, 10);
  if (*fin != 0 || x < INT32_MIN || x > INT32_MAX) return false;
  *v = static_cast<int32_t>(x);
  return true;
}

// The next word of the line as a whole number.
bool MotEntier(std::istringstream &mots, int32_t *v) {
  std::string mot;
  return static_cast<bool>(mots >> mot) && Entier(mot, v);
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

// ---- The header's keys ----

std::string LitVersion(SLECTURE &l, std::istringstream &mots) {
  if (!(mots >> l.version)) return Faute(l, "the version is: version TEXT");
  return "";
}

std::string LitRegles(SLECTURE &l, std::istringstream &mots) {
  if (!MotEntier(mots, &l.regles) || l.regles < 1) return Faute(l, "the rules are: rules N");
  return "";
}

std::string LitNiveaux(SLECTURE &l, std::istringstream &mots) {
  std::string a, b, t, hex;
  int32_t taille = 0;
  if (!(mots >> a >> t >> b >> hex) || a != "size" || b != "checksum" || !Entier(t, &taille) || taille < 0 ||
      hex.size() != 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return Faute(l, "the level file is: levels size N checksum XXXXXXXX");
  l.taille = static_cast<uint32_t>(taille);
  l.somme = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
  return "";
}

std::string LitEnregistrable(SLECTURE &l, std::istringstream &mots) {
  std::string reste;
  mots >> reste;
  if (reste == "yes") return "";
  if (reste != "no" && reste.rfind("no:", 0) != 0) return Faute(l, "recordable is yes or no");
  // "no: why", as the game writes it; the reason is quoted when there is one
  std::string pourquoi;
  std::getline(mots, pourquoi);
  size_t d = pourquoi.find_first_not_of(' ');
  pourquoi = d == std::string::npos ? "" : pourquoi.substr(d);
  if (reste.size() > 3) pourquoi = reste.substr(3) + (pourquoi.empty() ? "" : " " + pourquoi);
  return "this game was too long to be recorded" + (pourquoi.empty() ? "" : " (" + Cite(pourquoi) + ")");
}

std::string LitResultat(SLECTURE &l, std::istringstream &mots) {
  std::string a, b, c, d;
  SJOURNALRESULTAT &r = l.j->resultat;
  bool ok = static_cast<bool>(mots >> a) && a == "score" && MotEntier(mots, &r.score) && (mots >> b) &&
            b == "level" && MotEntier(mots, &r.niveau) && (mots >> c) && c == "lives" &&
            MotEntier(mots, &r.vies) && (mots >> d) && d == "passes" && MotEntier(mots, &r.passes);
  if (!ok) return Faute(l, "the result is: result score S level L lives V passes N");
  if (r.passes < 0 || r.passes > JRN_NBPASSES)
    return Faute(l, "a recorded game lasts at most " + std::to_string(JRN_NBPASSES) + " passes");
  return "";
}

std::string LitPremierNiveau(SLECTURE &l, std::istringstream &mots) {
  int32_t v = 0;
  if (!MotEntier(mots, &v) || v < 1) return Faute(l, "the first level is: first-level N, from 1");
  l.j->premier_niveau = v - 1;  // checked against the level file once it is known
  return "";
}

// A start value: the speed and the held direction, or a registered field
// within the values a game can start with.
std::string LitDepart(SLECTURE &l, std::istringstream &mots) {
  std::string nom;
  int32_t v = 0;
  if (!(mots >> nom) || !MotEntier(mots, &v)) return Faute(l, "a start value is: start NAME VALUE");
  if (nom == "speed" || nom == "direction") {
    if (!ValeurPermise(ChampDeNom(nom), v)) return Faute(l, std::to_string(v) + " is not a value of " + nom);
    (nom == "speed" ? l.j->vitesse : l.j->direction) = v;
    return "";
  }
  int32_t i = 0;
  while (i < l.etats.nb && nom != l.etats.etat[i].nom) i++;
  if (i == l.etats.nb) return Faute(l, "\"" + Cite(nom) + "\" is not part of a game's start");
  const SJOURNALETAT &e = l.etats.etat[i];
  if (e.min == e.max && v != e.min)
    return Faute(l, nom + " is set again by every new game: it cannot be given");
  if (v < e.min || v > e.max || (v == 0 && e.sauf_zero))
    return Faute(l, std::to_string(v) + " is not a value a game starts with for " + nom + " (" +
                        std::to_string(e.min) + " to " + std::to_string(e.max) +
                        (e.sauf_zero ? ", not 0)" : ")"));
  l.j->depart[i] = v;
  return "";
}

std::string LitChangements(SLECTURE &l, std::istringstream &) {
  l.changements = true;
  return "";
}

typedef std::string (*LITCLE)(SLECTURE &, std::istringstream &);
struct SCLE {
  const char *mot;
  LITCLE lit;
  bool requise;  // a record without it is incomplete
  bool repete;   // may come more than once
};
// clang-format off
const SCLE Cles[] = {
  {"version",     LitVersion,       true,  false},
  {"rules",       LitRegles,        false, false},  // required from format 2
  {"levels",      LitNiveaux,       true,  false},
  {"recordable",  LitEnregistrable, true,  false},
  {"result",      LitResultat,      true,  false},
  {"first-level", LitPremierNiveau, false, false},
  {"start",       LitDepart,        false, true},
  {"changes",     LitChangements,   true,  false},
};
// clang-format on
const int NB_CLES = sizeof Cles / sizeof Cles[0];
static_assert(NB_CLES <= 16);

// ---- The lines ----

// Whether the header line of that key was read.
bool Vu(const SLECTURE &l, LITCLE lit) {
  for (int k = 0; k < NB_CLES; k++)
    if (Cles[k].lit == lit) return l.vus[k];
  return false;
}

// The first line: the file's kind and the layout it is written in.
std::string LitEntete(SLECTURE &l, std::istringstream &mots, const std::string &mot) {
  int32_t format = 0;
  if (mot != MAGIQUE || !MotEntier(mots, &format))
    return "not a Tuilerondo replay (its first line is not \"tuilerondo-replay " + std::to_string(FORMAT) +
           "\")";
  if (format < 1 || format > FORMAT)
    return "a replay of format " + std::to_string(format) + ", this game reads 1 to " +
           std::to_string(FORMAT);
  l.format = format;
  l.regles = format == 1 ? 1 : 0;  // format 1 came before rules were numbered: the first rules
  return "";
}

std::string LitCle(SLECTURE &l, std::istringstream &mots, const std::string &mot) {
  for (int k = 0; k < NB_CLES; k++) {
    if (mot != Cles[k].mot) continue;
    if (l.vus[k] && !Cles[k].repete) return Faute(l, "a second \"" + mot + "\" line");
    l.vus[k] = true;
    return Cles[k].lit(l, mots);
  }
  return Faute(l, "\"" + Cite(mot) + "\" is not part of a replay");
}

// One change line: PASS FIELD VALUE [wait N] [read N].
std::string LitChangement(SLECTURE &l, std::istringstream &mots, const std::string &mot) {
  SJOURNALEVT e{};
  std::string nom;
  if (!Entier(mot, &e.passe)) return Faute(l, "a change must start with its pass number");
  if (!(mots >> nom) || !MotEntier(mots, &e.valeur)) return Faute(l, "a change is: pass, what, value");
  e.champ = ChampDeNom(nom);
  if (e.champ < 0) return Faute(l, "\"" + Cite(nom) + "\" is not a field the player changes");
  std::string cle;
  while (mots >> cle) {
    int32_t v = 0;
    if (!MotEntier(mots, &v) || (cle != "wait" && cle != "read") || v < 0 || v > 30000)
      return Faute(l, "after the value only \"wait N\" and \"read N\" may come");
    (cle == "wait" ? e.attente : e.lecture) = static_cast<int16_t>(v);
  }
  // the last pass's speed is read for the pass after it
  if (e.passe < 0 || (Vu(l, LitResultat) && e.passe > l.j->resultat.passes + 1))
    return Faute(l, "pass " + std::to_string(e.passe) + " lies outside the game");
  if (!ValeurPermise(e.champ, e.valeur))
    return Faute(l, std::to_string(e.valeur) + " is not a value of " + nom);
  int32_t(&d)[2] = l.dernier[e.champ];
  if (e.passe < d[0] || (e.passe == d[0] && e.lecture <= d[1]))
    return Faute(l, "the changes of " + nom + " are out of order");
  d[0] = e.passe;
  d[1] = e.lecture;
  if (l.j->nbevt == JRN_NBEVT) return Faute(l, "more changes than a record holds");
  l.j->evt[l.j->nbevt++] = e;
  return "";
}

std::string LitLigne(SLECTURE &l, const std::string &ligne) {
  if (l.fin) return Faute(l, "text after the end");
  std::istringstream mots(ligne);
  std::string mot;
  mots >> mot;
  if (!l.format) return LitEntete(l, mots, mot);
  if (!l.changements) return LitCle(l, mots, mot);
  if (mot == "end") {
    l.fin = true;
    return "";
  }
  return LitChangement(l, mots, mot);
}

// Once every line is read: what a whole record needs, and whether it can
// be played here.
std::string Bilan(const SLECTURE &l, bool commentaires, const char *niveaux_nom) {
  if (!l.format)
    return commentaires ? "not a Tuilerondo replay (it holds only comments)"
                        : "not a Tuilerondo replay (the file is empty)";
  for (int k = 0; k < NB_CLES; k++)
    if (!l.vus[k] && (Cles[k].requise || (l.format >= 2 && Cles[k].lit == LitRegles)))
      return "damaged replay: its header is incomplete (no \"" + std::string(Cles[k].mot) + "\" line)";
  if (!l.fin) return "damaged replay: it is cut short (no \"end\" line)";
  if (l.regles != JRN_REGLES)
    return "this replay was recorded with rules " + std::to_string(l.regles) + " (version " +
           Cite(l.version) + " of the game); this is version " + SprMotSeg.version + ", which plays rules " +
           std::to_string(JRN_REGLES);
  const SJOURNAL &j = *l.j;
  if (l.taille != j.niveaux_taille || l.somme != j.niveaux_somme) {
    char m[160];
    std::snprintf(m, sizeof m,
                  "this replay was recorded against another level file (size %u, checksum %08x); "
                  "the level file here, ",
                  l.taille, l.somme);
    char n[80];
    std::snprintf(n, sizeof n, ", has size %u, checksum %08x", j.niveaux_taille, j.niveaux_somme);
    return m + Cite(niveaux_nom ? niveaux_nom : "") + n;
  }
  if (j.premier_niveau > 0 && j.premier_niveau >= j.niveaux_nb)
    return "damaged replay: it starts at level " + std::to_string(j.premier_niveau + 1) +
           ", the level file holds " + std::to_string(j.niveaux_nb);
  return "";
}

}  // namespace

const char *SprJNomChamp(int8_t champ) { return champ >= 0 && champ < JRN_NBCHAMP ? NomChamp[champ] : "?"; }

std::string SprJTexteEcrit(const SJOURNAL &j, SJOURNALETATS etats, const char *version) {
  std::ostringstream o;
  o << "# A recorded game of Tuilerondo: watch it with tuilerondo --replay FILE,\n"
       "# check it with tuilerondo --verify FILE. After the header, one line per\n"
       "# change the player made: the engine pass, what changed, its new value.\n";
  o << MAGIQUE << " " << FORMAT << "\n";
  o << "version " << version << "\n";
  o << "rules " << JRN_REGLES << "\n";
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
  if (j.premier_niveau > 0) o << "first-level " << j.premier_niveau + 1 << "\n";
  o << "start speed " << j.vitesse << "\n";
  o << "start direction " << j.direction << "\n";
  // Only what a new game keeps from the game before: the rest every game sets again.
  for (int32_t i = 0; i < etats.nb; i++) {
    const SJOURNALETAT &e = etats.etat[i];
    if (e.min != e.max && j.depart[i] != e.depart) o << "start " << e.nom << " " << j.depart[i] << "\n";
  }
  o << "changes\n";
  for (int32_t i = 0; i < j.nbevt; i++) {
    const SJOURNALEVT &e = j.evt[i];
    o << e.passe << " " << SprJNomChamp(e.champ) << " " << e.valeur;
    if (e.attente) o << " wait " << e.attente;
    if (e.lecture) o << " read " << e.lecture;
    o << "\n";
  }
  o << "end\n";
  return o.str();
}

std::string SprJTexteLit(const std::string &texte, SJOURNAL *j, SJOURNALETATS etats,
                         const char *niveaux_nom) {
  SLECTURE l{};
  l.j = j;
  l.etats = etats;
  for (auto &d : l.dernier) d[0] = d[1] = -1;
  j->nbevt = 0;
  j->deborde = j->en_partie = j->fini = false;
  j->resultat = {};
  j->vitesse = 1;
  j->direction = 0;
  j->premier_niveau = 0;
  for (int32_t i = 0; i < etats.nb; i++) j->depart[i] = etats.etat[i].depart;
  std::istringstream in(texte);
  std::string ligne;
  bool commentaires = false;
  while (std::getline(in, ligne)) {
    l.n++;
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();  // a file edited elsewhere
    if (ligne.empty() || ligne[0] == '#') {
      commentaires = commentaires || !ligne.empty();
      continue;
    }
    std::string faute = LitLigne(l, ligne);
    if (!faute.empty()) return faute;
  }
  return Bilan(l, commentaires, niveaux_nom);
}
