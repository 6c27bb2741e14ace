// The main window, offscreen, with the real engine task: start-up draws the
// first level, the panel, paddle and ball; the arrows, P and Game, New act
// on the game as a player expects; a missing level file is reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "layer/dow.h"
#include "layer/gow.h"
#include "layer/prive/gowtab.h"
#include "layer/prive/gowvue.h"
#include "layer/prive/wowslots.h"
#include "layer/sow.h"
#include "layer/wow.h"
#include "mainwin/tuiwin.h"
#include "playfield/cblitdec.h"
#include "playfield/mbdecors.h"
#include "support/attente.h"
#include "support/monde.h"

namespace {

// Level 1 has bricks in its top row and a wall below them; level 2 differs.
const std::vector<std::string> NIVEAUX = {
    "1234567111111111111\n"
    "...................\n"
    "XXXXXXX............\n",
    "7777777777777777777\n",
};

// Closes every modal box or dialog that opens (the About dialog of every
// start, the alerts), noting the text of the alerts.
struct FermeModaux {
  QTimer timer;
  std::vector<std::string> alertes;
  std::vector<std::string> dialogues;  // titles of the dialogs closed
  std::vector<int> largeurs;           // and their widths
  FermeModaux() {
    timer.setInterval(30);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget *w = QApplication::activeModalWidget();
      if (!w) return;
      if (QMessageBox *b = qobject_cast<QMessageBox *>(w)) {
        alertes.push_back(b->text().toStdString());
        b->accept();
      } else if (QDialog *d = qobject_cast<QDialog *>(w)) {
        dialogues.push_back(d->windowTitle().toStdString());
        largeurs.push_back(d->width());
        // The dialogs close through their own button.
        QList<QAbstractButton *> boutons = d->findChildren<QAbstractButton *>();
        if (!boutons.isEmpty()) boutons.front()->click();
        else d->done(0);
      }
    });
    timer.start();
  }
};

// The sprite's current picture as the store holds it, compared pixel by
// pixel with the window surface where the sprite stands.
bool SpriteMontre(const SOWSPRITE &s) {
  int32_t id = s.id + s.ibmp;
  for (const LIBSPRITE &b : TLibSprite) {
    if (b.id != id) continue;
    for (int y = 0; y < b.ty; y++)
      for (int x = 0; x < b.tx; x++) {
        int32_t ecran = -1, image = -2;
        GowLitPixel(SprMotSeg.iddessin, s.posx + x, s.posy + y, &ecran);
        GowLitPixel(SprMotSeg.idsprite, b.x + x, b.y + y, &image);
        if (ecran != image) return false;
      }
    return true;
  }
  return false;
}

// Whether grid cell (col, row from the top) on the window surface shows
// the picture of its character.
bool CaseMontre(int col, int ligne, char car) {
  int32_t id = KbIdBmpFromChar(mbiddecors, car);
  int x0 = col * 20, y0 = 384 - (ligne + 1) * 16;
  for (const LIBSPRITE &b : TLibSprite) {
    if (b.id != id || id == 0) continue;
    for (int y = 0; y < 16 && y < b.ty; y++)
      for (int x = 0; x < 20 && x < b.tx; x++) {
        int32_t ecran = -1, image = -2;
        GowLitPixel(SprMotSeg.iddessin, x0 + x, y0 + y, &ecran);
        GowLitPixel(SprMotSeg.idsprite, b.x + x, b.y + y, &image);
        if (ecran != image) return false;
      }
    return true;
  }
  return false;
}

