// The replay viewer, offscreen with the real engine task: a game recorded
// headless is watched in the main window. Its title names the file and the
// progress, the field's corner carries the REPLAY mark, and the game ends
// in the same state whether it is watched at 1x or at 8x.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTimer>

#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "fermeapropos.h"
#include "game/bomvt.h"
#include "game/boulmvt.h"
#include "game/raqboule.h"
#include "game/raqmvt.h"
#include "layer/dow.h"
#include "layer/gow.h"
#include "layer/prive/wowargs.h"
#include "layer/prive/wowslots.h"
#include "layer/wow.h"
#include "mainwin/tuirejeu.h"
#include "mainwin/tuiwin.h"
#include "playfield/cblitdec.h"
#include "support/attente.h"
#include "support/monde.h"

namespace {

namespace fs = std::filesystem;

// Three empty rows over the bricks, so the mark's corner is empty field.
const std::vector<std::string> NIVEAUX = {
    "\n\n\n\n1111111111111111111\n2222222222222222222\n",
};

// What a watched game ends on.
struct Fin {
  int32_t score, niveau, vies, compteur, briques, raquette_x, boule_x, boule_y;
  bool operator==(const Fin &) const = default;
};

std::string Texte(const Fin &f) {
  return "score " + std::to_string(f.score) + " level " + std::to_string(f.niveau) + " lives " +
         std::to_string(f.vies) + " ball moves " + std::to_string(f.compteur) + " bricks " +
         std::to_string(f.briques) + " paddle x " + std::to_string(f.raquette_x) + " ball " +
         std::to_string(f.boule_x) + "," + std::to_string(f.boule_y);
}

class Visionneuse : public ::testing::Test {
 protected:
  void SetUp() override {
    d = DossierTemporaire() + "/visionneuse";
    fs::create_directories(d + "/config");
    setenv("XDG_DATA_HOME", (d + "/data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (d + "/nulle-part").c_str(), 1);
    texte = PartieEnregistree(NIVEAUX);
    ASSERT_FALSE(texte.empty()) << "the recorded game did not end";
    setenv("XDG_CONFIG_HOME", (d + "/config").c_str(), 1);
    fs::create_directories(d + "/vue");
    fs::current_path(d + "/vue");
    EcritFichierNiveaux("VEZODAZO.DEC", NIVEAUX);  // the same bytes the game was recorded on
    std::ofstream(d + "/vue/partie.replay") << texte;
    Wow_Args.rejoue = d + "/vue/partie.replay";
  }
  void TearDown() override {
    if (fen && WOWFENETREEVNT[DHHFEN].hwnd == fen) delete fen;
    Wow_FenetresFin();
    QCoreApplication::processEvents();
    Wow_Args.rejoue.clear();
    DowAccelere(1);
  }
  // The viewer started as the program starts it: no game table handed to
  // the engine yet, and the counters a game keeps at their first values.
  void Demarre() {
    if (fen && WOWFENETREEVNT[DHHFEN].hwnd == fen) delete fen;
    Wow_FenetresFin();
    SprJeu(nullptr);
    COMPTEUR = 0;
    NBBRIQUE = 0;
    COMPTBOULER = 0;
    BONUS_TYPE = 0;
    RaqInitCompteur();
    SprDonneesInit();
    GowSystemeInit();
    WowSystemeInit();
    WowAppliInit();
    fen = qobject_cast<QMainWindow *>(WOWFENETREEVNT[DHHFEN].hwnd);
    ASSERT_NE(fen, nullptr);
    ASSERT_TRUE(AttendQt([this] { return fen->windowTitle().contains("replay"); }))
        << fen->windowTitle().toStdString();
  }
  void Touche(int cle, const char *t) {
    QKeyEvent e(QEvent::KeyPress, cle, Qt::NoModifier, QString::fromUtf8(t));
    QCoreApplication::sendEvent(fen, &e);
  }
  std::string Titre() const { return fen->windowTitle().toStdString(); }
  // The game watched to its recorded end, at the speed key given.
  Fin Regarde(int cle, const char *t) {
    Demarre();
    if (HasFatalFailure()) return {};
    Touche(cle, t);
    // A game that goes past its recorded end has left its record: no need
    // to wait any longer for it.
    const int32_t total = SprJournalLu().resultat.passes;
    EXPECT_TRUE(AttendQt(
        [total] { return SprJournalRejeuTermine() || SprJournalPasseCourante() > total + 200; }, 300000));
    EXPECT_TRUE(SprJournalRejeuTermine()) << "the game did not end where its record does: " << Titre();
    // The pass that ended the game runs to its end, and the game over's pass after it.
    int32_t p = SprJournalPasseCourante();
    EXPECT_TRUE(AttendQt([p] { return SprJournalPasseCourante() >= p + 2; }));
    EXPECT_EQ(SprJournalHorsPiste(), -1);
    const SOWSPRITE &r = SpriteTab[SPR_RAQUETTE], &b = SpriteTab[SPR_BOULE];
    return {SprMotSeg.score,          SprMotSeg.itableau + 1,   SprMotSeg.nbvie,
            LuPendantLeJeu(COMPTEUR), LuPendantLeJeu(NBBRIQUE), LuPendantLeJeu(r.posx),
            LuPendantLeJeu(b.posx),   LuPendantLeJeu(b.posy)};
  }
  std::string d, texte;
  QMainWindow *fen = nullptr;
};

TEST_F(Visionneuse, TheGameEndsTheSameAtEightTimesAsAtTheRecordedPace) {
  QElapsedTimer t;
  t.start();
  const Fin lente = Regarde(Qt::Key_1, "1");
  const qint64 ms_lente = t.restart();
  EXPECT_NE(Titre().find(" - 1x"), std::string::npos) << Titre();
  const Fin rapide = Regarde(Qt::Key_8, "8");
  const qint64 ms_rapide = t.elapsed();
  EXPECT_NE(Titre().find(" - 8x"), std::string::npos) << Titre();
  EXPECT_EQ(Texte(rapide), Texte(lente));
  EXPECT_EQ(rapide.vies, 0);
  // And what the record states it came to.
  const SJOURNALRESULTAT &r = SprJournalLu().resultat;
  EXPECT_EQ(rapide.score, r.score);
  EXPECT_EQ(rapide.niveau, r.niveau);
  std::printf("watched in %lld ms at 1x, %lld ms at 8x\n", static_cast<long long>(ms_lente),
              static_cast<long long>(ms_rapide));
}

// The title: the file's name without its folders, the pass reached of the
// total with its percentage, the speed, and the viewer's pause.
TEST_F(Visionneuse, TheTitleNamesTheFileTheProgressAndTheSpeed) {
  Demarre();
  const std::string total = std::to_string(SprJournalLu().resultat.passes);
  const std::string debut = "Tuilerondo - replay of partie.replay - pass ";
  EXPECT_EQ(Titre().rfind(debut, 0), 0u) << Titre();
  EXPECT_EQ(Titre().find(d), std::string::npos) << "the title holds the whole path: " << Titre();
  EXPECT_NE(Titre().find(" of " + total + " ("), std::string::npos) << Titre();
  // The progress follows the game.
  ASSERT_TRUE(AttendQt([] { return SprJournalPasseCourante() > 50; }));
  ASSERT_TRUE(AttendQt([&] {
    int passe = std::atoi(Titre().c_str() + debut.size());
    return passe > 0 && Titre().find("%) - 1x") != std::string::npos;
  })) << Titre();
  Touche(Qt::Key_2, "2");
  EXPECT_NE(Titre().find(" - 2x"), std::string::npos) << Titre();
  Touche(Qt::Key_4, "4");
  EXPECT_NE(Titre().find(" - 4x"), std::string::npos) << Titre();
  Touche(Qt::Key_P, "p");
  EXPECT_NE(Titre().find(" - 4x - paused"), std::string::npos) << Titre();
  Touche(Qt::Key_P, "p");
  EXPECT_EQ(Titre().find("paused"), std::string::npos) << Titre();
  // A key the viewer has no row for changes nothing.
  Touche(Qt::Key_3, "3");
  EXPECT_NE(Titre().find(" - 4x"), std::string::npos) << Titre();
  Touche(Qt::Key_8, "8");
  ASSERT_TRUE(AttendQt([] { return SprJournalRejeuTermine(); }, 300000));
  EXPECT_TRUE(AttendQt([&] {
    return Titre().find(" - pass " + total + " of " + total + " (100%) - 8x") != std::string::npos;
  })) << Titre();
}

// "REPLAY" in the game's 3 x 5 dots in the field's top-left corner, on the
// screen and on the background the engine restores from; a game has none.
TEST_F(Visionneuse, TheFieldsCornerCarriesTheReplayMarkInTheViewerOnly) {
  // Each letter top row first; '#' a lit dot.
  const char *const lettres[6][5] = {
      {"###", "#.#", "###", "##.", "#.#"},  // R
      {"###", "#..", "###", "#..", "###"},  // E
      {"###", "#.#", "###", "#..", "#.."},  // P
      {"#..", "#..", "#..", "#..", "###"},  // L
      {"###", "#.#", "###", "#.#", "#.#"},  // A
      {"#.#", "#.#", ".#.", ".#.", ".#."},  // Y
  };
  // Where dot (column c, row r from the top) of letter k stands: 2 x 2
  // pixels every 3, letters 12 pixels apart, the top row 5 pixels down.
  auto Point = [](short s, int k, int c, int r) {
    int32_t couleur = -1;
    GowLitPixel(s, 4 + 12 * k + 3 * c, 384 - 5 - 3 * (r + 1), &couleur);
    return couleur;
  };
  auto Marque = [&](short s) {
    std::string faux;
    for (int k = 0; k < 6; k++)
      for (int r = 0; r < 5; r++)
        for (int c = 0; c < 3; c++) {
          bool allume = lettres[k][r][c] == '#';
          if ((Point(s, k, c, r) == 0x00C0C0C0) != allume)
            faux += " letter " + std::to_string(k) + " dot " + std::to_string(c) + "," + std::to_string(r);
        }
    return faux;
  };
  Demarre();
  ASSERT_TRUE(AttendQt([&] { return Marque(SprMotSeg.iddessin).empty(); }, 30000))
      << Marque(SprMotSeg.iddessin);
  EXPECT_EQ(Marque(SprMotSeg.idmemoire), "");
  // A repaint (every level start and lost life) keeps it.
  WowMsgPosteSansParam(DHHFEN, WOW_PEINT);
  AttendQt([] { return false; }, 300);
  EXPECT_EQ(Marque(SprMotSeg.iddessin), "");

  // The same window playing a game: no mark.
  delete fen;
  fen = nullptr;
  Wow_FenetresFin();
  Wow_Args.rejoue.clear();
  SprDonneesInit();
  GowSystemeInit();
  WowSystemeInit();
  FermeApropos ferme;  // the About dialog of the start
  WowAppliInit();
  fen = qobject_cast<QMainWindow *>(WOWFENETREEVNT[DHHFEN].hwnd);
  ASSERT_NE(fen, nullptr);
  ASSERT_TRUE(AttendQt([] { return SprMotSeg.phase == PHASE_EN_PAUSE; }));
  EXPECT_EQ(fen->windowTitle(), "Tuilerondo");
  EXPECT_NE(Point(SprMotSeg.iddessin, 0, 0, 0), 0x00C0C0C0);
  EXPECT_NE(Point(SprMotSeg.idmemoire, 0, 0, 0), 0x00C0C0C0);
  ferme.Arrete();
}

}  // namespace
