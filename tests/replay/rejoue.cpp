// Replays whole games from scripts and compares the end state with the
// expected text. Each case of cases.txt names a script in cases/ and its
// expected result in expected/. TUILERONDO_REPLAY_UPDATE=1 writes the
// results instead of comparing (to make a new expected file, which is then
// checked by hand).
//
// A script holds, one per line ('#' starts a comment):
//   niveau / ... rows ... / fin     one level of the level file, in order
//   meilleurs S0 L0 S1 L1 S2 L2     the best-score table at the start
//   vitesse N                       SprMotSeg.idelai
//   N gauche|droite|lache|p|nouveau the key at the start of pass N
//   N pilote|manuel                 from pass N the paddle follows the ball
//                                   (autopilot) or only the keys
//   N pose ROW FIELD VALUE          sets a sprite field (to stage a catch)
//   N grille ROW TEXT               replaces a grid row
//   N capsule C                     releases the capsule of brick C at y 200
//                                   above the paddle, as a broken brick does
//   N etat                          writes the state at that pass too
//   N attente K nouveau             Game, New during the K-th wait of pass N
//
// Besides the end state, the result logs each pass at which the phase,
// the lives, a capsule, the missile, the ball's picture or its pace changed.
//   passes N                        the number of passes to run
//   sons                            also logs the sounds each pass asked for
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "game/bomvt.h"
#include "game/boulmvt.h"
#include "game/raqboule.h"
#include "layer/dow.h"
#include "layer/sow.h"
#include "mainwin/tuirejeu.h"
#include "mainwin/tuiverif.h"
#include "mainwin/tuiwin.h"
#include "playfield/cblitdec.h"
#include "playfield/mbdecors.h"
#include "resources/sons.h"
#include "support/monde.h"