class FenetrePrincipale : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string d = DossierTemporaire();
    std::filesystem::create_directories(d + "/config");
    setenv("XDG_CONFIG_HOME", (d + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (d + "/data").c_str(), 1);  // recorded games
    setenv("XDG_DATA_DIRS", (d + "/nulle-part").c_str(), 1);
    std::filesystem::create_directories(d + "/jeu");
    std::filesystem::current_path(d + "/jeu");
    EcritFichierNiveaux("VEZODAZO.DEC", NIVEAUX);
  }
  void Demarre() {
    SprDonneesInit();
    GowSystemeInit();
    WowSystemeInit();
    WowAppliInit();
    fen = qobject_cast<QMainWindow *>(WOWFENETREEVNT[DHHFEN].hwnd);
    ASSERT_NE(fen, nullptr);
  }
  // The first level waits for the serve.
  void DemarreJusquAuService() {
    Demarre();
    ASSERT_TRUE(AttendQt([] { return SprMotSeg.phase == PHASE_EN_PAUSE; }));
    // A pause pass has shown paddle and ball.
    ASSERT_TRUE(
        AttendQt([] { return SpriteMontre(SpriteTab[SPR_RAQUETTE]) && SpriteMontre(SpriteTab[SPR_BOULE]); }));
  }
  void TearDown() override {
    // The window goes while the loop runs: its destroy handler stops the
    // engine and frees the surfaces and the level file.
    if (WOWFENETREEVNT[DHHFEN].hwnd == fen && fen) delete fen;
    Wow_FenetresFin();
    QCoreApplication::processEvents();
  }
  void Touche(QEvent::Type t, int cle, bool repete = false, quint64 horodatage = 0, const char *texte = "") {
    QKeyEvent e(t, cle, Qt::NoModifier, QString::fromUtf8(texte), repete);
    e.setTimestamp(horodatage);
    QCoreApplication::sendEvent(fen, &e);
  }
  QAction *Commande(const char *menu, const char *item) {
    for (QAction *a : fen->menuBar()->actions())
      if (a->text() == menu && a->menu())
        for (QAction *b : a->menu()->actions())
          if (b->text() == item) return b;
    return nullptr;
  }
  FermeModaux modaux;
  QMainWindow *fen = nullptr;
};

TEST_F(FenetrePrincipale, StartUpDrawsTheFirstLevelThePanelAndPaddleAndBall) {
  DemarreJusquAuService();
  EXPECT_EQ(fen->windowTitle(), "Tuilerondo");
  EXPECT_EQ(fen->pos(), QPoint(20, 20));
  EXPECT_EQ(SprMotSeg.itableau, 0);
  // The About dialog opened over the first level at start.
  ASSERT_EQ(modaux.dialogues.size(), 1u);
  EXPECT_EQ(modaux.dialogues[0].rfind("About", 0), 0u) << modaux.dialogues[0];
  // The grid of level 1: bricks, empty cells and walls where the file has them.
  const char *haut = "1234567111111111111";
  for (int c = 0; c < 19; c++) EXPECT_TRUE(CaseMontre(c, 0, haut[c])) << "brick " << c;
  for (int c = 0; c < 7; c++) EXPECT_TRUE(CaseMontre(c, 2, 'X')) << "wall " << c;
  EXPECT_FALSE(CaseMontre(7, 2, 'X'));
  // The serve: paddle and ball shown where the engine placed them.
  EXPECT_TRUE(SpriteMontre(SpriteTab[SPR_RAQUETTE]));
  EXPECT_TRUE(SpriteMontre(SpriteTab[SPR_BOULE]));
  // The panel on the right: its dots (picture 107) on its ground (108),
  // with the labels and values written in dots.
  QImage ecran = GowImageSurface(SprMotSeg.iddessin);
  ASSERT_FALSE(ecran.isNull());
  if (getenv("DUMP")) ecran.save("/tmp/ecran.png");
  auto centre = [](int32_t id) {
    int32_t c = -1;
    for (const LIBSPRITE &b : TLibSprite)
      if (b.id == id) GowLitPixel(SprMotSeg.idsprite, b.x + b.tx / 2, b.y + b.ty / 2, &c);
    return c;
  };
  int32_t point = centre(107), fond = centre(108);
  ASSERT_NE(point, fond);
  int npoint = 0, nfond = 0;
  for (int y = 0; y < 384; y++)
    for (int x = 380; x < 580; x++) {
      int32_t c = -1;
      GowLitPixel(SprMotSeg.iddessin, x, y, &c);
      npoint += c == point;
      nfond += c == fond;
    }
  EXPECT_GT(npoint, 500);   // frame and six lines of text
  EXPECT_GT(nfond, 20000);  // most of the 200 x 384 panel
  // The client widget shows the window surface.
  GowVue *vue = dynamic_cast<GowVue *>(Wow_ClientDuSlot(DHHFEN));
  ASSERT_NE(vue, nullptr);
  EXPECT_EQ(vue->Surface(), SprMotSeg.iddessin);
}

