// Real X11 key events on a private Xvfb: a held arrow must reach the game
// as repeated presses and one release at the real release, whatever pairs
// of release and press X11's auto-repeat makes of it.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <filesystem>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "fermeapropos.h"
#include "layer/gow.h"
#include "layer/prive/wowslots.h"
#include "layer/wow.h"
#include "mainwin/tuiwin.h"
#include "support/attente.h"
#include "support/monde.h"
#include "x11.h"

namespace {

std::vector<int> vus;  // key codes seen: pressed as themselves, released negated

template <int N>
int32_t Note(HFEN) {
  vus.push_back(N);
  return 0;
}

const WOW_EVNTFONCTION TableTouches[] = {
    {WOW_TOUCHE_PRESSEE, 4098, Note<4098>},    // left
    {WOW_TOUCHE_RELACHEE, 4098, Note<-4098>},  // left up
    {WOW_TOUCHE_PRESSEE, 80, Note<80>},        // P
    {WOW_TOUCHE_RELACHEE, 80, Note<-80>},      // P up
    {WOW_TOUCHE_PRESSEE, 112, Note<112>},      // F1
    {WOW_TOUCHE_RELACHEE, 112, Note<-112>},    // F1 up
};

// How many windows of process pid the X server shows (a menu's popup is one).
int Montrees(qint64 pid) {
  std::string c = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null | wc -l";
  FILE *f = popen(c.c_str(), "r");
  if (!f) return -1;
  int n = -1;
  if (std::fscanf(f, "%d", &n) != 1) n = -1;
  pclose(f);
  return n;
}

void Xdotool(const std::string &args) {
  std::string c = "xdotool " + args;
  ASSERT_EQ(std::system(c.c_str()), 0) << c;
}

class ToucheX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!X11Present) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    WowSystemeInit();
    ASSERT_EQ(WowFenetreTableReponse(100, 6, TableTouches, nullptr), 0);
    HFEN h;
    WowFenetreStandardCree(100, "touches", &h, 2);
    fen = qobject_cast<QMainWindow *>(WOWFENETREEVNT[h].hwnd);
    ASSERT_NE(fen, nullptr);
    ASSERT_TRUE(AttendQt(
        [&] { return fen->isVisible() && fen->windowHandle() && fen->windowHandle()->isExposed(); }));
    // No window manager runs: the input focus is given to the window itself.
    Xdotool("windowfocus --sync " + std::to_string(fen->winId()));
    fen->activateWindow();
    ASSERT_TRUE(AttendQt([&] { return fen->isActiveWindow(); }));
    vus.clear();
  }
  void TearDown() override {
    Wow_FenetresFin();
    QCoreApplication::processEvents();
  }
  QMainWindow *fen = nullptr;
};

// Held until ten presses have come (repeats after 250 ms every 33 ms), then
// let go: every repeat is a press, and the one release comes last.
TEST_F(ToucheX11, HeldArrowRepeatsPressesAndReleasesOnceAtTheEnd) {
  auto presses = [] { return std::count(vus.begin(), vus.end(), 4098); };
  Xdotool("keydown Left");
  bool repete = AttendQt([&] { return presses() >= 10; });
  Xdotool("keyup Left");
  ASSERT_TRUE(repete) << "presses while held: " << presses();
  ASSERT_TRUE(AttendQt([] { return !vus.empty() && vus.back() == -4098; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(std::count(vus.begin(), vus.end(), -4098), 1);
  EXPECT_EQ(presses() + 1, static_cast<long>(vus.size()));
  EXPECT_EQ(vus.back(), -4098);
}

TEST_F(ToucheX11, TappedKeysGiveTheirCodes) {
  Xdotool("key p");
  Xdotool("key shift+p");
  Xdotool("key F1");
  AttendQt([] { return vus.size() >= 6; });
  QCoreApplication::processEvents();
  EXPECT_EQ(vus, (std::vector<int>{80, -80, 80, -80, 112, -112}));
}

// The game itself: holding the left arrow on the real X11 server keeps the
// paddle's step growing until the key is let go.
// The window is black as the X server maps it, before Qt paints anything:
// what lay under it (white here, as some desktops show) never shows before
// the first picture.
TEST(FenetreX11, TheWindowIsBlackBeforeItsFirstPicture) {
  if (!X11Present) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11, nullptr);
  xcb_connection_t *c = x11->connection();
  xcb_screen_t *ecran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  auto Fond = [&](uint32_t pixel) {  // the desktop under the window
    xcb_change_window_attributes(c, ecran->root, XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(c, 0, ecran->root, 0, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // a round trip: done
  };
  Fond(ecran->white_pixel);
  static const WOW_EVNTFONCTION table[] = {{WOW_TOUCHE_PRESSEE, 80, nullptr}};
  WowSystemeInit();
  ASSERT_EQ(WowFenetreTableReponse(100, 1, table, nullptr), 0);
  HFEN h;
  WowFenetreStandardCree(100, "fond", &h, 2);  // shown; no event handled yet, so not painted
  QWidget *fen = WOWFENETREEVNT[h].hwnd;
  ASSERT_NE(fen, nullptr);
  auto fenetre = static_cast<xcb_window_t>(fen->winId());
  xcb_get_image_reply_t *image = xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, fenetre, 0, 0, 64, 64, ~0u), nullptr);
  ASSERT_NE(image, nullptr);
  const uint32_t *pixels = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image));
  int n = xcb_get_image_data_length(image) / 4, autres = 0;
  for (int i = 0; i < n; i++) autres += (pixels[i] & 0xffffff) != 0;
  std::free(image);
  EXPECT_GT(n, 0);
  EXPECT_EQ(autres, 0) << "of " << n << " pixels";
  Wow_FenetresFin();
  Fond(ecran->black_pixel);
  QCoreApplication::processEvents();
}

