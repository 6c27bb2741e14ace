// The game's record: a whole game played to its end by keys, saved as the
// program saves it, checked again headless; records that must be refused;
// the folder the replays are kept in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/bstenreg.h"
#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "layer/dow.h"
#include "layer/fowrejeu.h"
#include "mainwin/tuirejeu.h"
#include "mainwin/tuiverif.h"
#include "mainwin/tuiwin.h"
#include "playfield/cblitdec.h"
#include "support/monde.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kNiveaux = {"\n\n\n.....555555555.....\n"};

std::string Lit(const std::string &chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Whether nom is a replay's name for that score: YYYYMMDD-HHMMSS-score-S,
// then "-K" when another game ended in the same second, then ".replay".
bool NomDeRejeu(const std::string &nom, int32_t score, bool second = false) {
  auto chiffres = [&](size_t de, size_t n) {
    return nom.size() >= de + n &&
           std::all_of(nom.begin() + de, nom.begin() + de + n, [](char c) { return c >= '0' && c <= '9'; });
  };
  std::string suite = "-score-" + std::to_string(score) + (second ? "-2" : "") + ".replay";
  return chiffres(0, 8) && nom[8] == '-' && chiffres(9, 6) && nom.substr(15) == suite;
}

void DonneIdentite() {
  uint32_t taille = 0, somme = 0;
  ASSERT_EQ(KbIdentiteDec("NIVEAUX.DEC", &taille, &somme), 0);
  SprJournalNiveaux(taille, somme, fd ? fd->ntableau : 0, "NIVEAUX.DEC");
}

// A whole game by keys: each serve with the right arrow, then the paddle is
// run to the left wall and back at times, a pause and its end after the
// first serve, until the last life goes. Gives the pass of the game over.
int JoueUnePartie() {
  SprTacheInit();
  int serves = 0;
  for (int n = 1; n < 40000; n++) {
    int32_t phase = SprMotSeg.phase;
    if (phase == PHASE_EN_PAUSE && SprMotSeg.direction == 0) {
      FlecheDroitePressee(DHHFEN);  // serve
      serves++;
    } else if (phase == PHASE_JEU) {
      if (n % 40 == 0) FlecheGauchePressee(DHHFEN);
      if (n % 40 == 25) FlecheGaucheRelachee(DHHFEN);
      if (serves == 1 && n % 97 == 0) PausePressee(DHHFEN);
    } else if (phase == PHASE_EN_PAUSE) {
      FlecheDroiteRelachee(DHHFEN);
    }
    SprDelai();
    SprPasse();
    if (SprMotSeg.phase == PHASE_FIN_DE_PARTIE) {
      SprDelai();
      SprPasse();           // the pass that enters the best scores and freezes the record
      PartieFinie(DHHFEN);  // what the window does with the message it then posts
      return n;
    }
  }
  return -1;
}

class Journal : public ::testing::Test {
 protected:
  void SetUp() override {
    racine = DossierTemporaire() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(racine);
    // The game over's writes land in the test's own folders, never in the
    // user's settings (whose table the write would merge in).
    setenv("XDG_DATA_HOME", (racine + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (racine + "/config").c_str(), 1);
    MondeDebut(kNiveaux);
    RejeuEtatsEnregistre();  // the start state as the game's table sets it
    DonneIdentite();
  }
  void TearDown() override { MondeFin(); }

  // The saved replays, by name.
  std::vector<std::string> Sauves() {
    std::vector<std::string> v;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(racine + "/data/tuilerondo/replays", ec))
      v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  // Checks text in a fresh world; "" and the result, or what was refused.
  std::string Verifie(const std::string &texte, SJOURNALRESULTAT *r, bool *ok,
                      const std::vector<std::string> &niveaux = kNiveaux) {
    MondeFin();
    MondeDebut(niveaux);
    RejeuJeuDonne(&JeuTuilerondo);  // as the viewer and --verify hand it over
    DonneIdentite();
    std::string faute = SprJournalCharge(texte);
    if (!faute.empty()) return faute;
    std::string ecart;
    *ok = RejeuVerifie(r, &ecart);
    return ecart;
  }
  std::string racine;
};

TEST_F(Journal, AGamePlayedToItsEndIsSavedAndChecksAgainToItsResult) {
  ASSERT_GT(JoueUnePartie(), 0) << "the game did not end";
  const int32_t score = SprMotSeg.score, niveau = SprMotSeg.itableau + 1;
  std::vector<std::string> sauves = Sauves();
  ASSERT_EQ(sauves.size(), 1u);
  EXPECT_TRUE(NomDeRejeu(sauves[0], score)) << sauves[0];
  std::string texte = Lit(racine + "/data/tuilerondo/replays/" + sauves[0]);
  // One line per change, the result stated in the header.
  EXPECT_NE(texte.find("\nresult score " + std::to_string(score) + " level " + std::to_string(niveau) +
                       " lives 0 passes "),
            std::string::npos)
      << texte;
  EXPECT_NE(texte.find(" phase 5\n"), std::string::npos) << "the pause is not in the record\n" << texte;
  EXPECT_NE(texte.find(" direction 4\n"), std::string::npos) << texte;
  SJOURNALRESULTAT r{};
  bool ok = false;
  EXPECT_EQ(Verifie(texte, &r, &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(r.score, score);
  EXPECT_EQ(r.niveau, niveau);
  EXPECT_EQ(r.vies, 0);
  // A replay enters no best score, and saves nothing.
  EXPECT_EQ(SprMotSeg.bstscr[0], 0);
  EXPECT_EQ(Sauves().size(), 1u);
  // The same file with the line ends of another system checks the same.
  std::string crlf;
  for (char c : texte) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ok = false;
  EXPECT_EQ(Verifie(crlf, &r, &ok), "");
  EXPECT_TRUE(ok);
}

// Each change line moved one pass later: the game no longer comes to its
// stated result. (A change that the game reads on the same pass anyway,
// such as a key let go in the serve pause, is no edit of the game.)
TEST_F(Journal, AKeyMovedByOnePassFailsTheCheck) {
  ASSERT_GT(JoueUnePartie(), 0);
  std::string texte = SprJournalTexte();
  std::istringstream in(texte);
  std::vector<std::string> lignes;
  for (std::string l; std::getline(in, l);) lignes.push_back(l);
  size_t debut = std::find(lignes.begin(), lignes.end(), "changes") - lignes.begin();
  int serves = 0, echecs = 0;
  for (size_t i = debut + 1; i < lignes.size() && lignes[i] != "end"; i++) {
    std::istringstream mots(lignes[i]);
    int passe;
    std::string quoi, reste;
    mots >> passe >> quoi;
    std::getline(mots, reste);
    if (quoi != "phase" || reste != " 9") continue;  // the serves and the end of the pause
    std::vector<std::string> edite = lignes;
    edite[i] = std::to_string(passe + 1) + " " + quoi + reste;
    std::string t;
    for (const std::string &l : edite) t += l + "\n";
    SJOURNALRESULTAT r{};
    bool ok = true;
    std::string faute = Verifie(t, &r, &ok);
    serves++;
    if (!ok) echecs++;
    EXPECT_FALSE(ok) << "moved: " << lignes[i] << " -> " << edite[i] << " " << faute;
  }
  EXPECT_GE(serves, 3);
  EXPECT_EQ(echecs, serves);
}

struct Refus {
  const char *nom;
  const char *avant, *apres;  // text replaced in a good record ("" avant: the whole text)
  const char *message;        // part of the refusal
};

// The case's name in the test's own output, in place of its bytes.
void PrintTo(const Refus &c, std::ostream *os) { *os << c.nom; }

const Refus RefusTab[] = {
    {"empty", "", "", "not a Tuilerondo replay"},
    {"notareplay", "", "hello\n", "not a Tuilerondo replay"},
    {"format", "tuilerondo-replay 2", "tuilerondo-replay 3", "format 3"},
    {"format0", "tuilerondo-replay 2", "tuilerondo-replay 0", "format 0"},
    {"rules", "rules 1", "rules 2", "recorded with rules 2 (version 1.0 of the game); this is version 1.0"},
    {"levelsize", "levels size ", "levels size 9", "another level file (size 9"},
    {"levelsum", " checksum ", " checksum ", "another level file"},  // one digit changed below
    {"toolong", "recordable yes", "recordable no: the game was too long, the record stops at pass 77",
     "too long to be recorded (the game was too long, the record stops at pass 77)"},
    {"cut", "end\n", "", "cut short"},
    {"field", "changes\n", "changes\n3 colour 2\n", "\"colour\" is not a field"},
    {"value", "changes\n", "changes\n3 direction 3\n", "3 is not a value of direction"},
    {"order", "changes\n", "changes\n9 direction 4\n8 direction 0\n", "out of order"},
    {"pass", "changes\n", "changes\n-1 direction 4\n", "outside the game"},
    {"start", "start speed", "start nothing 1\nstart speed", "\"nothing\" is not part"},
    {"header", "result score", "resultat score", "\"resultat\" is not part of a replay"},
    // What a hand edit of a shared file may hold.
    {"colonlast", "recordable yes", "recordable no:", "this game was too long to be recorded"},
    {"nocolon", "recordable yes", "recordable no", "this game was too long to be recorded"},
    {"recordable", "recordable yes", "recordable nope", "recordable is yes or no"},
    {"comments", "", "# a replay\n# of nothing\n", "not a Tuilerondo replay (it holds only comments)"},
    {"passes", " passes ", " passes 2147483647 ", "a recorded game lasts at most 4194304 passes"},
    {"passesbig", " passes ", " passes 99999999999 ", "the result is: result score"},
    {"passbig", "changes\n", "changes\n99999999999 direction 4\n",
     "a change must start with its pass number"},
    {"waitbig", "changes\n", "changes\n3 direction 4 wait 70000\n", "only \"wait N\" and \"read N\""},
    {"twice", "recordable yes", "recordable yes\nrecordable yes", "a second \"recordable\" line"},
    {"norules", "rules 1\n", "", "its header is incomplete (no \"rules\" line)"},
    {"fixed", "start speed", "start paddle.idbmpref 0\nstart speed",
     "paddle.idbmpref is set again by every new game"},
    {"range", "start speed", "start paddle_step_count 5\nstart speed",
     "5 is not a value a game starts with for paddle_step_count (0 to 4)"},
    {"zero", "start speed", "start ball.pasx 0\nstart speed",
     "0 is not a value a game starts with for ball.pasx"},
};

class JournalRefuse : public Journal, public ::testing::WithParamInterface<Refus> {};

TEST_P(JournalRefuse, IsRefusedWithAMessageNamingWhatDiffers) {
  ASSERT_GT(JoueUnePartie(), 0);
  std::string texte = SprJournalTexte();
  const Refus &c = GetParam();
  if (!*c.avant) {
    texte = c.apres;
  } else {
    size_t i = texte.find(c.avant);
    ASSERT_NE(i, std::string::npos) << c.avant;
    texte.replace(i, std::strlen(c.avant), c.apres);
    if (std::string(c.nom) == "levelsum") {
      char &chiffre = texte[i + std::strlen(c.apres)];
      chiffre = chiffre == '0' ? '1' : '0';
    }
  }
  SJOURNALRESULTAT r{};
  bool ok = true;
  std::string faute = Verifie(texte, &r, &ok);
  EXPECT_NE(faute.find(c.message), std::string::npos) << faute;
}

INSTANTIATE_TEST_SUITE_P(Cas, JournalRefuse, ::testing::ValuesIn(RefusTab),
                         [](const auto &info) { return std::string(info.param.nom); });

TEST_F(Journal, ARecordMadeOnAnotherLevelFileIsRefusedNamingTheFileHere) {
  ASSERT_GT(JoueUnePartie(), 0);
  std::string texte = SprJournalTexte();
  SJOURNALRESULTAT r{};
  bool ok = true;
  std::string faute = Verifie(texte, &r, &ok, {"\n\n\n.....555555555.....\n", "1\n"});
  EXPECT_NE(faute.find("recorded against another level file"), std::string::npos) << faute;
  EXPECT_NE(faute.find("the level file here, NIVEAUX.DEC, has size"), std::string::npos) << faute;
}

// What the file says is quoted cut short: a version or a reason of 10 MB
// makes a message of a line, whatever the refusal.
TEST_F(Journal, TextQuotedFromTheFileIsCutShortInTheMessage) {
  ASSERT_GT(JoueUnePartie(), 0);
  const std::string long_(10 << 20, 'x');
  const std::string bon = SprJournalTexte();
  struct Cas {
    const char *avant, *apres;
  };
  const Cas cas[] = {
      {"rules 1", "rules 7"}, {"recordable yes", "recordable no: "}, {"result score", "resultat"}};
  for (const Cas &c : cas) {
    std::string texte = bon;
    texte.replace(texte.find("version "), std::strlen("version "), "version " + long_ + " ");
    texte.replace(texte.find(c.avant), std::strlen(c.avant), std::string(c.apres) + long_);
    SJOURNALRESULTAT r{};
    bool ok = true;
    std::string faute = Verifie(texte, &r, &ok);
    EXPECT_FALSE(faute.empty()) << c.apres;
    EXPECT_LT(faute.size(), 400u) << faute.substr(0, 400);
  }
}

// A file that is not a plain file (a FIFO here) is refused at once: no
// open or read waits for a writer that never comes.
TEST_F(Journal, AFifoOrAFolderGivenAsAReplayIsRefusedWithoutWaiting) {
  std::string fifo = racine + "/tube.replay";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string &chemin : {fifo, racine}) {
    std::string faute = RejeuCharge(chemin.c_str());
    EXPECT_EQ(faute, "it is not a replay file (not a plain file, or larger than 16 MiB)") << chemin;
  }
  EXPECT_EQ(RejeuCharge((racine + "/absent.replay").c_str()),
            "it cannot be opened: No such file or directory");
}

// A game with more changes than the buffer holds: play goes on, the record
// stops, and its header says so; such a record is never played back.
TEST_F(Journal, AGameTooLongForTheBufferSaysSoAndIsRefused) {
  SprTacheInit();
  for (int n = 0; n < 10; n++) SprPasse();  // up to the serve pause
  ASSERT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
  for (int n = 0; n < JRN_NBEVT + 10; n++) {
    SprMotSeg.idelai = n % 2;  // the Options dialog, again and again
    SprDelai();
    SprPasse();
  }
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
  SprJournalClot();
  std::string texte = SprJournalTexte();
  EXPECT_NE(texte.find("\nrecordable no: the game was too long, the record stops at pass "),
            std::string::npos)
      << texte.substr(0, 400);
  EXPECT_NE(SprJournalCharge(texte).find("too long to be recorded"), std::string::npos);
}

// Every registered start field with the values at and around its range and
// the ends of 32 bits: each is refused naming its line, or plays (under the
// sanitizer builds, without a report). A field every new game sets again
// takes only its start value; a kept one exactly its range.
TEST_F(Journal, EachStartFieldAtItsBoundsIsRefusedWithItsLineOrPlays) {
  SprTacheInit();
  for (int n = 0; n < 300; n++) {  // a short game: two serves and a move
    if (n == 20 || n == 200) FlecheDroitePressee(DHHFEN);
    if (n == 60) FlecheDroiteRelachee(DHHFEN);
    if (n == 90) FlecheGauchePressee(DHHFEN);
    SprDelai();
    SprPasse();
  }
  SprJournalClot();
  const std::string bon = SprJournalTexte();
  const size_t ici = bon.find("start speed");
  ASSERT_NE(ici, std::string::npos);
  const int ligne = static_cast<int>(std::count(bon.begin(), bon.begin() + static_cast<long>(ici), '\n')) + 1;
  const SJOURNALETATS etats = SprJournalEtats();
  ASSERT_EQ(etats.nb, 96);
  int joues = 0;
  for (int32_t i = 0; i < etats.nb; i++) {
    const SJOURNALETAT e = etats.etat[i];
    const std::string nom = e.nom;
    const int64_t valeurs[] = {INT32_MIN, int64_t{e.min} - 1, e.min,    0, -1, 1, e.depart,
                               e.max,     int64_t{e.max} + 1, INT32_MAX};
    for (int64_t v64 : valeurs) {
      if (v64 < INT32_MIN || v64 > INT32_MAX) continue;
      const int32_t v = static_cast<int32_t>(v64);
      SCOPED_TRACE(nom + " " + std::to_string(v));
      std::string texte = bon;
      texte.insert(ici, "start " + nom + " " + std::to_string(v) + "\n");
      MondeFin();
      MondeDebut(kNiveaux);
      DonneIdentite();
      std::string faute = SprJournalCharge(texte);
      const bool permis = v >= e.min && v <= e.max && !(v == 0 && e.sauf_zero);
      if (!permis) {
        EXPECT_EQ(faute.rfind("damaged replay: line " + std::to_string(ligne) + ": ", 0), 0u) << faute;
        continue;
      }
      ASSERT_EQ(faute, "");
      SJOURNALRESULTAT r{};
      std::string ecart;
      RejeuVerifie(&r, &ecart);  // whatever the result, it plays inside the tables
      EXPECT_GE(r.passes, 0);
      joues++;
    }
  }
  EXPECT_GT(joues, 96);  // each field's start value at least, and the kept ones' ranges
}

// A new game chosen during play starts from what the game before left (the
// ball's step, the paddle's count, ...): its record, which gives only the
// values a game keeps, still checks to its result, whatever the first game
// did.
TEST_F(Journal, ASecondGameStartedDuringPlayChecksToItsResult) {
  for (uint32_t graine = 1; graine <= 12; graine++) {
    SCOPED_TRACE(graine);
    MondeFin();
    MondeDebut(kNiveaux);
    DonneIdentite();
    SprTacheInit();
    uint32_t x = graine;
    auto hasard = [&x] { return (x = x * 1103515245u + 12345u) >> 16; };
    const int nouveau = 300 + static_cast<int>(hasard() % 3000);
    bool second = false;
    for (int n = 1; n < 30000 && !(second && SprMotSeg.phase == PHASE_FIN_DE_PARTIE); n++) {
      if (n == nouveau) second = (NouveauJeu(DHHFEN), true);
      if (SprMotSeg.phase == PHASE_EN_PAUSE && SprMotSeg.direction == 0) FlecheDroitePressee(DHHFEN);
      else if (hasard() % 12 == 0) {
        switch (hasard() % 4) {
          case 0: FlecheGauchePressee(DHHFEN); break;
          case 1: FlecheDroitePressee(DHHFEN); break;
          case 2: FlecheGaucheRelachee(DHHFEN); break;
          default: FlecheDroiteRelachee(DHHFEN); break;
        }
      }
      SprDelai();
      SprPasse();
    }
    ASSERT_TRUE(second);
    SprJournalClot();
    const std::string texte = SprJournalTexte();
    SJOURNALRESULTAT r{};
    bool ok = false;
    EXPECT_EQ(Verifie(texte, &r, &ok), "");
    EXPECT_TRUE(ok) << texte.substr(0, 600);
  }
}

// Replays written by earlier versions of the game that play the same rules:
// one of format 1 (before the rules were numbered) and one of format 2 with
// an older version number. Both check to their result, and a version that
// plays other rules is refused.
TEST_F(Journal, ReplaysOfOlderVersionsWithTheSameRulesCheck) {
  const std::string dossier = std::string(TUILERONDO_REPLAY_DIR) + "/anciens/";
  for (const char *nom : {"v0.9-format1.replay", "v0.9.3-rules1.replay"}) {
    SCOPED_TRACE(nom);
    const std::string texte = Lit(dossier + nom);
    ASSERT_FALSE(texte.empty());
    EXPECT_EQ(texte.find("version 1.0\n"), std::string::npos) << "not an older version";
    SJOURNALRESULTAT r{};
    bool ok = false;
    EXPECT_EQ(Verifie(texte, &r, &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_GT(r.score, 0);
    EXPECT_EQ(r.vies, 0);  // played to its game over
  }
}

// --start-level: a new game starts at the level asked for, its replay says
// so and plays back from there, and it enters no best score; a level past
// the file's last is refused naming the file's count.
TEST_F(Journal, AGameStartedAtAnotherLevelIsMarkedAndEntersNoBestScore) {
  const std::vector<std::string> deux = {"\n\n\n.....555555555.....\n",
                                         "\n\n\n.....555555555.....\n\n\n...X\n"};
  MondeFin();
  MondeDebut(deux);
  DonneIdentite();
  SprJeu(&JeuTuilerondo);  // the game's own table, with its best-score entry
  // The table as stored (earlier tests of this program stored games of
  // their own): the game over's write merges it into memory again.
  BestEcrit();
  int32_t avant[3], niveaux_avant[3];
  for (int i = 0; i < 3; i++) avant[i] = SprMotSeg.bstscr[i], niveaux_avant[i] = SprMotSeg.bstlvl[i];
  EXPECT_NE(RejeuNiveauDepart(3).find("holds 2 levels"), std::string::npos);
  EXPECT_NE(RejeuNiveauDepart(-1).find("holds 2 levels"), std::string::npos);
  ASSERT_EQ(RejeuNiveauDepart(2), "");
  ASSERT_GT(JoueUnePartie(), 0) << "the game did not end";
  EXPECT_EQ(SprMotSeg.itableau, 1) << "the game did not start at level 2";
  EXPECT_GT(SprMotSeg.score, 0);
  for (int i = 0; i < 3; i++) {  // a game entered would have taken a place, with its level 2
    EXPECT_EQ(SprMotSeg.bstscr[i], avant[i]) << "a game started at level 2 entered the best scores";
    EXPECT_EQ(SprMotSeg.bstlvl[i], niveaux_avant[i]);
  }
  std::vector<std::string> sauves = Sauves();
  ASSERT_EQ(sauves.size(), 1u);
  const std::string texte = Lit(racine + "/data/tuilerondo/replays/" + sauves[0]);
  EXPECT_NE(texte.find("\nfirst-level 2\n"), std::string::npos) << texte.substr(0, 400);
  SJOURNALRESULTAT r{};
  bool ok = false;
  EXPECT_EQ(Verifie(texte, &r, &ok, deux), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(r.niveau, 2);
  // On a level file with one level, the replay cannot start where it did.
  std::string un = texte;
  EXPECT_NE(Verifie(un, &r, &ok, {"\n\n\n.....555555555.....\n"}).find("another level file"),
            std::string::npos);
  // The same game from level 1 enters the table: the control.
  MondeFin();
  MondeDebut(deux);
  DonneIdentite();
  ASSERT_EQ(RejeuNiveauDepart(0), "");
  ASSERT_GT(JoueUnePartie(), 0);
  const int32_t s = SprMotSeg.score;
  EXPECT_TRUE(SprMotSeg.bstscr[0] == s || SprMotSeg.bstscr[1] == s || SprMotSeg.bstscr[2] == s)
      << "the game from level 1 scored " << s << " and is not in the table";
}

// The folder keeps the ten best-scoring, the ten latest, and the replay of
// each score of the best-score table.
TEST_F(Journal, PruningKeepsTheTenBestTheTenLatestAndTheBestScoresReplays) {
  std::string d = racine + "/elague";
  fs::create_directories(d);
  std::vector<std::string> noms;
  for (int i = 0; i < 30; i++) {
    // Old games scored high, new ones low; game 3 scored 7, which is in the table.
    int score = i == 3 ? 7 : 1000 - i * 30;
    char nom[64];
    std::snprintf(nom, sizeof nom, "202612%02d-101010-score-%d.replay", i + 1, score);
    noms.push_back(nom);
    std::ofstream(d + "/" + nom) << "x";
  }
  std::ofstream(d + "/notes.txt") << "mine";
  // What saves killed before their rename left: an old one goes, one as
  // young as another copy's save in progress stays.
  const std::string ancien = ".20261130-101010-score-5.replay.tmp-41-0-100";
  const std::string encours = ".20261231-101010-score-6.replay.tmp-42-0-200";
  std::ofstream(d + "/" + ancien) << "x";
  std::ofstream(d + "/" + encours) << "x";
  fs::last_write_time(d + "/" + ancien, fs::file_time_type::clock::now() - std::chrono::hours(2));
  const int32_t meilleurs[3] = {1000, 7, 0};
  FowRejeuElague(d, meilleurs);
  std::set<std::string> restent;
  for (const auto &e : fs::directory_iterator(d)) restent.insert(e.path().filename().string());
  std::set<std::string> attendus = {"notes.txt", encours, noms[3]};
  for (int i = 0; i < 10; i++) attendus.insert(noms[i == 3 ? 10 : i]);  // the best ten (3 scored 7)
  for (int i = 20; i < 30; i++) attendus.insert(noms[i]);               // the latest ten
  EXPECT_EQ(restent, attendus);
}

TEST_F(Journal, SavingWritesWholeFilesUnderTheDefaultFolderWithoutXdgDataHome) {
  unsetenv("XDG_DATA_HOME");
  std::string maison = racine + "/maison";
  const char *ancien = std::getenv("HOME");
  std::string garde = ancien ? ancien : "";
  setenv("HOME", maison.c_str(), 1);
  EXPECT_EQ(FowRejeuDossier(), maison + "/.local/share/tuilerondo/replays");
  const int32_t meilleurs[3] = {0, 0, 0};
  EXPECT_EQ(FowRejeuSauve("tuilerondo-replay 1\n", 120, meilleurs), 0);
  EXPECT_EQ(FowRejeuSauve("tuilerondo-replay 1\n", 120, meilleurs), 0);  // same second, same score
  std::vector<std::string> v;
  for (const auto &e : fs::directory_iterator(FowRejeuDossier())) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  ASSERT_EQ(v.size(), 2u);  // no temporary file left beside them
  // The second of two games ended in the same second with the same score.
  EXPECT_TRUE(NomDeRejeu(v[0], 120, v[0].find("-2.") != std::string::npos)) << v[0];
  EXPECT_TRUE(NomDeRejeu(v[1], 120, v[1].find("-2.") != std::string::npos)) << v[1];
  EXPECT_NE(v[0], v[1]);
  EXPECT_EQ(Lit(FowRejeuDossier() + "/" + v[1]), "tuilerondo-replay 1\n");
  setenv("HOME", garde.c_str(), 1);
}

}  // namespace

namespace {

// Polls cond up to a minute (a loaded machine only makes it slower).
template <class C>
bool AttendQue(C cond) {
  auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!cond() && std::chrono::steady_clock::now() < fin)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return cond();
}

// Another program holding the settings' lock (a second copy of the game in
// its write, or one stopped there) until Lache.
struct AutreProgramme {
  pid_t pid = -1;
  int fin = -1;  // closing it ends the other program
  bool tient = false;
  explicit AutreProgramme(const std::string &verrou) {
    int pret[2], arret[2];
    if (pipe(pret) != 0 || pipe(arret) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(pret[0]);
      close(arret[1]);
      int h = open(verrou.c_str(), O_RDWR | O_CREAT, 0600);
      char c = (h >= 0 && flock(h, LOCK_EX) == 0) ? 'v' : 'x';
      if (write(pret[1], &c, 1) != 1) _exit(1);
      while (read(arret[0], &c, 1) > 0) {}
      _exit(0);
    }
    close(pret[1]);
    close(arret[0]);
    char c = 0;
    tient = pid > 0 && read(pret[0], &c, 1) == 1 && c == 'v';
    close(pret[0]);
    fin = arret[1];
  }
  void Lache() {
    if (fin >= 0) close(fin);
    fin = -1;
    if (pid > 0) waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~AutreProgramme() { Lache(); }
};

// Whether a program holds the lock on file chemin at this moment.
bool Verrouille(const std::string &chemin) {
  int h = open(chemin.c_str(), O_RDWR | O_CLOEXEC);
  if (h < 0) return false;
  bool pris = flock(h, LOCK_EX | LOCK_NB) != 0;
  close(h);
  return pris;
}

std::string Reglages() { return Lit(DossierTemporaire() + "/config/Quintavell/TUILROND.ini"); }

}  // namespace

// A game over while another program holds the settings' lock: the engine
// task goes on passing at once and writes no file itself; the window
// thread, given the engine's message, stores the score and the replay.
TEST_F(Journal, AGameOverWhileAnotherProgramHoldsTheSettingsLockKeepsTheEnginePassing) {
  const std::string ini = DossierTemporaire() + "/config/Quintavell/TUILROND.ini";
  fs::create_directories(fs::path(ini).parent_path());
  fs::remove(ini);
  BestLit();  // the table as the program's start reads it: empty
  const std::string avant = Reglages();
  AutreProgramme autre(ini + ".verrou");
  ASSERT_TRUE(autre.tient);
  // Out of the replay mode an earlier check may have left.
  SprJournalRaz();
  SprMotSeg.nbvie_depart = 1;  // the first ball lost ends the game
  DowAttentesFictives(0);
  ASSERT_EQ(SprLanceTache(0), 0);
  // The serve, the paddle held at the left wall: the ball is lost.
  ASSERT_TRUE(AttendQue([] { return SprMotSeg.phase == PHASE_EN_PAUSE; }));
  FlecheGauchePressee(DHHFEN);
  ASSERT_TRUE(AttendQue([] { return SprMotSeg.phase == PHASE_FIN_DE_PARTIE; }));
  const int32_t fin = SprJournalPasseCourante();
  EXPECT_TRUE(AttendQue([&] { return SprJournalPasseCourante() > fin + 100; }))
      << "the engine stopped at the game over";
  EXPECT_TRUE(Verrouille(ini + ".verrou"));
  EXPECT_EQ(Reglages(), avant) << "the engine wrote the settings";
  EXPECT_TRUE(Sauves().empty()) << "the engine wrote the replay";
  ASSERT_EQ(SprArretTache(0), 0);
  const int32_t score = SprMotSeg.score;
  EXPECT_EQ(SprMotSeg.bstscr[0], score);  // entered in memory at once

  autre.Lache();
  PartieFinie(DHHFEN);
  EXPECT_NE(Reglages().find("BSTSCR0=" + std::to_string(score) + "\n"), std::string::npos) << Reglages();
  EXPECT_NE(Reglages().find("BSTLVL0=1\n"), std::string::npos) << Reglages();
  std::vector<std::string> sauves = Sauves();
  ASSERT_EQ(sauves.size(), 1u);
  EXPECT_TRUE(NomDeRejeu(sauves[0], score)) << sauves[0];
  PartieFinie(DHHFEN);  // a message with nothing left to save writes no second replay
  EXPECT_EQ(Sauves().size(), 1u);
}

namespace {
int attentes = 0;   // waits of the current pass
int nouveau_a = 0;  // Game, New at this wait of the pass (0: none)
void NouveauPendantLAttente(long) {
  if (++attentes == nouveau_a) NouveauJeu(DHHFEN);
}
}  // namespace

// Game, New while the last life goes, during its animation or between its
// end and the game-over pass: the new game stands (three lives, no score),
// and the finished game still has its score entered and its replay saved,
// which checks again to the finished game's result.
TEST_F(Journal, NewGameAsTheLastLifeGoesStillEntersTheFinishedGame) {
  struct Moment {
    const char *nom;
    int attente;  // Game, New at this wait of the life-loss pass; 0: after that pass
  };
  for (const Moment &m : {Moment{"during the animation", 3}, Moment{"before the game-over pass", 0}}) {
    SCOPED_TRACE(m.nom);
    fs::remove_all(racine + "/data");
    SprJournalRaz();         // out of the replay mode of the check before
    SprJeu(&JeuTuilerondo);  // and the game's own table back: the check hands a copy without its best scores
    SprDonneesInit();
    DowAttentesRappel(NouveauPendantLAttente);
    SprTacheInit();
    int32_t score = -1;
    for (int n = 1; n < 40000; n++) {
      int32_t phase = SprMotSeg.phase;
      if (phase == PHASE_EN_PAUSE && SprMotSeg.direction == 0 && score < 0) {
        FlecheDroitePressee(DHHFEN);  // serve
      } else if (phase == PHASE_JEU) {
        if (n % 40 == 0) FlecheGauchePressee(DHHFEN);
        if (n % 40 == 25) FlecheGaucheRelachee(DHHFEN);
      } else if (phase == PHASE_EN_PAUSE) {
        FlecheDroiteRelachee(DHHFEN);
      }
      const bool derniere = phase == PHASE_PERTE_DE_VIE && SprMotSeg.nbvie == 1;
      if (derniere) score = SprMotSeg.score;
      attentes = 0;
      nouveau_a = derniere ? m.attente : 0;
      SprDelai();
      SprPasse();
      if (derniere && m.attente == 0) {
        ASSERT_EQ(SprMotSeg.phase, PHASE_FIN_DE_PARTIE);
        NouveauJeu(DHHFEN);
      }
      if (score >= 0 && SprMotSeg.phase == PHASE_EN_PAUSE) break;  // the new game's serve
    }
    DowAttentesRappel(nullptr);
    ASSERT_GT(score, 0) << "the last life was never lost";
    EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
    EXPECT_EQ(SprMotSeg.nbvie, 3);
    EXPECT_EQ(SprMotSeg.score, 0);
    EXPECT_EQ(SprMotSeg.bstscr[0], score);
    EXPECT_EQ(SprMotSeg.bstlvl[0], 1);
    EXPECT_EQ(SprMotSeg.bstscr[1], 0);  // entered once
    PartieFinie(DHHFEN);
    std::vector<std::string> sauves = Sauves();
    ASSERT_EQ(sauves.size(), 1u);
    EXPECT_TRUE(NomDeRejeu(sauves[0], score)) << sauves[0];
    std::string texte = Lit(racine + "/data/tuilerondo/replays/" + sauves[0]);
    SJOURNALRESULTAT r{};
    bool ok = false;
    EXPECT_EQ(Verifie(texte, &r, &ok), "");
    EXPECT_TRUE(ok) << texte;
    EXPECT_EQ(r.score, score);
    EXPECT_EQ(r.vies, 0);
  }
}
