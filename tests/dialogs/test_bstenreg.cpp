// Best scores: entering a finished game, reading and storing the table and
// the speed.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/bstenreg.h"
#include "engine/sprdata.h"
#include "layer/gowvar.h"
#include "reglages.h"

namespace {

using Table = std::array<int32_t, 3>;

void PoseTable(const Table &scores, const Table &niveaux) {
  for (int i = 0; i < 3; i++) {
    SprMotSeg.bstscr[i] = scores[i];
    SprMotSeg.bstlvl[i] = niveaux[i];
  }
}
Table Scores() { return {SprMotSeg.bstscr[0], SprMotSeg.bstscr[1], SprMotSeg.bstscr[2]}; }
Table Niveaux() { return {SprMotSeg.bstlvl[0], SprMotSeg.bstlvl[1], SprMotSeg.bstlvl[2]}; }

struct CasMaj {
  const char *nom;
  Table scores, niveaux;  // before
  int32_t score, niveau;  // the finished game
  Table scores_apres, niveaux_apres;
};

TEST(BestMaj, EntersAGameWhereItBelongs) {
  const CasMaj cas[] = {
      {"tie goes above", {500, 300, 100}, {9, 7, 2}, 300, 4, {500, 300, 300}, {9, 4, 7}},
      {"below all: unchanged", {500, 300, 100}, {9, 7, 2}, 50, 1, {500, 300, 100}, {9, 7, 2}},
      {"new best", {500, 300, 100}, {9, 7, 2}, 900, 12, {900, 500, 300}, {12, 9, 7}},
      {"third place", {500, 300, 100}, {9, 7, 2}, 150, 3, {500, 300, 150}, {9, 7, 3}},
      {"equal to the last", {500, 300, 100}, {9, 7, 2}, 100, 5, {500, 300, 100}, {9, 7, 5}},
      {"0 on an empty table", {0, 0, 0}, {0, 0, 0}, 0, 1, {0, 0, 0}, {1, 0, 0}},
      {"first game", {0, 0, 0}, {0, 0, 0}, 1234, 5, {1234, 0, 0}, {5, 0, 0}},
  };
  for (const CasMaj &c : cas) {
    SCOPED_TRACE(c.nom);
    PoseTable(c.scores, c.niveaux);
    BestMaj(c.score, c.niveau);
    EXPECT_EQ(Scores(), c.scores_apres);
    EXPECT_EQ(Niveaux(), c.niveaux_apres);
  }
}

class Stockage : public ::testing::Test {
 protected:
  void SetUp() override {
    EffaceReglages();
    SprDonneesInit();
  }
  void TearDown() override {
    EffaceReglages();
    SprDonneesInit();
  }
};

TEST_F(Stockage, NothingStoredReadsAsZerosAndNormal) {
  PoseTable({7, 7, 7}, {7, 7, 7});
  SprMotSeg.idelai = 0;
  BestLit();
  EXPECT_EQ(Scores(), (Table{0, 0, 0}));
  EXPECT_EQ(Niveaux(), (Table{0, 0, 0}));
  EXPECT_EQ(SprMotSeg.idelai, 1);
}

// The names in the file, in the order they stand.
std::set<std::string> NomsDuFichier() {
  std::istringstream lignes(LitFichier(FichierReglages()));
  std::set<std::string> noms;
  for (std::string l; std::getline(lignes, l);)
    if (auto egal = l.find('='); egal != std::string::npos) noms.insert(l.substr(0, egal));
  return noms;
}

TEST_F(Stockage, WritesExactlyTheSevenNamesAsDecimalText) {
  PoseTable({500, 300, 100}, {9, 7, 2});
  SprMotSeg.idelai = 2;
  BestEcrit();
  EXPECT_EQ(NomsDuFichier(), (std::set<std::string>{"BSTSCR0", "BSTSCR1", "BSTSCR2", "BSTLVL0", "BSTLVL1",
                                                    "BSTLVL2", "SPEED"}));
  char buf[16];
  const std::pair<const char *, const char *> attendus[] = {
      {"BSTSCR0", "500"}, {"BSTSCR1", "300"}, {"BSTSCR2", "100"}, {"BSTLVL0", "9"},
      {"BSTLVL1", "7"},   {"BSTLVL2", "2"},   {"SPEED", "2"},
  };
  for (auto [nom, texte] : attendus) {
    EXPECT_EQ(GowVarLit("TUILROND", nom, "?", buf, sizeof buf), 0) << nom;
    EXPECT_STREQ(buf, texte) << nom;
  }
}

TEST_F(Stockage, TableAndSpeedSurviveAnExitAndAStart) {
  // 10,000,000 and more: eight digits and beyond must come back, not read as 0.
  PoseTable({2147483647, 10000000, 9999999}, {999, 42, 1});
  SprMotSeg.idelai = 0;
  BestEcrit();
  SprDonneesInit();
  BestLit();
  EXPECT_EQ(Scores(), (Table{2147483647, 10000000, 9999999}));
  EXPECT_EQ(Niveaux(), (Table{999, 42, 1}));
  EXPECT_EQ(SprMotSeg.idelai, 0);
}

struct CasTexte {
  const char *stocke;
  int32_t valeur;
};

TEST_F(Stockage, StoredTextsReadAsTheirLeadingNumber) {
  const CasTexte cas[] = {
      {"1234", 1234},
      {"  77", 77},
      {"+12", 12},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"99999999999", 2147483647},
      // Numbers of 13 digits and more are held at the limit, as shorter
      // ones are; leading zeros do not count.
      {"9999999999999", 2147483647},
      {"123456789012345678901234567890123456789012345678901234567890123", 2147483647},
      {"000000000000000000000000000000000000000000000000000000000000042", 42},
      // No game scores below 0: a negative stored value reads as 0.
      {"-5", 0},
      {"-9999999999", 0},
      {"-999999999999", 0},
  };
  for (const CasTexte &c : cas) {
    SCOPED_TRACE(c.stocke);
    GowVarEcrit("TUILROND", "BSTSCR1", c.stocke);
    GowVarEcrit("TUILROND", "BSTLVL2", c.stocke);
    BestLit();
    EXPECT_EQ(SprMotSeg.bstscr[1], c.valeur);
    EXPECT_EQ(SprMotSeg.bstlvl[2], c.valeur);
  }
}

