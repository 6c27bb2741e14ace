// The whole program started with a command line, as a level author and a
// player start it: --levels plays the file given (built here with the level
// tool) and not the one found by name; a --levels file that cannot be used
// gives the alert naming it and status 1; About names the settings file
// where it really is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sprdata.h"
#include "joueur.h"
#include "playfield/cblitdec.h"
#include "support/monde.h"

namespace {

namespace fs = std::filesystem;

// The level file found by name: its first level's top row.
const char *const TROUVE = "1234567XVPSBMR6....";
// The author's level: nothing in common with it.
const char *const HAUT = "7777777777777777777";
const char *const MUR = "XXXX...........XXXX";

class AvecLigne : public ::testing::Test {
 protected:
  void SetUp() override {
    racine = DossierTemporaire() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(racine + "/jeu/sous");
    config = DossierTemporaire() + "/config";  // one per test program: Qt notes it once
    PrepareDossiers(racine, config);
    EcritFichierNiveaux("VEZODAZO.DEC", {std::string(TROUVE) + "\n"});
    SprDonneesInit();
  }
  void TearDown() override { FinDuProcessus(); }
  // The level data a start kept goes by hand before the next start in this
  // same process (a real program's end gives it back to the system).
  static void FinDuProcessus() {
    if (fd) KbFreeDec(fd);
    fd = nullptr;
  }
  // The author's loop: a text picture, then the level tool's build. The
  // tool runs through the shell: Qt is left as a fresh program finds it.
  void Construit(const std::string &fichier) {
    std::ofstream(racine + "/01.txt") << HAUT << "\n...................\n" << MUR << "\n";
    std::string commande =
        std::string("'") + TUILERONDO_OUTIL + "' build '" + fichier + "' '" + racine + "/01.txt'";
    ASSERT_EQ(std::system(commande.c_str()), 0) << commande;
  }
  std::string racine, config;
};

void FermeAPropos() {
  ASSERT_TRUE(AttendQue([] { return DialogueOuvert().rfind("About", 0) == 0; }, 30000))
      << "no About dialog at start-up";
  ASSERT_TRUE(FermeDialogue());
}

// However the file is named, the game plays it: its first level is on the
// field, waiting for the serve, and the panel says level 1.
TEST_F(AvecLigne, LevelsPlaysTheFileGivenAndNotTheOneFoundByName) {
  const std::string chemins[] = {
      racine + "/auteur.DEC",  // a full path
      "auteur.DEC",            // a bare name, in the current folder
      "sous/auteur.DEC",       // a path from the current folder
  };
  for (const std::string &chemin : chemins) {
    SCOPED_TRACE(chemin);
    Construit(chemin);
    SprDonneesInit();
    int code = Joue(
        [&] {
          ASSERT_TRUE(AttendQue([] { return SprMotSeg.phase == PHASE_EN_PAUSE; }, 30000))
              << "phase " << SprMotSeg.phase;
          FermeAPropos();
          Image e = Ecran();
          for (int c = 0; c < 19; c++) {
            EXPECT_TRUE(CaseMontre(e, c, 0, HAUT[c])) << "top row, column " << c;
            EXPECT_TRUE(CaseMontre(e, c, 1, '.')) << "second row, column " << c;
            EXPECT_TRUE(CaseMontre(e, c, 2, MUR[c])) << "wall row, column " << c;
          }
          EXPECT_EQ(Panneau().niveau, "001");
        },
        {"--levels", chemin});
    EXPECT_EQ(code, 0);
    FinDuProcessus();
    fs::remove(chemin);
  }
}

// A file the game cannot use: the alert names it as given, the good level
// file beside it is not fallen back on, and the program ends with status 1.
TEST_F(AvecLigne, ALevelsFileThatCannotBeUsedGivesTheAlertNamingItAndStatus1) {
  std::ofstream(racine + "/vide.DEC").close();
  std::string un = OctetsFichierNiveaux({"1111\n"});
  std::ofstream(racine + "/court.DEC", std::ios::binary) << un.substr(0, 20);
  fs::create_directories(racine + "/dossier.DEC");
  const std::string chemins[] = {
      racine + "/absent.DEC",   // missing
      "absent.DEC",             // missing, bare name
      racine + "/vide.DEC",     // empty
      racine + "/court.DEC",    // header cut short
      racine + "/dossier.DEC",  // a folder
  };
  for (const std::string &chemin : chemins) {
    SCOPED_TRACE(chemin);
    SprDonneesInit();
    std::string alerte;
    int code = Joue(
        [&] {
          ASSERT_TRUE(AttendQue([&] { return !(alerte = TexteAlerte()).empty(); }, 30000)) << "no alert";
          ASSERT_TRUE(FermeAlerte());
        },
        {"--levels", chemin});
    EXPECT_EQ(alerte, "Impossbile d'ouvir le fichier " + chemin);
    EXPECT_EQ(code, 1);
    FinDuProcessus();
  }
}

// A file the level tool's check rejects is refused before the game starts,
// as the tool refuses it: its messages on standard error, the alert naming
// the file, status 1. Text, random bytes, a replay given by mistake, a
// level with nothing to break, one whose brick the ball cannot reach, and a
// file too large to be a level file.
TEST_F(AvecLigne, ALevelsFileTheToolRejectsIsRefusedWithItsMessages) {
  std::string hasard;
  for (int i = 0; i < 15551; i++) hasard += static_cast<char>((i * 7919 + i / 13) % 251);
  struct Cas {
    const char *nom;
    std::string octets;
  };
  const Cas cas[] = {
      {"lisezmoi.DEC",
       "# Tuilerondo\n\nA brick-breaking game. Build it with cmake.\n" + std::string(400, '=')},
      {"hasard.DEC", hasard},
      {"partie.replay",
       "tuilerondo replay 1\nversion 1.0\nlevels size 4096 checksum 0badf00d\n" + std::string(200, '#')},
      {"murs.DEC", OctetsFichierNiveaux({"XXXXXXXXXXXXXXXXXXX\n"})},
      {"enferme.DEC", OctetsFichierNiveaux({".XXX\n.X1X\n.XXX\n"})},
      {"enorme.DEC", std::string(32 * 1024 * 1024 + 1, '1')},  // larger than any level file
  };
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string chemin = racine + "/" + c.nom;
    std::ofstream(chemin, std::ios::binary) << c.octets;
    SprDonneesInit();
    std::string alerte;
    ::testing::internal::CaptureStderr();
    int code = Joue(
        [&] {
          ASSERT_TRUE(AttendQue([&] { return !(alerte = TexteAlerte()).empty(); }, 30000)) << "no alert";
          ASSERT_TRUE(FermeAlerte());
        },
        {"--levels", chemin});
    const std::string dit = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(alerte, "Impossbile d'ouvir le fichier " + chemin);
    EXPECT_EQ(code, 1);
    // Every problem the tool's check names, the game names (the tool's
    // last line is its count of them).
    const std::string sortie = racine + "/outil.txt";
    const std::string commande =
        std::string("'") + TUILERONDO_OUTIL + "' check '" + chemin + "' 2> '" + sortie + "'";
    EXPECT_NE(std::system(commande.c_str()), 0) << "the tool accepts " << c.nom;
    std::ifstream outil(sortie);
    std::vector<std::string> lignes;
    for (std::string l; std::getline(outil, l);) lignes.push_back(l);
    ASSERT_GE(lignes.size(), 2u);
    lignes.pop_back();
    for (const std::string &l : lignes) EXPECT_NE(dit.find(l + "\n"), std::string::npos) << l << "\n" << dit;
    FinDuProcessus();
  }
}

