// The best-score table when its write fails: at any step of the write (the
// file layer's test hook), on a real full file system, and for a damaged
// file set aside. The old file stays byte for byte, the failure is
// reported, and the next write stores every game played since.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "dialogs/bstenreg.h"
#include "dialogs/vitopt.h"
#include "engine/sprdata.h"
#include "fenetre.h"
#include "layer/fowfic.h"
#include "layer/gowvar.h"
#include "layer/prive/wowzoom.h"
#include "layer/sow.h"
#include "modal.h"
#include "reglages.h"
#include "support/disque.h"

namespace {

namespace fs = std::filesystem;
using Table = std::array<int32_t, 3>;

const char *const STOCKE =
    "[General]\nBSTLVL0=4\nBSTLVL1=0\nBSTLVL2=0\nBSTSCR0=50\nBSTSCR1=0\nBSTSCR2=0\nSPEED=1\n";

// The table as the file holds it, read by a fresh start.
std::pair<Table, Table> TableDuFichier() {
  SprDonneesInit();
  BestLit();
  return {{SprMotSeg.bstscr[0], SprMotSeg.bstscr[1], SprMotSeg.bstscr[2]},
          {SprMotSeg.bstlvl[0], SprMotSeg.bstlvl[1], SprMotSeg.bstlvl[2]}};
}

// How many lines of texte hold quoi.
int Lignes(const std::string &texte, const std::string &quoi) {
  int n = 0;
  for (size_t i = texte.find(quoi); i != std::string::npos; i = texte.find(quoi, i + 1)) n++;
  return n;
}

class Ecriture : public ::testing::Test {
 protected:
  void SetUp() override {
    EffaceReglages();
    EcritFichier(FichierReglages(), STOCKE);
    SprDonneesInit();
    BestLit();  // the run starts from the stored 50
  }
  void TearDown() override {
    // The alert of a failed write waits for the loop; no main window is
    // shown here, so it is dropped now rather than shown over a later test's.
    QCoreApplication::processEvents();
    FowPanneEcriture(FOW_ETAPE_AUCUNE, 0);
    EffaceReglages();
    SprDonneesInit();
  }
};

// Two games end while every write fails at the same step: the file is the
// one stored before, byte for byte, each write says it failed, and standard
// error says so once, with the file and the reason. Once writes work again,
// the next one stores both games and the one before, each once.
TEST_F(Ecriture, AFailedWriteAtAnyStepLosesNoGame) {
  for (int etape : {FOW_ETAPE_OUVRE, FOW_ETAPE_ECRIT, FOW_ETAPE_VIDE, FOW_ETAPE_SYNCHRO, FOW_ETAPE_RENOMME}) {
    for (int err : {ENOSPC, EACCES}) {
      SCOPED_TRACE(std::string(FowEtapeNom(etape)) + ", " + std::strerror(err));
      SetUp();
      FowPanneEcriture(etape, err);
      ::testing::internal::CaptureStderr();
      BestMaj(160, 2);
      EXPECT_FALSE(BestEcrit()) << "at the game over";
      BestMaj(90, 1);
      EXPECT_FALSE(BestEcrit()) << "at the second game over";
      EXPECT_FALSE(BestEcrit()) << "at exit";
      const std::string dit = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(LitFichier(FichierReglages()), STOCKE);
      const std::string attendu =
          FichierReglages() + ": cannot " + FowEtapeNom(etape) + ": " + std::strerror(err);
      EXPECT_EQ(GowVarEchec(), attendu);
      EXPECT_EQ(Lignes(dit, "tuilerondo: " + attendu + "\n"), 1) << dit;
      EXPECT_EQ(Lignes(dit, "\n"), 1) << "told once: " << dit;

      FowPanneEcriture(FOW_ETAPE_AUCUNE, 0);
      EXPECT_TRUE(BestEcrit());
      EXPECT_EQ(GowVarEchec(), "");
      EXPECT_TRUE(BestEcrit()) << "a second write enters nothing twice";
      auto [s, n] = TableDuFichier();
      EXPECT_EQ(s, (Table{160, 90, 50}));
      EXPECT_EQ(n, (Table{2, 1, 4}));
      TearDown();
    }
  }
}

// A failure after writes that worked is told again: each run of failures
// gets its line.
TEST_F(Ecriture, EachRunOfFailuresIsToldOnce) {
  ::testing::internal::CaptureStderr();
  for (int tour = 0; tour < 3; tour++) {
    FowPanneEcriture(FOW_ETAPE_VIDE, ENOSPC);
    BestMaj(100 + tour, 1);
    EXPECT_FALSE(BestEcrit());
    EXPECT_FALSE(BestEcrit());
    FowPanneEcriture(FOW_ETAPE_AUCUNE, 0);
    EXPECT_TRUE(BestEcrit());
  }
  const std::string dit = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lignes(dit, "cannot flush: No space left on device\n"), 3) << dit;
  auto [s, n] = TableDuFichier();
  EXPECT_EQ(s, (Table{102, 101, 100}));
}

