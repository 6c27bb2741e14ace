// The window on a small screen (a private 1024 x 768 Xvfb under openbox):
// whatever zoom is asked on the command line or stored, the window fits the
// screen's available area, and the zoom keys never take it past it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>

#include "layer/gowvar.h"
#include "layer/prive/gowvue.h"
#include "layer/prive/wowargs.h"
#include "layer/prive/wowslots.h"
#include "layer/wow.h"
#include "support/monde.h"
#include "x11.h"

namespace {

int pressions_p = 0;
int32_t ToucheP(HFEN) {
  pressions_p++;
  return 0;
}

const WOW_EVNTFONCTION Table[] = {
    {WOW_TOUCHE_PRESSEE, 80, ToucheP},  // P: seen once the keys before it were handled
};

// What one window start wrote on standard error, read back from a file.
class ErreursCapturees {
 public:
  ErreursCapturees() : chemin(DossierTemporaire() + "/erreurs-petit.txt") {
    std::fflush(stderr);
    garde = dup(2);
    int f = open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(f, 2);
    close(f);
  }
  std::string Fin() {
    std::fflush(stderr);
    dup2(garde, 2);
    close(garde);
    std::ifstream in(chemin);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string chemin;
  int garde;
};

class PetitEcran : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!X11Present) GTEST_SKIP() << "Xvfb, xdotool, xprop or openbox is not installed";
    std::string config = DossierTemporaire() + "/petit-config";
    std::filesystem::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  }
  void TearDown() override {
    Wow_Args.zoom = 0;
    Wow_FenetresFin();
    QCoreApplication::processEvents();
  }
  // Opens the window; gives what it said on standard error.
  std::string Ouvre() {
    WowSystemeInit();
    EXPECT_EQ(WowFenetreTableReponse(100, 1, Table, nullptr), 0);
    ErreursCapturees erreurs;
    HFEN h;
    WowFenetreStandardCree(100, "petit", &h, 2);
    std::string dit = erreurs.Fin();
    fen = qobject_cast<QMainWindow *>(WOWFENETREEVNT[h].hwnd);
    EXPECT_NE(fen, nullptr);
    return dit;
  }
  // Shown and framed by the window manager, inside the available area.
  bool Tient() const {
    QRect dispo = fen->screen()->availableGeometry();
    return fen->isVisible() && fen->frameGeometry() != fen->geometry() &&
           dispo.contains(fen->frameGeometry());
  }
  std::string Cadre() const {
    QRect f = fen->frameGeometry();
    return std::to_string(f.x()) + "," + std::to_string(f.y()) + " " + std::to_string(f.width()) + "x" +
           std::to_string(f.height());
  }
  QMainWindow *fen = nullptr;
};

// --zoom 1 to 4 on a 1024 x 768 screen: a window of zoom 1, the only one
// that fits; a larger zoom asked is lowered with one line that says so.
TEST_F(PetitEcran, AZoomAskedOnTheCommandLineIsLoweredToFit) {
  for (int z = 1; z <= 4; z++) {
    SCOPED_TRACE(z);
    Wow_Args.zoom = z;
    std::string dit = Ouvre();
    ASSERT_NE(fen, nullptr);
    EXPECT_TRUE(AttendEtat([this] { return Tient(); })) << Cadre();
    EXPECT_EQ(fen->centralWidget()->size(), QSize(580, 384));
    if (z == 1) EXPECT_EQ(dit, "");
    else
      EXPECT_EQ(dit, "tuilerondo: zoom " + std::to_string(z) + " does not fit this screen: zoom 1 instead\n");
    Wow_FenetresFin();
    QCoreApplication::processEvents();
  }
}

// A zoom stored by a run on a larger screen is lowered the same way, without
// a word; the zoom keys cannot take the window past the screen either.
TEST_F(PetitEcran, AStoredZoomIsLoweredToFitAndTheKeysStayWithinTheScreen) {
  for (const char *stocke : {"2", "3", "4"}) {
    SCOPED_TRACE(stocke);
    ASSERT_EQ(GowVarEcrit("PETIT", "ZOOM", stocke), 0);
    char lu[8];
    GowVarLit("PETIT", "ZOOM", "0", lu, sizeof lu);
    ASSERT_STREQ(lu, stocke);
    EXPECT_EQ(Ouvre(), "");
    ASSERT_NE(fen, nullptr);
    EXPECT_TRUE(AttendEtat([this] { return Tient(); })) << Cadre();
    EXPECT_EQ(fen->centralWidget()->size(), QSize(580, 384));
    Wow_FenetresFin();
    QCoreApplication::processEvents();
  }
  Ouvre();
  ASSERT_NE(fen, nullptr);
  ASSERT_TRUE(AttendEtat([this] { return Tient(); })) << Cadre();
  std::string id = std::to_string(static_cast<unsigned long>(fen->winId()));
  ASSERT_EQ(std::system(("timeout 10 xdotool windowactivate --sync " + id).c_str()), 0);
  ASSERT_TRUE(AttendEtat([this] { return QApplication::activeWindow() == fen; }));
  for (const char *touche : {"ctrl+plus", "ctrl+plus", "ctrl+KP_Add"}) {
    SCOPED_TRACE(touche);
    pressions_p = 0;
    ASSERT_EQ(std::system((std::string("xdotool key ") + touche + " p").c_str()), 0);
    ASSERT_TRUE(AttendEtat([] { return pressions_p > 0; }));
    EXPECT_EQ(fen->centralWidget()->size(), QSize(580, 384));
    EXPECT_TRUE(Tient()) << Cadre();
  }
}

}  // namespace