// --start-level: the game starts at the level asked for (the panel says
// so); a level past the file's last gives the alert naming the file's count
// and status 1.
TEST_F(AvecLigne, StartLevelStartsAtThatLevelOrGivesTheAlertPastTheLast) {
  EcritFichierNiveaux("VEZODAZO.DEC", {std::string(TROUVE) + "\n", std::string(HAUT) + "\n"});
  int code = Joue(
      [&] {
        ASSERT_TRUE(AttendQue([] { return SprMotSeg.phase == PHASE_EN_PAUSE; }, 30000))
            << "phase " << SprMotSeg.phase;
        FermeAPropos();
        Image e = Ecran();
        for (int c = 0; c < 19; c++) EXPECT_TRUE(CaseMontre(e, c, 0, HAUT[c])) << "top row, column " << c;
        EXPECT_EQ(Panneau().niveau, "002");
      },
      {"--start-level", "2"});
  EXPECT_EQ(code, 0);
  FinDuProcessus();
  SprDonneesInit();
  std::string alerte;
  code = Joue(
      [&] {
        ASSERT_TRUE(AttendQue([&] { return !(alerte = TexteAlerte()).empty(); }, 30000)) << "no alert";
        ASSERT_TRUE(FermeAlerte());
      },
      {"--start-level", "3"});
  EXPECT_EQ(alerte, "No such level: --start-level 3: the level file VEZODAZO.DEC holds 2 levels");
  EXPECT_EQ(code, 1);
}

// The About of the start names the settings file where the settings are: in
// XDG_CONFIG_HOME, shown from ~ when that lies under the home folder.
TEST_F(AvecLigne, AboutNamesTheSettingsFileInXdgConfigHome) {
  const std::string fichier = config + "/Quintavell/TUILROND.ini";
  const std::string parent = DossierTemporaire().substr(0, DossierTemporaire().rfind('/'));
  const char *avant = std::getenv("HOME");
  const std::string home = avant ? avant : "";
  struct Cas {
    std::string home, montre;
  };
  const Cas cas[] = {
      {racine + "/maison", fichier},
      {DossierTemporaire(), "~/config/Quintavell/TUILROND.ini"},
      {parent, "~" + fichier.substr(parent.size())},
  };
  for (const Cas &c : cas) {
    SCOPED_TRACE("HOME=" + c.home);
    setenv("HOME", c.home.c_str(), 1);
    SprDonneesInit();
    std::vector<std::string> bulles;
    int code = Joue([&] {
      ASSERT_TRUE(AttendQue([] { return DialogueOuvert().rfind("About", 0) == 0; }, 30000));
      bulles = InfobullesDialogue();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(bulles, std::vector<std::string>{c.montre});
    EXPECT_TRUE(fs::exists(fichier)) << "the settings are not where About says";
    FinDuProcessus();
  }
  if (avant) setenv("HOME", home.c_str(), 1);
  else unsetenv("HOME");
}

}  // namespace
