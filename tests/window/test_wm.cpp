// The window under a real window manager (openbox on a private 2560 x 1600
// Xvfb): the field's zoom and the window's size at each zoom, clicks in game
// pixels, full screen and back, the frame hints the window manager reads,
// the pause when another application takes the focus, and Game, New during
// the last life's explosion.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "fermeapropos.h"
#include "layer/gow.h"
#include "layer/prive/gowvue.h"
#include "layer/prive/wowargs.h"
#include "layer/prive/wowslots.h"
#include "layer/prive/wowzoom.h"
#include "layer/wow.h"
#include "mainwin/tuiwin.h"
#include "support/monde.h"
#include "x11.h"

// The window's pixels as 0xRRGGBB, rows from the top (tests/hardening).
bool CaptureFenetre(unsigned long fenetre, int *tx, int *ty, unsigned *px, int max);

namespace {

// Waits for a state, up to a generous time; true once it holds.
bool Attend(const std::function<bool()> &etat, int ms = 30000) { return AttendEtat(etat, ms); }

// Asks the window manager to activate window id until it is the active one:
// a request the manager drops under load is asked again, and a window that
// never becomes active gives false after about a minute instead of a hang.
bool ActiveFenetre(const std::string &id) {
  for (int essai = 0; essai < 6; essai++)
    if (std::system(("timeout 10 xdotool windowactivate --sync " + id).c_str()) == 0) return true;
  return false;
}

// Activates window id until Qt sees fen as its active window. The window
// manager may believe the window active already (it handed the focus back
// when the About dialog closed) while Qt missed that focus: each retry
// first moves the X focus to the root window, so that the activation after
// it is a fresh focus change. On failure, says which windows were active.
::testing::AssertionResult ActiveJusquAQt(const std::string &id, QWidget *fen) {
  std::string racine;  // asked of the server only when a retry needs it
  for (int essai = 0; essai < 6; essai++) {
    if (essai > 0) {
      if (racine.empty()) racine = Sortie("xwininfo -root | awk '/Window id/ {print $4}'");
      std::system(("timeout 5 xdotool windowfocus " + racine).c_str());
    }
    if (!ActiveFenetre(id)) return ::testing::AssertionFailure() << "xdotool could not activate " << id;
    if (AttendEtat([fen] { return QApplication::activeWindow() == fen; }, 5000))
      return ::testing::AssertionSuccess();
  }
  QWidget *qt = QApplication::activeWindow();
  return ::testing::AssertionFailure()
         << "Qt never saw " << id << " active; X's active window " << Sortie("xdotool getactivewindow 2>&1")
         << ", Qt's " << (qt ? qt->windowTitle().toStdString() : std::string("none"));
}

void Xdotool(const std::string &args) {
  std::string c = "xdotool " + args;
  ASSERT_EQ(std::system(c.c_str()), 0) << c;
}

// Another application: a small X client with a window of its own, started
// through the shell (a plain fork, which the thread checker follows) and
// ended with the object. Its window's id once it shows.
struct AutreAppli {
  int pid = 0;
  std::string id;
  explicit AutreAppli(const std::string &titre) {
    pid = std::atoi(
        Sortie("xmessage -title '" + titre + "' 'another application' >/dev/null 2>&1 & echo $!").c_str());
    id = Sortie("timeout 60 xdotool search --sync --onlyvisible --name '^" + titre + "$' | head -n1");
    id.erase(id.find_last_not_of("\n") + 1);
  }
  ~AutreAppli() {
    if (pid > 0) kill(pid, SIGTERM);
  }
};

std::string Id(WId w) { return std::to_string(static_cast<unsigned long>(w)); }

// Where the X server has a window and how large it is (its own area, frame
// excluded), as xwininfo reads it.
struct Geometrie {
  int x = -1, y = -1, l = -1, h = -1;
  bool operator==(const Geometrie &o) const { return x == o.x && y == o.y && l == o.l && h == o.h; }
};

Geometrie GeometrieX(const std::string &id) {
  std::string t = Sortie("xwininfo -id " + id + " 2>/dev/null");
  auto champ = [&t](const char *nom) {
    size_t p = t.find(nom);
    return p == std::string::npos ? -1 : std::atoi(t.c_str() + p + std::strlen(nom));
  };
  return {champ("Absolute upper-left X:"), champ("Absolute upper-left Y:"), champ("Width:"),
          champ("Height:")};
}

std::string Propriete(const std::string &id, const char *nom) {
  return Sortie("xprop -id " + id + " " + nom + " 2>/dev/null");
}

// The window manager has taken the window in: it gave it a frame.
bool Cadree(const std::string &id) {
  return Propriete(id, "_NET_FRAME_EXTENTS").find(" = ") != std::string::npos;
}

bool PleinEcranX(const std::string &id) {
  return Propriete(id, "_NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
}

// What the window's table saw: presses of a few keys, clicks, and the
// application losing the focus.
std::vector<int> touches;
std::vector<std::pair<int, QPoint>> clics;  // button event and game pixel
int quittes = 0;

template <int N>
int32_t Touche(HFEN) {
  touches.push_back(N);
  return 0;
}

template <int E>
int32_t Clic(HFEN, WOW_PARAM_XY *xy) {
  clics.push_back({E, QPoint(xy->x, xy->y)});
  return 0;
}

int32_t Quitte(HFEN) {
  quittes++;
  return 0;
}

template <int E>
WOW_FCT CommeFct() {
  return reinterpret_cast<WOW_FCT>(reinterpret_cast<void (*)()>(&Clic<E>));
}

const WOW_EVNTFONCTION Table[] = {
    {WOW_TOUCHE_PRESSEE, 48, Touche<48>},    // 0 (Ctrl+0's key)
    {WOW_TOUCHE_PRESSEE, 122, Touche<122>},  // F11
    {WOW_TOUCHE_PRESSEE, 80, Touche<80>},    // P, to show keys still reach the table
    {WOW_CLIC_GAUCHE, 0, CommeFct<WOW_CLIC_GAUCHE>()},
    {WOW_CLIC_DROIT, 0, CommeFct<WOW_CLIC_DROIT>()},
    {WOW_APPLI_INACTIVE, 0, Quitte},
};

// One window of the layer with the table above, at the zoom given for the
// run (0: the stored or automatic one), taken in by the window manager and
// holding the focus.
class FenetreWm : public ::testing::Test {
 protected:
  void Ouvre(int zoom) {
    Wow_Args.zoom = zoom;
    WowSystemeInit();
    ASSERT_EQ(WowFenetreTableReponse(100, sizeof Table / sizeof Table[0], Table, nullptr), 0);
    HFEN h;
    WowFenetreStandardCree(100, "zoom", &h, 2);
    fen = qobject_cast<QMainWindow *>(WOWFENETREEVNT[h].hwnd);
    ASSERT_NE(fen, nullptr);
    vue = dynamic_cast<GowVue *>(fen->centralWidget());
    ASSERT_NE(vue, nullptr);
    id = Id(fen->winId());
    ASSERT_TRUE(Attend([this] { return fen->isVisible() && Cadree(id); }));
    ASSERT_NO_FATAL_FAILURE(Active());
    touches.clear();
    clics.clear();
    quittes = 0;
  }
  void Active() { ASSERT_TRUE(ActiveJusquAQt(id, fen)); }
  void SetUp() override {
    if (!X11Present) GTEST_SKIP() << "Xvfb, xdotool, xprop or openbox is not installed";
  }
  void TearDown() override {
    Wow_Args.zoom = 0;
    Wow_FenetresFin();
    QCoreApplication::processEvents();
  }
  // The size the window has at zoom z: the field and the menu bar.
  QSize TailleA(int z) const { return QSize(580 * z, 384 * z + fen->menuBar()->height()); }
  bool ALaTaille(int z) const {
    Geometrie g = GeometrieX(id);
    return vue->size() == QSize(580 * z, 384 * z) && g.l == TailleA(z).width() && g.h == TailleA(z).height();
  }
  QMainWindow *fen = nullptr;
  GowVue *vue = nullptr;
  std::string id;
};

// Each zoom given for the run gives a window of exactly that many times the
// field, which the window manager is told it cannot resize.
TEST_F(FenetreWm, TheWindowHoldsTheFieldAtEachZoom) {
  for (int z : {1, 2, 3}) {
    SCOPED_TRACE(z);
    ASSERT_NO_FATAL_FAILURE(Ouvre(z));
    ASSERT_TRUE(Attend([&] { return ALaTaille(z); })) << GeometrieX(id).l << "x" << GeometrieX(id).h;
    std::string taille = std::to_string(TailleA(z).width()) + " by " + std::to_string(TailleA(z).height());
    std::string indices = Propriete(id, "WM_NORMAL_HINTS");
    EXPECT_NE(indices.find("minimum size: " + taille), std::string::npos) << indices;
    EXPECT_NE(indices.find("maximum size: " + taille), std::string::npos) << indices;
    Wow_FenetresFin();
    QCoreApplication::processEvents();
  }
}

// Ctrl+Plus and Ctrl+Minus step the zoom between 1 and 4, Ctrl+0 goes back
// to the automatic zoom of this screen; the window's table never sees them.
TEST_F(FenetreWm, TheZoomKeysResizeTheWindowAndStayTheLayers) {
  ASSERT_NO_FATAL_FAILURE(Ouvre(1));
  ASSERT_TRUE(Attend([&] { return ALaTaille(1); }));
  struct Pas {
    const char *touche;
    int zoom;
  } pas[] = {{"ctrl+plus", 2},  {"ctrl+plus", 3},  {"ctrl+KP_Add", 4}, {"ctrl+plus", 4}, {"ctrl+minus", 3},
             {"ctrl+minus", 2}, {"ctrl+minus", 1}, {"ctrl+minus", 1},  {"ctrl+equal", 2}};
  for (const Pas &p : pas) {
    SCOPED_TRACE(p.touche);
    Xdotool(std::string("key ") + p.touche);
    Xdotool("key p");  // a key of the table after it: seen once the zoom key was handled
    ASSERT_TRUE(Attend([] { return !touches.empty(); }));
    touches.clear();
    ASSERT_TRUE(Attend([&] { return ALaTaille(p.zoom); }))
        << vue->ZoomActuel() << " " << GeometrieX(id).l << "x" << GeometrieX(id).h;
  }
  // The automatic zoom of this 2560 x 1600 screen, whatever its frame: 3.
  QRect dispo = fen->screen()->availableGeometry();
  ASSERT_EQ(Wow_ZoomAuto(dispo.width(), dispo.height(), 2, 60), 3);
  Xdotool("key ctrl+0");
  ASSERT_TRUE(Attend([&] { return ALaTaille(3); }));
  Xdotool("key ctrl+minus ctrl+0 F11 F11 p");
  ASSERT_TRUE(Attend([] { return !touches.empty(); }));
  EXPECT_EQ(touches, std::vector<int>{80});  // neither 0 nor F11 reached the table
}

// At zoom 3 a click lands on the game pixel under it, as it is reported.
TEST_F(FenetreWm, ClicksAreReportedInGamePixelsAtZoomThree) {
  ASSERT_NO_FATAL_FAILURE(Ouvre(3));
  ASSERT_TRUE(Attend([&] { return ALaTaille(3); }));
  struct Cas {
    QPoint jeu;
    QPoint dans;  // where in the 3 x 3 square of the pixel
    int bouton;
  } cas[] = {{{123, 45}, {1, 1}, 1},
             {{0, 0}, {0, 0}, 1},
             {{579, 383}, {2, 2}, 1},
             {{300, 200}, {2, 0}, 3},
             {{17, 381}, {0, 2}, 1}};
  for (const Cas &c : cas) {
    SCOPED_TRACE(testing::Message() << c.jeu.x() << "," << c.jeu.y());
    clics.clear();
    QPoint p = vue->mapTo(fen, c.jeu * 3 + c.dans);
    Xdotool("mousemove --window " + id + " " + std::to_string(p.x()) + " " + std::to_string(p.y()));
    Xdotool("click " + std::to_string(c.bouton));
    ASSERT_TRUE(Attend([] { return !clics.empty(); }));
    EXPECT_EQ(clics.front().first, c.bouton == 1 ? WOW_CLIC_GAUCHE : WOW_CLIC_DROIT);
    EXPECT_EQ(clics.front().second, c.jeu);
  }
}

// F11 shows the field full screen at the largest zoom that fits, centred on
// black, the menu bar still there and opened from the keyboard; clicks still
// land on game pixels; F11 again gives the window back its size and place.
TEST_F(FenetreWm, FullScreenAndBack) {
  ASSERT_NO_FATAL_FAILURE(Ouvre(2));
  ASSERT_TRUE(Attend([&] { return ALaTaille(2); }));
  Geometrie avant = GeometrieX(id);
  Xdotool("key F11");
  QRect ecran = fen->screen()->geometry();
  ASSERT_TRUE(Attend([&] {
    Geometrie g = GeometrieX(id);
    return PleinEcranX(id) && g.l == ecran.width() && g.h == ecran.height() && vue->width() == ecran.width();
  }));
  int z = Wow_ZoomQuiTient(vue->width(), vue->height());
  EXPECT_EQ(z, 4);  // 2560 x (1600 less the menu bar)
  EXPECT_EQ(vue->ZoomActuel(), z);
  EXPECT_TRUE(fen->menuBar()->isVisible());
  QPoint origine((vue->width() - 580 * z) / 2, (vue->height() - 384 * z) / 2);
  QImage vu = vue->grab().toImage();
  EXPECT_EQ(vu.pixel(origine.x() / 2, vue->height() / 2) & 0xffffff, 0u);  // black beside the field

  clics.clear();
  QPoint p = vue->mapTo(fen, origine + QPoint(200, 100) * z + QPoint(1, 3));
  Xdotool("mousemove --window " + id + " " + std::to_string(p.x()) + " " + std::to_string(p.y()));
  Xdotool("click 1");
  ASSERT_TRUE(Attend([] { return !clics.empty(); }));
  EXPECT_EQ(clics.front().second, QPoint(200, 100));

  // Alt alone takes the keyboard to the menu bar; Return opens its menu.
  Xdotool("key alt");
  EXPECT_TRUE(Attend([this] { return fen->menuBar()->activeAction() != nullptr; }));
  Xdotool("key Return");
  EXPECT_TRUE(Attend([] { return QApplication::activePopupWidget() != nullptr; }));
  Xdotool("key Escape");  // closes the menu, the menu bar keeps the keyboard
  ASSERT_TRUE(Attend([] { return QApplication::activePopupWidget() == nullptr; }));
  Xdotool("key Escape");  // leaves the menu bar
  ASSERT_TRUE(Attend([this] { return fen->menuBar()->activeAction() == nullptr; }));
  ASSERT_NO_FATAL_FAILURE(Active());

  Xdotool("key F11");
  ASSERT_TRUE(Attend([&] { return !PleinEcranX(id) && ALaTaille(2) && GeometrieX(id) == avant; }))
      << GeometrieX(id).x << "," << GeometrieX(id).y << " " << GeometrieX(id).l << "x" << GeometrieX(id).h
      << " before " << avant.x << "," << avant.y;
}

// In full screen the zoom keys step the field's zoom within what fits the
// screen (Ctrl+0: the largest), a grey line frames the field on the black,
// and the window comes back at its own zoom.
TEST_F(FenetreWm, FullScreenZoomKeysAndTheFieldsFrame) {
  ASSERT_NO_FATAL_FAILURE(Ouvre(2));
  ASSERT_TRUE(Attend([&] { return ALaTaille(2); }));
  Xdotool("key F11");
  ASSERT_TRUE(Attend([&] { return PleinEcranX(id) && vue->width() == fen->screen()->geometry().width(); }));
  ASSERT_TRUE(Attend([&] { return vue->ZoomActuel() == 4; }));
  struct Pas {
    const char *touche;
    int zoom;
  } pas[] = {{"ctrl+minus", 3}, {"ctrl+minus", 2}, {"ctrl+minus", 1}, {"ctrl+minus", 1},
             {"ctrl+plus", 2},  {"ctrl+0", 4},     {"ctrl+plus", 4},  {"ctrl+minus", 3}};
  for (const Pas &p : pas) {
    SCOPED_TRACE(p.touche);
    touches.clear();
    Xdotool(std::string("key ") + p.touche + " p");
    ASSERT_TRUE(Attend([] { return !touches.empty(); }));
    EXPECT_EQ(vue->ZoomActuel(), p.zoom);
    int z = vue->ZoomActuel();
    QPoint origine((vue->width() - 580 * z) / 2, (vue->height() - 384 * z) / 2);
    QImage vu = vue->grab().toImage();
    // The line lies one field pixel out from the field, with black on both
    // of its sides.
    const QPoint gris[] = {origine + QPoint(-z - 1, 100 * z), origine + QPoint(581 * z, 200 * z),
                           origine + QPoint(290 * z, -z - 1), origine + QPoint(100 * z, 385 * z)};
    for (QPoint g : gris) EXPECT_EQ(vu.pixel(g) & 0xffffff, 0x808080u) << g.x() << "," << g.y();
    EXPECT_EQ(vu.pixel(origine + QPoint(-1, 100 * z)) & 0xffffff, 0u);
    EXPECT_EQ(vu.pixel(origine + QPoint(-2 * z - 1, 100 * z)) & 0xffffff, 0u);
  }
  Xdotool("key F11");
  ASSERT_TRUE(Attend([&] { return !PleinEcranX(id) && ALaTaille(2); }));
}

// Another application taking the focus is reported to the window, once;
// the window's own menu and a dialog of the program taking it are not.
TEST_F(FenetreWm, OnlyAnotherApplicationTakingTheFocusIsReported) {
  ASSERT_NO_FATAL_FAILURE(Ouvre(1));
  AutreAppli autre("tuilerondo-autre");
  ASSERT_GT(autre.pid, 0);
  ASSERT_FALSE(autre.id.empty());
  ASSERT_NO_FATAL_FAILURE(Active());
  quittes = 0;

  Xdotool("key alt+g");
  ASSERT_TRUE(Attend([] { return QApplication::activePopupWidget() != nullptr; }));
  Xdotool("key Escape");
  ASSERT_TRUE(Attend([] { return QApplication::activePopupWidget() == nullptr; }));
  QDialog dialogue(fen);
  dialogue.setWindowTitle("own dialog");
  dialogue.setModal(true);
  dialogue.show();
  ASSERT_TRUE(Attend([&] { return QGuiApplication::focusWindow() == dialogue.windowHandle(); }));
  EXPECT_EQ(quittes, 0);
  EXPECT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);

  ASSERT_TRUE(ActiveFenetre(autre.id)) << autre.id;
  ASSERT_TRUE(Attend([] { return quittes > 0; }));
  EXPECT_EQ(quittes, 1);
  dialogue.hide();
}

// The game in the folder named, on one level of bricks, started as main
// starts it: the About dialog of the start closed, the window active, then
// a held Right that serves and stays held. Sets *fen to the main window.
void JoueAuServiceTenu(const std::string &nom, QMainWindow **fen) {
  std::string d = DossierTemporaire() + "/" + nom;
  std::filesystem::create_directories(d + "/config");
  setenv("XDG_CONFIG_HOME", (d + "/config").c_str(), 1);
  std::filesystem::current_path(d);
  EcritFichierNiveaux("VEZODAZO.DEC", {"1111111111111111111\n"});
  SprDonneesInit();
  GowSystemeInit();
  WowSystemeInit();
  FermeApropos ferme;  // the About dialog of the start
  WowAppliInit();
  *fen = qobject_cast<QMainWindow *>(WOWFENETREEVNT[DHHFEN].hwnd);
  ASSERT_NE(*fen, nullptr);
  std::string id = Id((*fen)->winId());
  ASSERT_TRUE(Attend([] { return SprMotSeg.phase == PHASE_EN_PAUSE; }));
  ASSERT_TRUE(Attend([] { return QApplication::activeModalWidget() == nullptr; }));
  ferme.Arrete();
  ASSERT_TRUE(ActiveJusquAQt(id, *fen));
  Xdotool("keydown Right");  // serves, and stays held
  ASSERT_TRUE(Attend([] { return SprMotSeg.phase == PHASE_JEU && SprMotSeg.direction == DIR_DROITE; }));
}

// The game itself: another application taking the focus during play
// pauses it as P does and stops the paddle, though the arrow was still
// held; coming back leaves the pause, and an arrow ends it.
TEST(JeuWm, AnotherApplicationTakingTheFocusPausesTheGame) {
  if (!X11Present) GTEST_SKIP() << "Xvfb, xdotool, xprop or openbox is not installed";
  AutreAppli autre("tuilerondo-ailleurs");
  ASSERT_GT(autre.pid, 0);
  ASSERT_FALSE(autre.id.empty());

  QMainWindow *fen = nullptr;
  JoueAuServiceTenu("focus", &fen);
  if (HasFatalFailure()) return;
  std::string id = Id(fen->winId());
  ASSERT_TRUE(ActiveFenetre(autre.id)) << autre.id;
  EXPECT_TRUE(Attend([] { return SprMotSeg.phase == PHASE_EN_PAUSE && SprMotSeg.direction == 0; }))
      << SprMotSeg.phase << " " << SprMotSeg.direction;
  Xdotool("keyup Right");  // released in the other application

  ASSERT_TRUE(ActiveJusquAQt(id, fen));
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);  // coming back does not resume
  EXPECT_EQ(SprMotSeg.direction, 0);
  Xdotool("keydown Left");
  EXPECT_TRUE(Attend([] { return SprMotSeg.phase == PHASE_JEU && SprMotSeg.direction == DIR_GAUCHE; }))
      << SprMotSeg.phase << " " << SprMotSeg.direction;
  Xdotool("keyup Left");
  EXPECT_TRUE(Attend([] { return SprMotSeg.direction == 0; }));

