// The embedded pictures: every bitmap the game loads exists at the size it
// is drawn at, and the panel's two dots have the look the panel relies on.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "engine/sprdata.h"
#include "engine/sprindex.h"

namespace {

QImage Bitmap(int id) { return QImage(QString(":/bitmaps/%1.xpm").arg(id)); }

// 0x00RRGGBB of a pixel, top row first (the image's own orientation).
unsigned Rgb(const QImage &img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

bool Gris(unsigned c) { return (c >> 16 & 0xFF) == (c >> 8 & 0xFF) && (c >> 8 & 0xFF) == (c & 0xFF); }

const unsigned kBlanc = 0xFFFFFF;
const unsigned kNoir = 0x000000;

}  // namespace

// Each id 70 to 109 loads at the size of its row of the picture table; the
// small paddle picture is the one resource whose own size differs (20 x 20).
TEST(Pictures, EveryBitmapLoadsAtItsTableSize) {
  for (int id = 70; id <= 109; id++) {
    QImage img = Bitmap(id);
    ASSERT_FALSE(img.isNull()) << "bitmap " << id << " does not load";
    int i = IFromSprBmp(id);
    ASSERT_GE(i, 0) << id;
    int w = id == 80 ? 20 : SpriteBmpTab[i].bmpcx;
    int h = id == 80 ? 20 : SpriteBmpTab[i].bmpcy;
    EXPECT_EQ(img.width(), w) << "bitmap " << id;
    EXPECT_EQ(img.height(), h) << "bitmap " << id;
  }
}

// Frame and lit dots: light grey with a one-pixel white edge along the right
// and bottom sides. Background dot: one plain mid grey, darker than the
// frame's grey, so unlit dots stand apart from lit ones.
TEST(Pictures, PanelDotsHaveTheirPattern) {
  QImage cadre = Bitmap(107), fond = Bitmap(108);
  ASSERT_FALSE(cadre.isNull());
  ASSERT_FALSE(fond.isNull());
  unsigned clair = Rgb(cadre, 0, 0);
  unsigned moyen = Rgb(fond, 0, 0);
  EXPECT_TRUE(Gris(clair)) << std::hex << clair;
  EXPECT_TRUE(Gris(moyen)) << std::hex << moyen;
  EXPECT_LT(moyen & 0xFF, clair & 0xFF);
  EXPECT_LT(clair & 0xFF, 0xFFu);
  EXPECT_GE(moyen & 0xFF, 0x60u);
  EXPECT_LE(moyen & 0xFF, 0xA0u);
  for (int y = 0; y < 6; y++) {
    for (int x = 0; x < 6; x++) {
      unsigned attendu = (x == 5 || y == 5) ? kBlanc : clair;
      EXPECT_EQ(Rgb(cadre, x, y), attendu) << "107 at " << x << "," << y;
      EXPECT_EQ(Rgb(fond, x, y), moyen) << "108 at " << x << "," << y;
    }
  }
}

// Sprites are drawn opaque over the black field: their corners are black,
// so no coloured box shows around a ball, a capsule or the paddle. The
// empty cell is black all over.
TEST(Pictures, SpritesStandOnTheBlackField) {
  const int sprites[] = {70, 71, 72, 78, 105, 101, 81, 84, 87, 90, 93, 102, 96, 97, 98, 99, 100};
  for (int id : sprites) {
    QImage img = Bitmap(id);
    ASSERT_FALSE(img.isNull()) << id;
    int w = img.width() - 1, h = img.height() - 1;
    for (auto [x, y] : {std::pair{0, h}, std::pair{w, h}, std::pair{0, 0}, std::pair{w, 0}}) {
      if (id >= 70 && id <= 72 && y == 0) continue;  // the bar spans the paddle's top
      EXPECT_EQ(Rgb(img, x, y), kNoir) << "bitmap " << id << " at " << x << "," << y;
    }
  }
  QImage vide = Bitmap(106);
  for (int y = 0; y < vide.height(); y++)
    for (int x = 0; x < vide.width(); x++) ASSERT_EQ(Rgb(vide, x, y), kNoir) << x << "," << y;
}

// Bricks and the wall have a dark joint along the right and bottom edges, so
// neighbouring cells stay apart, and a top-left edge lighter than the joint.
TEST(Pictures, BricksAreSeparatedByAJoint) {
  for (int id : {73, 74, 75, 76, 77, 109, 79}) {
    QImage img = Bitmap(id);
    ASSERT_FALSE(img.isNull()) << id;
    for (int x = 0; x < 20; x++) EXPECT_EQ(Rgb(img, x, 15), kNoir) << id << " bottom " << x;
    for (int y = 0; y < 16; y++) EXPECT_EQ(Rgb(img, 19, y), kNoir) << id << " right " << y;
    EXPECT_GT(qGray(img.pixel(8, 0)), qGray(img.pixel(8, 14))) << id;
    EXPECT_GT(qGray(img.pixel(0, 8)), qGray(img.pixel(18, 8))) << id;
  }
}

// Every animation shows three different frames: the paddle's jets and each
// bonus's capsule change from one frame to the next.
TEST(Pictures, AnimationFramesDiffer) {
  for (int premier : {70, 81, 84, 87, 90, 93, 102}) {
    for (int f = 0; f < 3; f++) {
      QImage a = Bitmap(premier + f), b = Bitmap(premier + (f + 1) % 3);
      ASSERT_FALSE(a.isNull());
      EXPECT_NE(a, b) << "frames " << premier + f << " and " << premier + (f + 1) % 3;
    }
  }
}

// The explosion differs at each of its five steps.
TEST(Pictures, ExplosionStepsDiffer) {
  for (int id = 96; id < 100; id++) EXPECT_NE(Bitmap(id), Bitmap(id + 1)) << id;
}

// The program's icon loads, square.
TEST(Pictures, IconLoads) {
  for (const char *nom : {"100", "100-16", "100-48", "100-64", "100-128", "100-256"}) {
    QImage img(QString(":/icons/%1.xpm").arg(nom));
    ASSERT_FALSE(img.isNull()) << nom;
    EXPECT_EQ(img.width(), img.height()) << nom;
  }
}
