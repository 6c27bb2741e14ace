// The field's zoom: the automatic zoom for a screen, the stored and given
// values, and the player's choice stored at exit (only when there is one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QTemporaryDir>

#include "layer/gowvar.h"
#include "layer/prive/wowargs.h"
#include "layer/prive/wowzoom.h"

namespace {

// The window around the field: a typical frame and menu bar.
const int CADRE_L = 2, CADRE_H = 21 + 19;

TEST(ZoomAuto, TheLargestWindowThatFitsNinetyPercentOfTheScreen) {
  struct Cas {
    int l, h, zoom;
  } cas[] = {
      {1920, 1080, 2},
      {1920, 1040, 2},
      {1280, 800, 1},
      {1366, 768, 1},
      {2560, 1440, 3},
      {2560, 1600, 3},
      {3840, 2160, 4},
      {800, 600, 1},
      {400, 300, 1},
      {0, 0, 1},
      // The height can decide too: a wide, low screen.
      {3840, 900, 2},
      // Exactly at 90 %: 1160 + 2 = 1162 = 90 % of 1291 (rounded down).
      {1292, 1080, 2},
      {1290, 1080, 1},
  };
  for (const Cas &c : cas) EXPECT_EQ(Wow_ZoomAuto(c.l, c.h, CADRE_L, CADRE_H), c.zoom) << c.l << "x" << c.h;
}

// The ceiling of every chosen or stored zoom: the whole window within the
// screen's available area, to the pixel.
TEST(ZoomMax, TheLargestWindowThatFitsTheWholeAvailableArea) {
  struct Cas {
    int l, h, zoom;
  } cas[] = {
      {1920, 1080, 2}, {1024, 768, 1},  {2560, 1600, 4}, {2560, 1440, 3},
      {3840, 2160, 4}, {0, 0, 1},       {2322, 1576, 4},  // exactly 2320 + 2 by 1536 + 40
      {2321, 1576, 3}, {2322, 1575, 3}, {1162, 808, 2},  {1161, 808, 1},
  };
  for (const Cas &c : cas) EXPECT_EQ(Wow_ZoomMax(c.l, c.h, CADRE_L, CADRE_H), c.zoom) << c.l << "x" << c.h;
}

TEST(ZoomAuto, FullScreenTakesTheLargestZoomThatFitsUpToFour) {
  EXPECT_EQ(Wow_ZoomQuiTient(1920, 1061), 2);
  EXPECT_EQ(Wow_ZoomQuiTient(1740, 1152), 3);
  EXPECT_EQ(Wow_ZoomQuiTient(1739, 1152), 2);
  EXPECT_EQ(Wow_ZoomQuiTient(3840, 2140), 4);
  EXPECT_EQ(Wow_ZoomQuiTient(100, 100), 1);
}

TEST(ZoomValide, OnlyOneToFourAreZooms) {
  struct Cas {
    const char *texte;
    int zoom;
  } cas[] = {{"1", 1},  {"2", 2},  {"3", 3},  {"4", 4},  {"0", 0},  {"5", 0}, {"9", 0},    {"", 0},
             {"12", 0}, {" 2", 0}, {"2 ", 0}, {"-1", 0}, {"2x", 0}, {"x", 0}, {nullptr, 0}};
  for (const Cas &c : cas) EXPECT_EQ(Wow_ZoomValide(c.texte), c.zoom) << (c.texte ? c.texte : "null");
  for (int z : {-1, 0, 5, 100}) EXPECT_EQ(Wow_ZoomValide(z), 0) << z;
}

std::string Lit(const std::string &chemin) {
  std::ifstream f(chemin);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// One run of the program's life: nothing stored before the player zooms,
// the choice stored at exit beside the game's values, read at the next
// start; --zoom wins for its run; a bad stored value is the automatic zoom.
TEST(ZoomStocke, StoredOnlyWhenThePlayerChoseAndReadBackAtStart) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  std::string config = dossier.path().toStdString();
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const std::string fichier = config + "/Quintavell/ZOOMTEST.ini";
  char texte[16];
  Wow_Args.zoom = 0;

  EXPECT_EQ(Wow_ZoomDepart(), 0);                            // no settings used yet: automatic
  GowVarLit("ZOOMTEST", "SPEED", "1", texte, sizeof texte);  // the game reads its settings
  GowVarEcrit("ZOOMTEST", "SPEED", "2");
  EXPECT_EQ(Wow_ZoomDepart(), 0);
  GowVarEcrit("ZOOMTEST", "SPEED", "2");  // the game's write at exit: the player never zoomed
  EXPECT_EQ(Lit(fichier).find("ZOOM"), std::string::npos) << Lit(fichier);

  Wow_ZoomChoisi(3);
  GowVarEcrit("ZOOMTEST", "SPEED", "2");  // the choice goes with the game's write
  EXPECT_NE(Lit(fichier).find("ZOOM=3\n"), std::string::npos) << Lit(fichier);
  EXPECT_NE(Lit(fichier).find("SPEED=2\n"), std::string::npos) << Lit(fichier);
  EXPECT_EQ(Wow_ZoomDepart(), 3);

  Wow_Args.zoom = 2;  // --zoom 2 for this run
  EXPECT_EQ(Wow_ZoomDepart(), 2);
  Wow_Args.zoom = 7;  // out of range: not a zoom, the stored one holds
  EXPECT_EQ(Wow_ZoomDepart(), 3);
  Wow_Args.zoom = 0;

  Wow_ZoomChoisi(0);  // Ctrl+0: back to automatic, stored as such
  GowVarEcrit("ZOOMTEST", "SPEED", "2");
  EXPECT_NE(Lit(fichier).find("ZOOM=0\n"), std::string::npos) << Lit(fichier);
  EXPECT_EQ(Wow_ZoomDepart(), 0);

  for (const char *mauvais : {"7", "abc", "22", ""}) {
    GowVarEcrit("ZOOMTEST", "ZOOM", mauvais);
    EXPECT_EQ(Wow_ZoomDepart(), 0) << mauvais;
  }
}

}  // namespace