namespace {

struct Action {
  int passe;
  std::string quoi;
  std::vector<std::string> args;
};

struct Script {
  std::vector<std::string> niveaux;
  std::vector<Action> actions;
  int passes = 0;
  int32_t meilleurs[6] = {0, 0, 0, 0, 0, 0};
  int32_t vitesse = 1;
  bool sons = false;
};

std::string Lit(const std::string &chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Script LitScript(const std::string &chemin) {
  Script sc;
  std::istringstream in(Lit(chemin));
  std::string ligne;
  std::string *niveau = nullptr;
  while (std::getline(in, ligne)) {
    if (niveau) {
      if (ligne == "fin") niveau = nullptr;
      else *niveau += ligne + "\n";
      continue;
    }
    size_t diese = ligne.find('#');
    if (diese != std::string::npos) ligne.resize(diese);
    std::istringstream mots(ligne);
    std::string premier;
    if (!(mots >> premier)) continue;
    if (premier == "niveau") {
      sc.niveaux.emplace_back();
      niveau = &sc.niveaux.back();
    } else if (premier == "meilleurs") {
      for (int32_t &v : sc.meilleurs) mots >> v;
    } else if (premier == "vitesse") {
      mots >> sc.vitesse;
    } else if (premier == "passes") {
      mots >> sc.passes;
    } else if (premier == "sons") {
      sc.sons = true;
    } else {
      Action a;
      a.passe = std::stoi(premier);
      mots >> a.quoi;
      std::string arg;
      while (mots >> arg) a.args.push_back(arg);
      sc.actions.push_back(a);
    }
  }
  return sc;
}

int32_t *Champ(SOWSPRITE &s, const std::string &nom) {
  static const std::map<std::string, int32_t SOWSPRITE::*> champs = {
      {"id", &SOWSPRITE::id},
      {"etat", &SOWSPRITE::etat},
      {"posx", &SOWSPRITE::posx},
      {"posy", &SOWSPRITE::posy},
      {"pasx", &SOWSPRITE::pasx},
      {"pasy", &SOWSPRITE::pasy},
      {"attendref", &SOWSPRITE::attendref},
      {"attend", &SOWSPRITE::attend},
      {"it", &SOWSPRITE::it},
      {"ibmp", &SOWSPRITE::ibmp},
  };
  auto i = champs.find(nom);
  return i == champs.end() ? nullptr : &(s.*(i->second));
}

// The autopilot: serves, then holds the arrow that brings the paddle's
// middle under the ball's middle (or a capsule's), or none when they are
// within 4 pixels.
void Pilote(int32_t &tenue) {
  if (SprMotSeg.phase == PHASE_EN_PAUSE && tenue == 0) {  // serve
    FlecheDroitePressee(DHHFEN);
    tenue = DIR_DROITE;
    return;
  }
  const SOWSPRITE &r = SpriteTab[SPR_RAQUETTE];
  const SOWSPRITE &b = SpriteTab[SPR_BOULE];
  const SOWSPRITE &bonus = SpriteTab[SPR_BONUS];
  // Go for a falling capsule when it is lower than the ball and going down.
  int32_t cible = b.posx + 4;
  if ((bonus.etat & 1) && (b.pasy > 0 || bonus.posy < b.posy)) cible = bonus.posx + 10;
  int32_t milieu = r.posx + 16;
  int32_t veut = cible < milieu - 4 ? DIR_GAUCHE : cible > milieu + 4 ? DIR_DROITE : 0;
  if (veut == tenue) return;
  if (tenue == DIR_GAUCHE) FlecheGaucheRelachee(DHHFEN);
  if (tenue == DIR_DROITE) FlecheDroiteRelachee(DHHFEN);
  if (veut == DIR_GAUCHE) FlecheGauchePressee(DHHFEN);
  if (veut == DIR_DROITE) FlecheDroitePressee(DHHFEN);
  tenue = veut;
}

void EcritSprite(std::ostream &o, const char *nom, const SOWSPRITE &s) {
  o << nom << ": id " << s.id << " etat " << s.etat << " pos " << s.posx << "," << s.posy << " avant " << s.x1
    << "," << s.y1 << " pas " << s.pasx << "," << s.pasy << " attendref " << s.attendref << " attend "
    << s.attend << " it " << s.it << " ibmp " << s.ibmp << "\n";
}

void EcritEtat(std::ostream &o, int passe) {
  const SSPRMOTSEG &m = SprMotSeg;
  o << "== passe " << passe << "\n";
  o << "phase " << m.phase << " score " << m.score << " vies " << m.nbvie << " niveau " << m.itableau + 1
    << " briques " << NBBRIQUE << " compteur " << COMPTEUR << " comptbouler " << COMPTBOULER << " bonus_type "
    << BONUS_TYPE << " direction " << m.direction << "\n";
  o << "meilleurs";
  for (int i = 0; i < 3; i++) o << " " << m.bstscr[i] << "/" << m.bstlvl[i];
  o << "\n";
  EcritSprite(o, "raquette", SpriteTab[SPR_RAQUETTE]);
  EcritSprite(o, "boule", SpriteTab[SPR_BOULE]);
  EcritSprite(o, "bonus", SpriteTab[SPR_BONUS]);
  EcritSprite(o, "missile", SpriteTab[SPR_MISSILE]);
  for (int r = 0; r < 24; r++) o << "  " << std::string(mbvdecors + 19 * r, 19) << "\n";
}

// What the log follows from pass to pass.
struct Suivi {
  int32_t phase, vies, bonus, bonus_id, missile, boule_id, attendref;
  bool operator!=(const Suivi &o) const {
    return phase != o.phase || vies != o.vies || bonus != o.bonus || bonus_id != o.bonus_id ||
           missile != o.missile || boule_id != o.boule_id || attendref != o.attendref;
  }
};

Suivi Releve() {
  return {SprMotSeg.phase,
          SprMotSeg.nbvie,
          SpriteTab[SPR_BONUS].etat & 1,
          SpriteTab[SPR_BONUS].id,
          SpriteTab[SPR_MISSILE].etat & 1,
          SpriteTab[SPR_BOULE].id,
          SpriteTab[SPR_BOULE].attendref};
}

void EcritSuivi(std::ostream &o, int passe, const Suivi &s) {
  o << "passe " << passe << ": phase " << s.phase << " score " << SprMotSeg.score << " vies " << s.vies
    << " niveau " << SprMotSeg.itableau + 1 << " briques " << NBBRIQUE;
  if (s.bonus) o << " capsule " << s.bonus_id;
  if (s.missile) o << " missile";
  o << " boule " << s.boule_id << "/" << s.attendref << "\n";
}

// The sounds by number, as the log names them.
const char *const NomsSons[] = {
    "service",         "mur",
    "raquette",        "brique1",
    "brique2",         "brique3",
    "brique4",         "brique5",
    "brique6",         "brique7",
    "felure",          "murX",
    "capsule-vie",     "capsule-points",
    "capsule-frein",   "capsule-bombe",
    "capsule-missile", "capsule-superboule",
    "missile",         "vie-perdue",
    "niveau-fini",     "fin-de-partie",
};
static_assert(sizeof NomsSons / sizeof NomsSons[0] == NB_SONS_JEU);

// "passe N: sons a b ..." for the sounds asked for since the last call.
void EcritSons(std::ostream &o, int passe) {
  uint32_t bits = Sow_DemandesLues();
  if (bits == 0) return;
  o << "passe " << passe << ": sons";
  for (int n = 0; n < 32; n++)
    if (bits >> n & 1) o << " " << (n < NB_SONS_JEU ? std::string(NomsSons[n]) : std::to_string(n));
  o << "\n";
}

// Waits of the current pass, for "attente K nouveau".
int attentes_passe = 0;
int attente_nouveau = 0;
void RappelAttente(long) {
  if (++attentes_passe == attente_nouveau) NouveauJeu(DHHFEN);
}

// The level file's identity, for the game's record.
void DonneIdentite() {
  uint32_t taille = 0, somme = 0;
  ASSERT_EQ(KbIdentiteDec("NIVEAUX.DEC", &taille, &somme), 0);
  SprJournalNiveaux(taille, somme);
}

// Plays a script and gives the log and the states it asked for. With
// journal, also the game's record, closed at the last pass.
std::string Joue(const Script &sc, std::string *journal = nullptr) {
  MondeDebut(sc.niveaux);
  RejeuEtatsEnregistre();  // once, the start state as the game's table sets it
  for (int i = 0; i < 3; i++) {
    SprMotSeg.bstscr[i] = sc.meilleurs[2 * i];
    SprMotSeg.bstlvl[i] = sc.meilleurs[2 * i + 1];
  }
  SprMotSeg.idelai = sc.vitesse;
  std::ostringstream o;
  bool pilote = false;
  int32_t tenue = 0;
  Suivi avant = Releve();
  avant.phase = -1;
  DowAttentesRappel(RappelAttente);
  Sow_DemandesLues();
  SprTacheInit();
  for (int passe = 1; passe <= sc.passes; passe++) {
    attentes_passe = 0;
    attente_nouveau = 0;
    for (const Action &a : sc.actions) {
      if (a.passe != passe) continue;
      if (a.quoi == "gauche") FlecheGauchePressee(DHHFEN);
      else if (a.quoi == "droite") FlecheDroitePressee(DHHFEN);
      else if (a.quoi == "lache") FlecheGaucheRelachee(DHHFEN);
      else if (a.quoi == "p") PausePressee(DHHFEN);
      else if (a.quoi == "nouveau") NouveauJeu(DHHFEN);
      else if (a.quoi == "pilote") pilote = true;
      else if (a.quoi == "manuel") pilote = false;
      else if (a.quoi == "pose") {
        int32_t *c = Champ(SpriteTab[std::stoi(a.args.at(0))], a.args.at(1));
        if (!c) throw std::runtime_error("unknown field " + a.args.at(1));
        *c = std::stoi(a.args.at(2));
      } else if (a.quoi == "grille") {
        std::string t = a.args.at(1);
        t.resize(19, '.');
        std::memcpy(mbvdecors + 19 * std::stoi(a.args.at(0)), t.data(), 19);
      } else if (a.quoi == "capsule") {
        BonusAjout(SpriteTab[SPR_RAQUETTE].posx + 6, 200, a.args.at(0).at(0));
      } else if (a.quoi == "attente") {
        attente_nouveau = std::stoi(a.args.at(0));
      } else if (a.quoi == "etat") {
        continue;
      } else {
        throw std::runtime_error("unknown action " + a.quoi);
      }
    }
    if (pilote) Pilote(tenue);
    SprPasse();
    Suivi maintenant = Releve();
    if (maintenant != avant) EcritSuivi(o, passe, maintenant);
    if (sc.sons) EcritSons(o, passe);
    avant = maintenant;
    for (const Action &a : sc.actions)
      if (a.passe == passe && a.quoi == "etat") EcritEtat(o, passe);
  }
  EcritEtat(o, sc.passes);
  DowAttentesRappel(nullptr);
  if (journal) {
    DonneIdentite();
    SprJournalClot();
    *journal = SprJournalTexte();
  }
  MondeFin();
  return o.str();
}

// The end state a record must give again, from the log's last state: the
// held direction is left out (a key the engine never read is no part of
// the game), and so are the best scores (a replay enters none).
std::string EtatRejouable(const std::string &log) {
  std::istringstream in(log.substr(log.rfind("== passe")));
  std::ostringstream o;
  std::string ligne;
  while (std::getline(in, ligne)) {
    if (ligne.rfind("meilleurs", 0) == 0) continue;
    size_t d = ligne.find(" direction ");
    if (ligne.rfind("phase ", 0) == 0 && d != std::string::npos) ligne.resize(d);
    o << ligne << "\n";
  }
  return o.str();
}

// Plays a record headless in a fresh world holding the script's levels and
// gives the end state as the log writes it.
std::string Rejoue(const Script &sc, const std::string &journal, std::string *faute) {
  MondeDebut(sc.niveaux);
  RejeuJeuDonne(&JeuTuilerondo);  // as the viewer and --verify hand it over
  DonneIdentite();
  std::ostringstream o;
  *faute = SprJournalCharge(journal);
  if (faute->empty()) {
    SJOURNALRESULTAT r{};
    if (!RejeuVerifie(&r, faute) && faute->empty()) *faute = "the stated result differs";
  }
  EcritEtat(o, sc.passes);
  MondeFin();
  return o.str();
}

// A readable line diff: the first lines where the two texts part.
std::string Difference(const std::string &attendu, const std::string &obtenu) {
  std::istringstream a(attendu), b(obtenu);
  std::string la, lb;
  std::ostringstream o;
  int n = 0, montrees = 0;
  for (;;) {
    bool fa = static_cast<bool>(std::getline(a, la));
    bool fb = static_cast<bool>(std::getline(b, lb));
    if (!fa && !fb) break;
    n++;
    if (fa && fb && la == lb) continue;
    o << "line " << n << ":\n  - " << (fa ? la : "<end>") << "\n  + " << (fb ? lb : "<end>") << "\n";
    if (++montrees == 12) break;
  }
  return o.str();
}

// A row of cases.txt: the case's name, and whether its script changes the
// game beyond the keys ("edits"), which the game's own record cannot hold.
struct Cas {
  std::string nom;
  bool edite = false;
};

// The case's name in the test's own output, in place of its bytes.
void PrintTo(const Cas &c, std::ostream *os) { *os << c.nom; }

// The rows of cases.txt; only the key-only ones when touchesSeules.
std::vector<Cas> LitCas(bool touchesSeules) {
  std::vector<Cas> cas;
  std::istringstream in(Lit(std::string(TUILERONDO_REPLAY_DIR) + "/cases.txt"));
  std::string ligne;
  while (std::getline(in, ligne)) {
    size_t diese = ligne.find('#');
    if (diese != std::string::npos) ligne.resize(diese);
    std::istringstream mots(ligne);
    Cas c;
    std::string marque;
    if (!(mots >> c.nom)) continue;
    c.edite = (mots >> marque) && marque == "edits";
    if (!touchesSeules || !c.edite) cas.push_back(c);
  }
  return cas;
}

// Whether the script changes the game beyond the keys: a sprite set, a cell
// of the grid written, or a capsule released.
bool ChangeLeJeu(const Script &sc) {
  for (const Action &a : sc.actions)
    if (a.quoi == "pose" || a.quoi == "grille" || a.quoi == "capsule") return true;
  return false;
}

class Rejeu : public ::testing::TestWithParam<Cas> {};

TEST_P(Rejeu, EndStateMatchesTheExpectedText) {
  const std::string dir = TUILERONDO_REPLAY_DIR;
  const std::string nom = GetParam().nom;
  const Script sc = LitScript(dir + "/cases/" + nom + ".rep");
  // The mark in cases.txt is what keeps a case out of the key-only suite.
  EXPECT_EQ(GetParam().edite, ChangeLeJeu(sc)) << "cases.txt marks " << nom << " wrongly: \"edits\" "
                                               << "is for a script that changes the game beyond the keys";
  std::string obtenu = Joue(sc);
  std::string chemin = dir + "/expected/" + nom + ".txt";
  const char *maj = std::getenv("TUILERONDO_REPLAY_UPDATE");
  if (maj && *maj == '1') {
    std::ofstream(chemin, std::ios::binary) << obtenu;
    GTEST_SKIP() << "wrote " << chemin;
  }
  std::string attendu = Lit(chemin);
  ASSERT_FALSE(attendu.empty()) << "no expected file " << chemin;
  EXPECT_TRUE(attendu == obtenu) << nom << " differs from " << chemin << "\n" << Difference(attendu, obtenu);
}

// What one pass of a logged replay left: the phase, the capsule's picture
// (0 when none falls), the missile, and the sounds asked for in that pass.
struct Passe {
  int32_t phase = 0, capsule = 0;
  bool missile = false;
  std::vector<std::string> sons;
};

// The log of a replay made with "sons", pass by pass (index 0: the start).
std::vector<Passe> LitPasses(const std::string &journal, int passes) {
  std::vector<Passe> r(passes + 1);
  std::istringstream in(journal);
  std::string ligne;
  int derniere = 0;
  while (std::getline(in, ligne)) {
    int n = 0;
    char reste[400] = {};
    if (std::sscanf(ligne.c_str(), "passe %d: %399[^\n]", &n, reste) != 2 || n > passes) continue;
    for (int i = derniere + 1; i <= n; i++) {  // what did not change carries on
      r[i].phase = r[i - 1].phase;
      r[i].capsule = r[i - 1].capsule;
      r[i].missile = r[i - 1].missile;
    }
    derniere = std::max(derniere, n);
    std::istringstream mots(reste);
    std::string mot;
    mots >> mot;
    if (mot == "sons") {
      while (mots >> mot) r[n].sons.push_back(mot);
      continue;
    }
    r[n].capsule = 0;
    r[n].missile = false;
    for (std::string prec = mot; mots >> mot; prec = mot) {
      if (prec == "phase") r[n].phase = std::stoi(mot);
      if (prec == "capsule") r[n].capsule = std::stoi(mot);
      if (mot == "missile") r[n].missile = true;
    }
  }
  for (int i = derniere + 1; i <= passes; i++) {
    r[i] = r[i - 1];
    r[i].sons.clear();
  }
  return r;
}

bool Demande(const Passe &p, const std::string &son) {
  return std::find(p.sons.begin(), p.sons.end(), son) != p.sons.end();
}

// The sounds of a whole game, checked against what each pass did: each one
// is asked for in exactly the passes where its rule acted, none in a pass
// that the pause or the serve wait held still, and every sound at least once.
TEST(SonsDUnePartie, EachRuleAsksForItsSoundInThePassItActs) {
  Script sc = LitScript(std::string(TUILERONDO_REPLAY_DIR) + "/cases/sons.rep");
  ASSERT_TRUE(sc.sons);
  std::vector<Passe> passes = LitPasses(Joue(sc), sc.passes);
  // Capsule pictures by kind, in the order of the capsule sounds.
  const int32_t capsules[] = {81, 84, 87, 90, 93, 102};
  const char *const noms_capsules[] = {"capsule-vie",   "capsule-points",  "capsule-frein",
                                       "capsule-bombe", "capsule-missile", "capsule-superboule"};
  const char lettres[] = "VPSBMR";
  std::vector<int32_t> lachee(passes.size(), 0);  // a capsule the script releases before pass i
  for (const Action &a : sc.actions)
    if (a.quoi == "capsule")
      lachee.at(a.passe) = capsules[std::strchr(lettres, a.args.at(0).at(0)) - lettres];
  std::map<std::string, int> fois;
  int immobiles = 0, fins = 0;
  for (size_t i = 1; i < passes.size(); i++) {
    Passe avant = passes[i - 1];
    const Passe &p = passes[i];
    if (lachee[i]) avant.capsule = lachee[i];
    for (const std::string &s : p.sons) fois[s]++;
    SCOPED_TRACE("pass " + std::to_string(i) + ", phase " + std::to_string(avant.phase) + " to " +
                 std::to_string(p.phase));
    if (avant.phase == PHASE_EN_PAUSE && p.phase == PHASE_EN_PAUSE) {
      immobiles++;
      EXPECT_TRUE(p.sons.empty()) << "a sound while nothing moves";
    }
    EXPECT_EQ(Demande(p, "service"), avant.phase == PHASE_EN_ATTENTE);
    EXPECT_EQ(Demande(p, "vie-perdue"), avant.phase == PHASE_PERTE_DE_VIE);
    EXPECT_EQ(Demande(p, "niveau-fini"), avant.phase == PHASE_FIN_DE_TABLEAU);
    if (Demande(p, "fin-de-partie")) {
      fins++;
      EXPECT_EQ(avant.phase, PHASE_FIN_DE_PARTIE);
    }
    for (int k = 0; k < 6; k++)
      EXPECT_EQ(Demande(p, noms_capsules[k]),
                avant.capsule == capsules[k] && p.capsule == 0 && avant.phase == PHASE_JEU)
          << noms_capsules[k];
    EXPECT_EQ(Demande(p, "missile"), !avant.missile && p.missile);
    for (const char *jeu : {"mur", "murX", "raquette", "felure", "brique1", "brique6", "brique7"})
      if (Demande(p, jeu)) {
        EXPECT_TRUE(avant.phase == PHASE_JEU || p.phase == PHASE_JEU) << jeu;  // a serve starts play
      }
  }
  EXPECT_EQ(fins, 1) << "game over sounds once";
  EXPECT_GT(immobiles, 50) << "the game holds still for a while (the P pause)";
  // The level holds '1' and '7' bricks only: the sound of each value is
  // checked cell by cell with the ball's own tests.
  for (const char *nom : NomsSons)
    if (std::strncmp(nom, "brique", 6) != 0) {
      EXPECT_GT(fois[nom], 0) << nom << " never asked for";
    }
  EXPECT_EQ(fois["brique1"], 1);
  EXPECT_EQ(fois["felure"], 1);   // the '7' cracked ...
  EXPECT_EQ(fois["brique6"], 1);  // ... then broken: the level holds no '6' of its own
}

// The game's own record of each case that the keys alone play, played back
// headless, ends in the same state as the case.
class RejeuDesTouches : public ::testing::TestWithParam<Cas> {};

TEST_P(RejeuDesTouches, ItsRecordPlaysBackToTheSameEndState) {
  const std::string dir = TUILERONDO_REPLAY_DIR;
  Script sc = LitScript(dir + "/cases/" + GetParam().nom + ".rep");
  ASSERT_FALSE(ChangeLeJeu(sc))
      << "the script changes the game beyond the keys: mark it \"edits\" in cases.txt";
  std::string journal;
  std::string vu = Joue(sc, &journal);
  std::string faute;
  std::string rejoue = Rejoue(sc, journal, &faute);
  EXPECT_EQ(faute, "") << journal;
  EXPECT_EQ(EtatRejouable(vu), EtatRejouable(rejoue)) << journal;
}

INSTANTIATE_TEST_SUITE_P(Cas, Rejeu, ::testing::ValuesIn(LitCas(false)),
                         [](const auto &info) { return info.param.nom; });
INSTANTIATE_TEST_SUITE_P(Cas, RejeuDesTouches, ::testing::ValuesIn(LitCas(true)),
                         [](const auto &info) { return info.param.nom; });

}  // namespace