  delete fen;  // its destroy handler stops the engine and frees the surfaces
  Wow_FenetresFin();
}

// An arrow released while one of the game's own dialogs has the keys: the
// window never sees the release, yet the paddle stops, and the game goes
// on unpaused (only another application pauses it).
TEST(JeuWm, AnArrowReleasedIntoTheGamesOwnDialogStopsThePaddle) {
  if (!X11Present) GTEST_SKIP() << "Xvfb, xdotool, xprop or openbox is not installed";
  QMainWindow *fen = nullptr;
  JoueAuServiceTenu("focus-dialogue", &fen);
  if (HasFatalFailure()) return;

  // The About dialog runs its own loop on this thread: the player's hands
  // are a thread of their own, which releases the arrow once the dialog is
  // the active window, then closes it.
  const std::string titre = fen->windowTitle().toStdString();
  std::atomic<bool> fini{false}, dialogue_vu{false};
  std::atomic<int32_t> direction_apres{-1}, phase_apres{-1};
  const int32_t vies_avant = SprMotSeg.nbvie;
  std::thread mains([&] {
    for (int i = 0; i < 600 && !dialogue_vu; i++) {
      std::string actif = Sortie("xdotool getactivewindow getwindowname 2>/dev/null");
      dialogue_vu = actif.rfind("About", 0) == 0;
      if (!dialogue_vu) usleep(100000);
    }
    std::system("xdotool keyup Right");
    for (int i = 0; i < 100 && SprMotSeg.direction != 0; i++) usleep(100000);
    direction_apres = SprMotSeg.direction.load();
    phase_apres = SprMotSeg.phase.load();
    std::system("xdotool key Return");  // the dialog's OK
    fini = true;
  });
  QTimer::singleShot(0, [] { MenApropos(DHHFEN); });
  const bool rendu = Attend([&] { return fini.load(); }, 90000);
  if (!rendu) std::system("xdotool key Return");
  mains.join();
  ASSERT_TRUE(rendu);
  EXPECT_TRUE(dialogue_vu) << "the About dialog never became the active window";
  EXPECT_EQ(direction_apres, 0) << "the paddle kept the direction of an arrow released in the dialog";
  // The game's own dialog does not pause the game (a lost life's serve pause aside).
  if (SprMotSeg.nbvie == vies_avant) {
    EXPECT_EQ(phase_apres, PHASE_JEU);
  }
  EXPECT_TRUE(Attend([] { return QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(SprMotSeg.direction, 0);

  delete fen;  // its destroy handler stops the engine and frees the surfaces
  Wow_FenetresFin();
}

// Bits of _MOTIF_WM_HINTS: functions and decorations.
enum : unsigned {
  F_RESIZE = 2,
  F_MOVE = 4,
  F_MINIMIZE = 8,
  F_MAXIMIZE = 16,
  F_CLOSE = 32,
  D_BORDER = 2,
  D_RESIZEH = 4,
  D_TITLE = 8,
  D_MENU = 16,
  D_MINIMIZE = 32,
  D_MAXIMIZE = 64,
};

struct Motif {
  unsigned drapeaux = 0, fonctions = 0, decorations = 0;
};

Motif MotifDe(const std::string &id) {
  std::string t = Propriete(id, "_MOTIF_WM_HINTS");
  Motif m;
  size_t p = t.find(" = ");
  if (p != std::string::npos)
    std::sscanf(t.c_str() + p + 3, "%x, %x, %x", &m.drapeaux, &m.fonctions, &m.decorations);
  return m;
}

// A run of the real program on this display, in a folder of its own.
struct Programme {
  QProcess p;
  std::string dossier;
  explicit Programme(const std::string &nom) : dossier(DossierTemporaire() + "/" + nom) {
    std::filesystem::create_directories(dossier + "/config");
    EcritFichierNiveaux(dossier + "/VEZODAZO.DEC", {"1111111111111111111\n"});
  }
  void Lance(const QStringList &args) {
    Lancement l;
    l.exe = TUILERONDO_EXE;
    l.racine = dossier;
    l.ecran = std::getenv("DISPLAY");
    l.args = args;
    ASSERT_TRUE(::Lance(p, l));
  }
  // Its window of that title once shown, "" if none comes.
  std::string Fenetre(const char *titre) { return AttendFenetre(p, std::getenv("DISPLAY"), titre); }
  // Closes the About dialog of the start with Return; gives the main window.
  std::string Demarre(const QStringList &args) {
    Lance(args);
    std::string a = Fenetre("^About");
    if (a.empty()) return "";
    if (ActiveFenetre(a)) std::system("xdotool key Return");
    std::string m = Fenetre("^Tuilerondo$");
    ActiveFenetre(m);
    return m;
  }
  // Game, Quit from the keyboard; true when the program ended with status 0.
  bool Quitte(const std::string &m) {
    // Q once the Game menu's popup is shown (one more window of the game).
    std::string fenetres =
        "xdotool search --onlyvisible --pid " + std::to_string(p.processId()) + " 2>/dev/null | wc -l";
    int avant = std::atoi(Sortie(fenetres).c_str());
    if (!ActiveFenetre(m)) return false;
    std::system("xdotool key alt+g");
    if (!Attend([&] { return std::atoi(Sortie(fenetres).c_str()) > avant; })) return false;
    std::system("xdotool key q");
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  std::string Reglages() const {
    std::ifstream f(dossier + "/config/Quintavell/TUILROND.ini");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  ~Programme() {
    if (p.state() != QProcess::NotRunning) {
      p.kill();
      p.waitForFinished(10000);
    }
  }
};

// What the window manager is told: the main window has a caption, system
// menu, minimise and close, no maximise and no sizing border; the dialog has
// a caption, system menu and close only. And what it allows accordingly.
TEST(ProgrammeWm, FrameHintsOfTheMainWindowAndADialog) {
  if (!X11Present) GTEST_SKIP() << "Xvfb, xdotool, xprop or openbox is not installed";
  Programme prog("cadres");
  prog.Lance({});
  std::string about = prog.Fenetre("^About");
  ASSERT_FALSE(about.empty());
  ASSERT_TRUE(Attend([&] { return Cadree(about); }));
  std::string main = prog.Fenetre("^Tuilerondo$");
  ASSERT_FALSE(main.empty());

  Motif m = MotifDe(main);
  EXPECT_EQ(m.drapeaux, 3u);  // functions and decorations given
  EXPECT_EQ(m.fonctions, F_MOVE | F_MINIMIZE | F_CLOSE);
  EXPECT_EQ(m.decorations, D_BORDER | D_TITLE | D_MENU | D_MINIMIZE);
  Motif d = MotifDe(about);
  EXPECT_EQ(d.drapeaux, 3u);
  EXPECT_EQ(d.fonctions, F_MOVE | F_CLOSE);
  EXPECT_EQ(d.decorations, D_BORDER | D_TITLE | D_MENU);

  std::string permis = Propriete(main, "_NET_WM_ALLOWED_ACTIONS");
  for (const char *a : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_MINIMIZE"})
    EXPECT_NE(permis.find(a), std::string::npos) << a << ": " << permis;
  for (const char *a :
       {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
    EXPECT_EQ(permis.find(a), std::string::npos) << a << ": " << permis;
  // openbox keeps a dialog's minimise whatever the hints say; the rest holds.
  permis = Propriete(about, "_NET_WM_ALLOWED_ACTIONS");
  for (const char *a : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE"})
    EXPECT_NE(permis.find(a), std::string::npos) << a << ": " << permis;
  for (const char *a :
       {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
    EXPECT_EQ(permis.find(a), std::string::npos) << a << ": " << permis;

  if (ActiveFenetre(about)) std::system("xdotool key Return");
  EXPECT_TRUE(prog.Quitte(main));
}

// The real program: --zoom for its run, the zoom keys' choice stored as
// ZOOM at exit and taken at the next start, the automatic zoom (3 on this
// screen) with nothing stored for a player who never zoomed, and
// --fullscreen, which F11 leaves for the window at its zoom.
// The sizes of the icons a window's _NET_WM_ICON holds, as xprop lists them.
std::vector<std::string> TaillesIcones(const std::string &id) {
  std::string t = Propriete(id, "_NET_WM_ICON");
  std::vector<std::string> tailles;
  for (size_t p = t.find("Icon ("); p != std::string::npos; p = t.find("Icon (", p + 1))
    tailles.push_back(t.substr(p + 6, t.find(')', p) - p - 6));
  return tailles;
}

// What desktops match a window with its launcher by: the window's class is
// the desktop entry's StartupWMClass, whatever instance name -name gives
// (a Qt option that reaches Qt); the icon comes at every size drawn up to
// 128 x 128 (the window system's own icons are no larger).
TEST(ProgrammeWm, TheWindowsClassIsTheLaunchersAndItsIconHasEverySize) {
  if (!X11Present) GTEST_SKIP() << "Xvfb, xdotool, xprop or openbox is not installed";
  std::ifstream entree(TUILERONDO_ENTREE);
  std::string ligne, classe;
  while (std::getline(entree, ligne))
    if (ligne.rfind("StartupWMClass=", 0) == 0) classe = ligne.substr(15);
  ASSERT_FALSE(classe.empty()) << "no StartupWMClass in " << TUILERONDO_ENTREE;
  struct Cas {
    QStringList args;
    std::string instance;
  } cas[] = {{{}, "tuilerondo"}, {{"-name", "autre"}, "autre"}};
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.instance);
    Programme prog("classe-" + c.instance);
    std::string m = prog.Demarre(c.args);
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(Propriete(m, "WM_CLASS"), "WM_CLASS(STRING) = \"" + c.instance + "\", \"" + classe + "\"\n");
    const std::vector<std::string> attendues = {"16 x 16", "32 x 32", "48 x 48", "64 x 64", "128 x 128"};
    std::vector<std::string> tailles = TaillesIcones(m);
    std::sort(tailles.begin(), tailles.end(), [](const std::string &a, const std::string &b) {
      return std::atoi(a.c_str()) < std::atoi(b.c_str());
    });
    EXPECT_EQ(tailles, attendues);
    EXPECT_TRUE(prog.Quitte(m));
  }
}

TEST(ProgrammeWm, ZoomGivenStoredAndFullScreenAtStart) {
  if (!X11Present) GTEST_SKIP() << "Xvfb, xdotool, xprop or openbox is not installed";
  auto largeur = [](const std::string &id) { return GeometrieX(id).l; };
  {
    Programme prog("automatique");
    std::string m = prog.Demarre({});
    ASSERT_FALSE(m.empty());
    EXPECT_TRUE(Attend([&] { return largeur(m) == 1740; })) << largeur(m);
    EXPECT_TRUE(prog.Quitte(m));
    EXPECT_NE(prog.Reglages().find("SPEED=1"), std::string::npos);
    EXPECT_EQ(prog.Reglages().find("ZOOM"), std::string::npos) << prog.Reglages();
  }
  Programme prog("stocke");
  {
    std::string m = prog.Demarre({"--zoom", "1"});
    ASSERT_FALSE(m.empty());
    EXPECT_TRUE(Attend([&] { return largeur(m) == 580; })) << largeur(m);
    std::system("xdotool key ctrl+plus");
    EXPECT_TRUE(Attend([&] { return largeur(m) == 1160; })) << largeur(m);
    EXPECT_TRUE(prog.Quitte(m));
    EXPECT_NE(prog.Reglages().find("ZOOM=2\n"), std::string::npos) << prog.Reglages();
  }
  {
    std::string m = prog.Demarre({});
    ASSERT_FALSE(m.empty());
    EXPECT_TRUE(Attend([&] { return largeur(m) == 1160; })) << largeur(m);
    EXPECT_TRUE(prog.Quitte(m));
    EXPECT_NE(prog.Reglages().find("ZOOM=2\n"), std::string::npos) << prog.Reglages();
  }
  {
    std::string m = prog.Demarre({"--fullscreen"});
    ASSERT_FALSE(m.empty());
    EXPECT_TRUE(Attend([&] { return PleinEcranX(m) && largeur(m) == 2560; })) << largeur(m);
    std::system("xdotool key F11");
    EXPECT_TRUE(Attend([&] { return !PleinEcranX(m) && largeur(m) == 1160; })) << largeur(m);
    EXPECT_TRUE(prog.Quitte(m));
  }
}

// Whether the window shows the paddle's explosion: a colour of its first
// four pictures that no other picture of the game has.
bool Explose(const std::string &id) {
  static std::vector<unsigned> px(2000 * 2000);
  int tx = 0, ty = 0;
  if (!CaptureFenetre(std::stoul(id), &tx, &ty, px.data(), static_cast<int>(px.size()))) return false;
  return std::find(px.begin(), px.begin() + tx * ty, 0xE84A10u) != px.begin() + tx * ty;
}

// The saved replays of a run, by name.
std::vector<std::string> Rejeux(const std::string &dossier) {
  std::vector<std::string> v;
  std::error_code ec;
  for (const auto &e : std::filesystem::directory_iterator(dossier + "/data/tuilerondo/replays", ec))
    v.push_back(e.path().filename().string());
  return v;
}

// The real program, as a careless player meets it: every ball lost at the
// left wall, and Game, New chosen while the last life's explosion shows.
// The new game stands (its own first ball is lost in turn), and the game
// that ended has its score stored and its replay saved all the same.
TEST(ProgrammeWm, NewGameDuringTheLastLifesExplosionKeepsTheFinishedGame) {
  if (!X11Present) GTEST_SKIP() << "Xvfb, xdotool, xprop or openbox is not installed";
  Programme prog("derniere-vie");
  // The served ball breaks into the bricks at once; no capsule gives a life.
  EcritFichierNiveaux(prog.dossier + "/VEZODAZO.DEC", {"1234567X.X.X.X.X6..\n\n\n.....555555555.....\n"});
  std::string m = prog.Demarre({"--zoom", "1"});
  ASSERT_FALSE(m.empty()) << prog.p.readAllStandardError().toStdString();
  // Serves each ball with the left arrow, held so the paddle stays at the
  // wall, and counts the explosions; at the one of stop, Game, New.
  // A capture may fall between two of an explosion's pictures: a sighting
  // starts a new explosion only well after the last one (a loss is followed
  // by "TRY AGAIN" for a second, a serve and the ball's flight).
  auto joue = [&](int stop, bool nouveau) {
    using Horloge = std::chrono::steady_clock;
    int explosions = 0;
    Horloge::time_point vue{};  // the last capture that showed an explosion
    auto fin = Horloge::now() + std::chrono::minutes(3);
    while (Horloge::now() < fin && prog.p.state() == QProcess::Running) {
      if (Explose(m)) {
        bool nouvelle =
            vue == Horloge::time_point{} || Horloge::now() - vue > std::chrono::milliseconds(1500);
        vue = Horloge::now();
        if (nouvelle && ++explosions == stop) {
          if (nouveau) std::system("xdotool keyup Left key alt+g n");
          return true;
        }
      } else {
        std::system("xdotool keyup Left keydown Left");
      }
    }
    return false;
  };
  ASSERT_TRUE(joue(3, true)) << "no third explosion";
  auto stocke = [&] { return prog.Reglages().find("BSTLVL0=1\n") != std::string::npos; };
  EXPECT_TRUE(Attend(stocke, 60000)) << prog.Reglages();
  EXPECT_TRUE(joue(1, false)) << "the new game did not stand";
  std::system("xdotool keyup Left");
  EXPECT_TRUE(prog.Quitte(m));
  std::vector<std::string> rejeux = Rejeux(prog.dossier);
  ASSERT_EQ(rejeux.size(), 1u) << "the finished game's replay";
  // Its name holds the score, which is the table's best.
  const std::string r = prog.Reglages();
  size_t i = r.find("BSTSCR0=");
  ASSERT_NE(i, std::string::npos) << r;
  const std::string score = r.substr(i + 8, r.find('\n', i) - i - 8);
  EXPECT_NE(score, "0") << r;
  EXPECT_NE(rejeux[0].find("-score-" + score + ".replay"), std::string::npos) << rejeux[0] << "\n" << r;
  EXPECT_NE(r.find("BSTLVL0=1\n"), std::string::npos) << r;
  EXPECT_NE(r.find("BSTSCR1=0\n"), std::string::npos) << "entered twice\n" << r;
}

}  // namespace