// A read-only file (or folder): nothing written, the reason told, the
// games kept for the write that works once it is writable again.
TEST_F(Ecriture, AFileThatCannotBeWrittenIsToldAndTriedAgain) {
  Montage montage;
  if (std::string r = montage.LectureSeule(fs::path(FichierReglages()).parent_path().string()); !r.empty())
    GTEST_SKIP() << r << " (needs root)";
  ::testing::internal::CaptureStderr();
  BestMaj(160, 2);
  EXPECT_FALSE(BestEcrit());
  const std::string dit = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(dit, "tuilerondo: " + FichierReglages() + ": cannot write: Read-only file system\n");
  EXPECT_EQ(LitFichier(FichierReglages()), STOCKE);
  ASSERT_EQ(montage.Ecrivable(), "");
  BestMaj(90, 1);
  EXPECT_TRUE(BestEcrit());
  auto [s, n] = TableDuFichier();
  EXPECT_EQ(s, (Table{160, 90, 50}));
}

// The real case: the settings folder on a small file system that is full.
// The table stays as stored; once room is made, the next write stores the
// games of the run.
TEST_F(Ecriture, AFullSettingsFolderKeepsTheTableAndStoresLater) {
  const std::string dossier = fs::path(FichierReglages()).parent_path().string();
  Montage montage;
  if (std::string r = montage.Tmpfs(dossier, "16k"); !r.empty()) GTEST_SKIP() << r << " (needs root)";
  EcritFichier(FichierReglages(), STOCKE);  // on the new file system
  const std::string plein = dossier + "/plein";
  ASSERT_TRUE(Remplit(plein));
  ::testing::internal::CaptureStderr();
  BestMaj(160, 2);
  EXPECT_FALSE(BestEcrit()) << "at the game over";
  EXPECT_FALSE(BestEcrit()) << "at exit";
  const std::string dit = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lignes(dit, "No space left on device\n"), 1) << dit;
  EXPECT_EQ(LitFichier(FichierReglages()), STOCKE) << "the table was emptied";
  fs::remove(plein);
  EXPECT_TRUE(BestEcrit());
  auto [s, n] = TableDuFichier();
  EXPECT_EQ(s, (Table{160, 50, 0}));
}

// The choices of a run reach the file when they are made, each in one
// write that keeps the stored table: a run that never gets to its exit
// (its display lost) keeps them. Nothing else is written with them.
TEST_F(Ecriture, ChoicesOfTheRunAreStoredWhenMade) {
  auto valeur = [](const char *nom) {
    char texte[16];
    return GowVarLit("TUILROND", nom, "?", texte, sizeof texte) == 0 ? std::string(texte) : "?";
  };
  SprMotSeg.idelai = 0;
  EXPECT_TRUE(BestEcritVitesse());
  EXPECT_EQ(valeur("SPEED"), "0");
  Wow_ZoomChoisi(3);
  EXPECT_EQ(valeur("ZOOM"), "3");
  SowBascule(0);  // M: the sound off
  EXPECT_EQ(valeur("SOUND"), "0");
  BestMaj(160, 2);  // a game in memory is not written by a choice
  Wow_ZoomChoisi(2);
  EXPECT_EQ(valeur("ZOOM"), "2");
  EXPECT_EQ(valeur("SOUND"), "0");
  EXPECT_EQ(valeur("SPEED"), "0");
  EXPECT_EQ(valeur("BSTSCR0"), "50");
  SowBascule(0);
  EXPECT_EQ(valeur("SOUND"), "1");
  GowVar_AjouteAuLot("ZOOM", nullptr);
  GowVar_AjouteAuLot("SOUND", nullptr);
}

