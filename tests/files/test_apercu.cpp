// The level tool's pictures of levels, held against the play field that the
// game itself draws at a level's start, with the game's own pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sprdata.h"
#include "game/tuiphase.h"
#include "gfx/images.h"
#include "playfield/mbdecors.h"
#include "support/monde.h"
#include "tools/apercu.h"
#include "tools/niveaux.h"

namespace {

namespace fs = std::filesystem;

// Every cell character, one the game has no picture for ('Z', left black),
// and cells in the field's four corners.
const std::string NIVEAU =
    "1234567XVPSBMR.Z1X2\n"
    "X..................\n"
    "\n\n\n\n\n\n\n\n\n"
    "....3....Z....5....\n"
    "\n\n\n\n\n\n\n\n\n\n\n"
    "7.................R\n";

std::string Cellules(const std::string &texte) {
  std::vector<std::string> m;
  return NiveauDepuisTexte("t.txt", 1, texte, m);
}

// The layer's colour 0x00BBGGRR of an image pixel.
int32_t Couleur(QRgb p) { return qRed(p) | qGreen(p) << 8 | qBlue(p) << 16; }

TEST(ApercuNiveau, DrawsTheFieldAsTheGameDrawsTheLevelAtItsStart) {
  std::string erreur;
  QImage apercu = ApercuNiveau(Cellules(NIVEAU), mbiddecors, 1, QStringLiteral(":/bitmaps/"), erreur);
  ASSERT_FALSE(apercu.isNull()) << erreur;
  ASSERT_EQ(apercu.size(), QSize(380, 384));

  MondeDebut({NIVEAU});
  JeuDebutDeTableau();
  ASSERT_EQ(mbvdecors[15], 'Z');
  int ecarts = 0;
  std::string premier;
  for (int y = 0; y < 384; y++)
    for (int x = 0; x < 380; x++) {
      // The game's surfaces count y upward from the bottom.
      int32_t jeu = Pixel(SprMotSeg.idmemoire, x, 383 - y), vu = Couleur(apercu.pixel(x, y));
      if (jeu != vu && ecarts++ == 0)
        premier = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(vu) + " instead of " +
                  std::to_string(jeu);
    }
  MondeFin();
  SprDonneesInit();
  EXPECT_EQ(ecarts, 0) << "first at " << premier;

  // The pictures are there: a magenta and a blue brick, a black empty cell.
  QRgb un = apercu.pixel(10, 8), deux = apercu.pixel(30, 8), vide = apercu.pixel(290, 8);
  EXPECT_NE(un, deux);
  EXPECT_NE(Couleur(un), 0);
  EXPECT_EQ(Couleur(vide), 0);
}

TEST(ApercuNiveau, AZoomDrawsEachPixelAsASquare) {
  std::string erreur;
  std::string cellules = Cellules(NIVEAU);
  QImage un = ApercuNiveau(cellules, mbiddecors, 1, QStringLiteral(":/bitmaps/"), erreur);
  for (int zoom : {2, 3}) {
    QImage z = ApercuNiveau(cellules, mbiddecors, zoom, QStringLiteral(":/bitmaps/"), erreur);
    ASSERT_EQ(z.size(), QSize(380 * zoom, 384 * zoom));
    int ecarts = 0;
    for (int y = 0; y < z.height(); y++)
      for (int x = 0; x < z.width(); x++) ecarts += z.pixel(x, y) != un.pixel(x / zoom, y / zoom);
    EXPECT_EQ(ecarts, 0) << "zoom " << zoom;
  }
}

TEST(ApercuNiveau, AMissingPictureIsNamed) {
  std::string erreur;
  QImage img = ApercuNiveau(Cellules("1\n"), mbiddecors, 1, QStringLiteral("/nowhere/"), erreur);
  EXPECT_TRUE(img.isNull());
  EXPECT_NE(erreur.find("/nowhere/73.xpm"), std::string::npos) << erreur;
}

// The README's gallery shows the shipped levels as they are.
TEST(ApercuNiveau, TheGalleryShowsTheShippedLevels) {
  int vus = 0;
  for (const auto &e : fs::directory_iterator(TUILERONDO_SOURCE_DIR "/docs/levels")) {
    if (e.path().extension() != ".png") continue;
    fs::path texte = fs::path(TUILERONDO_SOURCE_DIR "/resources/levels") / e.path().stem();
    texte += ".txt";
    std::ifstream in(texte, std::ios::binary);
    ASSERT_TRUE(in) << texte << " for " << e.path();
    std::string erreur;
    QImage attendu = ApercuNiveau(Cellules(std::string(std::istreambuf_iterator<char>(in), {})), mbiddecors,
                                  1, QStringLiteral(":/bitmaps/"), erreur);
    QImage galerie(QString::fromStdString(e.path().string()));
    ASSERT_FALSE(galerie.isNull()) << e.path();
    EXPECT_EQ(galerie.convertToFormat(QImage::Format_RGB32), attendu)
        << e.path() << " is not what preview draws of " << texte << ": run scripts/galerie.sh";
    vus++;
  }
  EXPECT_GT(vus, 0);
}

}  // namespace