TEST(JeuX11, HeldLeftArrowKeepsThePaddlesStepGrowing) {
  if (!X11Present) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  std::string d = DossierTemporaire();
  std::filesystem::create_directories(d + "/config");
  setenv("XDG_CONFIG_HOME", (d + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (d + "/data").c_str(), 1);  // recorded games
  std::filesystem::current_path(d);
  EcritFichierNiveaux("VEZODAZO.DEC", {"1111111111111111111\n"});
  SprDonneesInit();
  GowSystemeInit();
  WowSystemeInit();
  FermeApropos ferme;  // the About dialog of the start
  WowAppliInit();
  QMainWindow *fen = qobject_cast<QMainWindow *>(WOWFENETREEVNT[DHHFEN].hwnd);
  ASSERT_NE(fen, nullptr);
  ASSERT_TRUE(AttendQt([] { return SprMotSeg.phase == PHASE_EN_PAUSE; })) << SprMotSeg.phase;
  Xdotool("windowfocus --sync " + std::to_string(fen->winId()));
  ASSERT_TRUE(AttendQt([&] { return fen->isActiveWindow(); }));
  // Held from its first press until the step has grown to 12 (4, then one
  // more every 5 ticks: about 80 ticks), the direction never lapsing.
  Xdotool("keydown Left");
  bool arrivee = AttendQt([] { return SprMotSeg.direction == DIR_GAUCHE; });
  int32_t pas_max = 0;
  bool tenue = true;
  bool grandi = arrivee && AttendQt([&] {
                  pas_max = std::max(pas_max, LuPendantLeJeu(SpriteTab[SPR_RAQUETTE].pasx));
                  tenue = tenue && SprMotSeg.direction == DIR_GAUCHE;
                  return pas_max >= 12 || !tenue;
                });
  Xdotool("keyup Left");
  EXPECT_TRUE(arrivee);
  EXPECT_TRUE(grandi) << "step " << pas_max;
  EXPECT_TRUE(tenue);
  EXPECT_GE(pas_max, 12);
  EXPECT_TRUE(AttendQt([] { return SprMotSeg.direction == 0; }));
  delete fen;  // its destroy handler stops the engine and frees the surfaces
  Wow_FenetresFin();
}

// The real program on the X11 server: the About dialog of the start closes
// with Return, and Game, Quit chosen from the keyboard ends the program
// normally with the settings stored.
TEST(JeuX11, GameQuitFromTheMenuEndsTheProgramAndStoresTheSettings) {
  if (!X11Present) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  std::string d = DossierTemporaire() + "/quitte";
  std::filesystem::create_directories(d + "/config");
  EcritFichierNiveaux(d + "/VEZODAZO.DEC", {"1111111111111111111\n"});
  QProcess p;
  Lancement l;
  l.exe = TUILERONDO_EXE;
  l.racine = d;
  l.ecran = std::getenv("DISPLAY");
  ASSERT_TRUE(Lance(p, l));
  // The window of that title, once shown, given the focus.
  auto focus = [&](const char *titre) {
    std::string id = AttendFenetre(p, l.ecran, titre);
    return !id.empty() && std::system(("xdotool windowfocus --sync " + id + " 2>/dev/null").c_str()) == 0;
  };
  ASSERT_TRUE(focus("^About"));
  Xdotool("key Return");
  ASSERT_TRUE(focus("^Tuilerondo$"));
  // Q once the Game menu's popup is shown.
  int avant = Montrees(p.processId());
  Xdotool("key alt+g");
  ASSERT_TRUE(AttendQt([&] { return Montrees(p.processId()) > avant; }));
  Xdotool("key q");
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_TRUE(std::filesystem::exists(d + "/config/Quintavell/TUILROND.ini"));
}

}  // namespace