// A damaged file is kept aside whole, and standard error names both files.
TEST_F(Ecriture, ADamagedFileSetAsideIsToldNamingBothFiles) {
  std::string octets;
  for (int i = 0; i < 3000; i++) octets += static_cast<char>((i * 131 + 7) % 256);
  EcritFichier(FichierReglages(), octets);
  SprDonneesInit();
  BestLit();
  ::testing::internal::CaptureStderr();
  BestMaj(160, 2);
  EXPECT_TRUE(BestEcrit());
  const std::string dit = ::testing::internal::GetCapturedStderr();
  const std::string aside = FichierReglages() + ".corrompu";
  EXPECT_EQ(LitFichier(aside), octets);
  EXPECT_EQ(dit, "tuilerondo: " + FichierReglages() + " is damaged: kept as " + aside +
                     ", and the settings start afresh\n");
  fs::remove(aside);
}

}  // namespace

namespace {

// Sets the environment for one test and puts it back.
struct Environnement {
  std::string nom, avant;
  bool etait;
  Environnement(const char *n, const char *valeur) : nom(n), etait(std::getenv(n) != nullptr) {
    if (etait) avant = std::getenv(n);
    if (valeur) ::setenv(n, valeur, 1);
    else ::unsetenv(n);
  }
  ~Environnement() {
    if (etait) ::setenv(nom.c_str(), avant.c_str(), 1);
    else ::unsetenv(nom.c_str());
  }
};

// No HOME and a relative XDG_CONFIG_HOME: there is no settings folder. A
// write says so and stores nothing anywhere; the About dialog's path says
// so too, never a path made up from nothing such as //.config/...
TEST(SansDossier, NoHomeMeansNoSettingsPathAndAToldFailure) {
  Environnement xdg("XDG_CONFIG_HOME", "relatif"), home("HOME", nullptr);
  SprDonneesInit();
  BestLit();
  ::testing::internal::CaptureStderr();
  BestMaj(160, 2);
  EXPECT_FALSE(BestEcrit());
  const std::string dit = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(dit.find("no settings folder: HOME is not set"), std::string::npos) << dit;
  const std::string montre = Gow_VarFichierMontre();
  EXPECT_EQ(montre.find(".config"), std::string::npos) << montre;
  EXPECT_FALSE(fs::exists("relatif")) << "a relative folder was used";
  QCoreApplication::processEvents();  // the alert has no main window to show over
  SprDonneesInit();
}

// A relative XDG_CONFIG_HOME is ignored: the settings go under HOME.
TEST(SansDossier, ARelativeConfigFolderIsIgnoredForTheOneUnderHome) {
  const std::string maison = DossierTemporaireReglages() + "/maison";
  Environnement xdg("XDG_CONFIG_HOME", "relatif"), home("HOME", maison.c_str());
  SprDonneesInit();
  BestMaj(160, 2);
  EXPECT_TRUE(BestEcrit()) << GowVarEchec();
  EXPECT_TRUE(fs::exists(maison + "/.config/Quintavell/TUILROND.ini"));
  EXPECT_EQ(Gow_VarFichierMontre(), "~/.config/Quintavell/TUILROND.ini");
  EXPECT_FALSE(fs::exists("relatif"));
  SprDonneesInit();
}

}  // namespace

namespace {

class OptionsEcrites : public AvecFenetre {
 protected:
  void SetUp() override {
    AvecFenetre::SetUp();
    EffaceReglages();
    EcritFichier(FichierReglages(), STOCKE);
    SprDonneesInit();
    BestLit();
  }
  void TearDown() override {
    EffaceReglages();
    SprDonneesInit();
    AvecFenetre::TearDown();
  }
};

// Slow chosen in the Options dialog is in the file when the dialog closes,
// beside the stored table; OK on the speed already set writes nothing.
TEST_F(OptionsEcrites, ANewSpeedIsStoredWhenTheDialogCloses) {
  auto choisit = [](int bouton) {
    Garde garde;
    Pendant([bouton] {
      Controle<QRadioButton>(bouton)->click();
      Controle<QPushButton>(32)->click();
    });
    VitesseOption(0);
  };
  choisit(1012);  // Slow
  EXPECT_EQ(SprMotSeg.idelai, 0);
  const std::string apres = LitFichier(FichierReglages());
  EXPECT_NE(apres.find("SPEED=0\n"), std::string::npos) << apres;
  EXPECT_NE(apres.find("BSTSCR0=50\n"), std::string::npos) << apres;
  fs::remove(FichierReglages());
  choisit(1012);  // the same again
  EXPECT_FALSE(fs::exists(FichierReglages())) << "written without a change";
}

}  // namespace