TEST_F(FenetrePrincipale, ArrowEndsTheServePauseAndMovesThePaddle) {
  DemarreJusquAuService();
  int32_t x0 = SpriteTab[SPR_RAQUETTE].posx;
  Touche(QEvent::KeyPress, Qt::Key_Left);
  EXPECT_EQ(SprMotSeg.phase, PHASE_JEU);  // in the same handler
  EXPECT_EQ(SprMotSeg.direction, DIR_GAUCHE);
  ASSERT_TRUE(AttendQt([&] { return LuPendantLeJeu(SpriteTab[SPR_RAQUETTE].posx) < x0; }));
  Touche(QEvent::KeyRelease, Qt::Key_Left);
  EXPECT_EQ(SprMotSeg.direction, 0);
  Touche(QEvent::KeyPress, Qt::Key_Right);
  EXPECT_EQ(SprMotSeg.direction, DIR_DROITE);
  // Up and down have no row.
  Touche(QEvent::KeyPress, Qt::Key_Up);
  EXPECT_EQ(SprMotSeg.direction, DIR_DROITE);
}

TEST_F(FenetrePrincipale, HeldLeftWithAutoRepeatKeepsTheStepGrowing) {
  DemarreJusquAuService();
  quint64 t = 1000;
  Touche(QEvent::KeyPress, Qt::Key_Left, false, t);
  bool toujours_tenue = true;
  // X11's repeats: a marked release and press every 33 ms; the pair may be
  // handled in two goes, with engine ticks between them. Repeated until the
  // step has grown well past its start of 4 (about 50 ticks held), a minute
  // at most.
  QElapsedTimer tenue;
  tenue.start();
  while (LuPendantLeJeu(SpriteTab[SPR_RAQUETTE].pasx) < 8 && tenue.elapsed() < 60000) {
    PendantQt(18);
    t += 33;
    Touche(QEvent::KeyRelease, Qt::Key_Left, true, t);
    PendantQt(15);
    toujours_tenue = toujours_tenue && SprMotSeg.direction == DIR_GAUCHE;
    Touche(QEvent::KeyPress, Qt::Key_Left, true, t);
  }
  EXPECT_TRUE(toujours_tenue);
  EXPECT_GE(LuPendantLeJeu(SpriteTab[SPR_RAQUETTE].pasx), 8);
  Touche(QEvent::KeyRelease, Qt::Key_Left, false, t + 40);
  AttendQt([] { return SprMotSeg.direction == 0; });
  EXPECT_EQ(SprMotSeg.direction, 0);  // the real release, after its short hold
}

TEST_F(FenetrePrincipale, PPausesOnlyInPlay) {
  DemarreJusquAuService();
  Touche(QEvent::KeyPress, Qt::Key_P, false, 0, "p");
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);  // the serve pause is not play
  Touche(QEvent::KeyPress, Qt::Key_Right);
  ASSERT_EQ(SprMotSeg.phase, PHASE_JEU);
  Touche(QEvent::KeyPress, Qt::Key_P, false, 0, "p");
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
  EXPECT_EQ(SprMotSeg.direction, 0);
  Touche(QEvent::KeyPress, Qt::Key_Left);
  ASSERT_EQ(SprMotSeg.phase, PHASE_JEU);
  Touche(QEvent::KeyPress, Qt::Key_P, false, 0, "P");  // upper case alike
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
}