TEST_F(Stockage, StoredSpeedOutsideTheThreeReadsAsNormal) {
  const CasTexte cas[] = {
      {"0", 0}, {"1", 1}, {"2", 2}, {"3", 1}, {"-1", 1}, {"2000000000", 1}, {"turbo", 0},
  };
  for (const CasTexte &c : cas) {
    SCOPED_TRACE(c.stocke);
    GowVarEcrit("TUILROND", "SPEED", c.stocke);
    BestLit();
    EXPECT_EQ(SprMotSeg.idelai, c.valeur);
  }
}

// The table as the settings file holds it, written as another copy of the
// game would.
void EcritTable(const Table &scores, const Table &niveaux, int vitesse = 1) {
  std::string t = "[General]\n";
  for (int i = 0; i < 3; i++)
    t += "BSTLVL" + std::to_string(i) + "=" + std::to_string(niveaux[i]) + "\n" + "BSTSCR" +
         std::to_string(i) + "=" + std::to_string(scores[i]) + "\n";
  t += "SPEED=" + std::to_string(vitesse) + "\n";
  EcritFichier(FichierReglages(), t);
}

// What the file holds, read back as a fresh start reads it.
std::pair<Table, Table> TableStockee() {
  SprDonneesInit();
  BestLit();
  return {Scores(), Niveaux()};
}

struct CasFusion {
  const char *nom;
  Table lu_s, lu_n;                               // stored when this copy started
  bool autre;                                     // another copy wrote after that:
  Table autre_s, autre_n;                         //   its table
  std::vector<std::pair<int32_t, int32_t>> jeux;  // this copy's games, score and level
  Table attendu_s, attendu_n;
};

// Two copies of the game: each write reads the stored table again and enters
// into it only the games this copy has entered since it last read or wrote
// the table; every entry the other copy stored stays, by the same rule as a
// game over (ties above). Written again (at exit after a game over), nothing
// is entered twice.
TEST_F(Stockage, EachWriteKeepsWhatAnotherCopyStoredAndStoresEachGameOnce) {
  const CasFusion cas[] = {
      {"the other played, this one not",
       {0, 0, 0},
       {0, 0, 0},
       true,
       {160, 0, 0},
       {2, 0, 0},
       {},
       {160, 0, 0},
       {2, 0, 0}},
      {"both played", {0, 0, 0}, {0, 0, 0}, true, {160, 0, 0}, {2, 0, 0}, {{90, 1}}, {160, 90, 0}, {2, 1, 0}},
      {"this one's game goes between",
       {500, 300, 100},
       {9, 7, 2},
       true,
       {500, 400, 300},
       {9, 5, 7},
       {{450, 6}},
       {500, 450, 400},
       {9, 6, 5}},
      {"a tie goes above the other's",
       {0, 0, 0},
       {0, 0, 0},
       true,
       {300, 0, 0},
       {4, 0, 0},
       {{300, 8}},
       {300, 300, 0},
       {8, 4, 0}},
      {"two equal games are two entries",
       {0, 0, 0},
       {0, 0, 0},
       false,
       {},
       {},
       {{50, 1}, {50, 1}},
       {50, 50, 0},
       {1, 1, 0}},
      {"games in play order, ties above",
       {0, 0, 0},
       {0, 0, 0},
       true,
       {70, 0, 0},
       {1, 0, 0},
       {{70, 2}, {70, 3}},
       {70, 70, 70},
       {3, 2, 1}},
      {"the table emptied meanwhile: this one's game alone",
       {500, 300, 100},
       {9, 7, 2},
       true,
       {0, 0, 0},
       {0, 0, 0},
       {{200, 5}},
       {200, 0, 0},
       {5, 0, 0}},
  };
  for (const CasFusion &c : cas) {
    SCOPED_TRACE(c.nom);
    EffaceReglages();
    EcritTable(c.lu_s, c.lu_n);
    SprDonneesInit();
    BestLit();
    if (c.autre) EcritTable(c.autre_s, c.autre_n, 2);
    for (auto [score, niveau] : c.jeux) {
      BestMaj(score, niveau);
      BestEcrit();  // at game over
    }
    BestEcrit();  // at exit
    EXPECT_EQ(Scores(), c.attendu_s) << "the table shown is the one stored";
    EXPECT_EQ(Niveaux(), c.attendu_n);
    auto [s, n] = TableStockee();
    EXPECT_EQ(s, c.attendu_s);
    EXPECT_EQ(n, c.attendu_n);
  }
}

// The speed is this copy's choice, whatever the other stored.
TEST_F(Stockage, TheSpeedWrittenIsThisCopysChoice) {
  EcritTable({0, 0, 0}, {0, 0, 0}, 1);
  BestLit();
  EcritTable({10, 0, 0}, {1, 0, 0}, 2);
  SprMotSeg.idelai = 0;
  BestEcrit();
  TableStockee();
  EXPECT_EQ(SprMotSeg.idelai, 0);
  EXPECT_EQ(Scores(), (Table{10, 0, 0}));
}

}  // namespace