TEST_F(FenetrePrincipale, MTurnsTheSoundOffAndOnAgainWhileTheGameGoesOn) {
  DemarreJusquAuService();
  Touche(QEvent::KeyPress, Qt::Key_Right);
  ASSERT_EQ(SprMotSeg.phase, PHASE_JEU);
  SowMuet(0);
  Sow_DemandesLues();
  Touche(QEvent::KeyPress, Qt::Key_M, false, 0, "m");
  SowJoue(5);
  EXPECT_EQ(Sow_DemandesLues(), 0u) << "M did not turn the sound off";
  EXPECT_EQ(SprMotSeg.phase, PHASE_JEU);               // play goes on
  Touche(QEvent::KeyPress, Qt::Key_M, false, 0, "M");  // upper case alike
  SowJoue(5);
  EXPECT_NE(Sow_DemandesLues() & (1u << 5), 0u) << "M did not turn the sound back on";
  // The engine's own requests reach the word again: the ball's rebounds.
  uint32_t vus = 0;
  EXPECT_TRUE(AttendQt([&vus] { return (vus |= Sow_DemandesLues()) != 0; }, 30000));
}

TEST_F(FenetrePrincipale, GameNewRestartsAtLevelOneWithThreeLivesAndScoreZero) {
  DemarreJusquAuService();
  int32_t x0 = SpriteTab[SPR_RAQUETTE].posx;
  Touche(QEvent::KeyPress, Qt::Key_Left);
  ASSERT_TRUE(AttendQt([&] { return LuPendantLeJeu(SpriteTab[SPR_RAQUETTE].posx) < x0; }));  // in play
  // Stop the engine to set a game in progress, then let it run again.
  SprArretTache(DHHFEN);
  SprMotSeg.score = 1230;
  SprMotSeg.nbvie = 1;
  SprMotSeg.itableau = 1;
  SprLanceTache(DHHFEN);
  QAction *nouveau = Commande("&Game", "&New");
  ASSERT_NE(nouveau, nullptr);
  nouveau->trigger();
  ASSERT_TRUE(AttendQt([] { return SprMotSeg.phase == PHASE_EN_PAUSE; }));
  EXPECT_EQ(SprMotSeg.score, 0);
  EXPECT_EQ(SprMotSeg.nbvie, 3);
  EXPECT_EQ(SprMotSeg.itableau, 0);
  AttendQt([] { return CaseMontre(1, 0, '2'); });
  EXPECT_TRUE(CaseMontre(1, 0, '2'));  // level 1 again, not level 2's 7s
}

// Ctrl+N and Ctrl+Q do Game, New and Game, Quit; N alone does nothing, and
// a letter with Ctrl that has no row of its own is the letter (Ctrl+P
// pauses as P does).
TEST_F(FenetrePrincipale, CtrlNIsGameNewAndCtrlQIsGameQuit) {
  auto Ctrl = [this](int cle, const char *texte) {
    QKeyEvent e(QEvent::KeyPress, cle, Qt::ControlModifier, QString::fromUtf8(texte));
    QCoreApplication::sendEvent(fen, &e);
  };
  DemarreJusquAuService();
  Touche(QEvent::KeyPress, Qt::Key_Right);
  ASSERT_EQ(SprMotSeg.phase, PHASE_JEU);
  Ctrl(Qt::Key_P, "\x10");
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
  // A game in progress, set with the engine stopped.
  SprArretTache(DHHFEN);
  SprMotSeg.score = 1230;
  SprMotSeg.nbvie = 1;
  SprMotSeg.itableau = 1;
  SprLanceTache(DHHFEN);
  Touche(QEvent::KeyPress, Qt::Key_N, false, 0, "n");
  EXPECT_NE(SprMotSeg.phase, PHASE_DEBUT_DE_PARTIE);
  EXPECT_EQ(SprMotSeg.score, 1230);
  Ctrl(Qt::Key_N, "\x0e");
  ASSERT_TRUE(AttendQt([] { return SprMotSeg.phase == PHASE_EN_PAUSE && SprMotSeg.nbvie == 3; }));
  EXPECT_EQ(SprMotSeg.score, 0);
  EXPECT_EQ(SprMotSeg.itableau, 0);
  QTimer::singleShot(0, [&Ctrl] { Ctrl(Qt::Key_Q, "\x11"); });
  EXPECT_EQ(Wow_Boucle(), 0);
  EXPECT_EQ(WOWFENETREEVNT[DHHFEN].hwnd, fen);  // the window is still there, as after Game, Quit
}

TEST_F(FenetrePrincipale, MenuCommandsOpenTheirDialogsWhileTheGameGoesOn) {
  struct Cas {
    const char *menu;  // null: on the menu bar itself
    const char *item;
    const char *titre;  // the dialog's title starts so
  };
  const Cas cas[] = {
      {"&Info", "&Best of", "Best score"},
      {"&Info", "&About", "About Tuilerondo"},
      {"&Info", "How to &play", "About Tuilerondo"},  // deliberate: About's caption
      {nullptr, "&Options", "Options"},
  };
  DemarreJusquAuService();
  std::vector<int> largeurs;
  for (const Cas &c : cas) {
    QAction *a = nullptr;
    if (c.menu) a = Commande(c.menu, c.item);
    else
      for (QAction *b : fen->menuBar()->actions())
        if (b->text() == c.item) a = b;
    ASSERT_NE(a, nullptr) << c.item;
    modaux.dialogues.clear();
    modaux.largeurs.clear();
    a->trigger();  // modal: returns once the dialog is closed
    ASSERT_EQ(modaux.dialogues.size(), 1u) << c.item;
    EXPECT_EQ(modaux.dialogues[0].rfind(c.titre, 0), 0u) << c.item << ": " << modaux.dialogues[0];
    largeurs.push_back(modaux.largeurs.back());
  }
  EXPECT_GT(largeurs[2], largeurs[1]);         // How to play is its own, larger dialog
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);  // the game waits for its serve still
}

TEST_F(FenetrePrincipale, RepaintShowsTheMemorySurface) {
  DemarreJusquAuService();
  // Spoil the screen's field, then ask for a repaint as the engine does.
  GowPinceau(SprMotSeg.iddessin, 0x00ff00ff, 1, 0);
  GowRectangle(SprMotSeg.iddessin, 0, 200, 380, 384, 1);
  ASSERT_FALSE(CaseMontre(0, 0, '1'));
  WowMsgPosteSansParam(DHHFEN, WOW_PEINT);
  ASSERT_TRUE(AttendQt([] { return CaseMontre(0, 0, '1'); }));
}

TEST_F(FenetrePrincipale, QuitEndsTheLoopAndStoresTheSettings) {
  DemarreJusquAuService();
  QAction *quitter = Commande("&Game", "&Quit");
  ASSERT_NE(quitter, nullptr);
  QTimer::singleShot(0, quitter, &QAction::trigger);
  EXPECT_EQ(Wow_Boucle(), 0);
  SprArretTache(DHHFEN);
  WowAppliTermine();
  std::string ini = DossierTemporaire() + "/config/Quintavell/TUILROND.ini";
  EXPECT_TRUE(std::filesystem::exists(ini)) << ini;
  EXPECT_EQ(WOWFENETREEVNT[DHHFEN].hwnd, fen);  // the window is still there
}

TEST_F(FenetrePrincipale, MissingLevelFileIsReportedAndTheLoopEndsWithAFailure) {
  std::filesystem::remove("VEZODAZO.DEC");
  Demarre();
  EXPECT_EQ(Wow_Boucle(), 1);
  ASSERT_EQ(modaux.alertes.size(), 1u);
  EXPECT_NE(modaux.alertes[0].find("VEZODAZO.DEC"), std::string::npos) << modaux.alertes[0];
  // The engine task is made on the window thread: none was.
  for (int i = 0; i < DOW_NBTACHE; i++) EXPECT_EQ(DOWTACHEIDPRESENT[i], 0) << i;
  EXPECT_EQ(SprMotSeg.phase, 0);          // the engine never started
  EXPECT_TRUE(modaux.dialogues.empty());  // nor did the About dialog open
}

}  // namespace
