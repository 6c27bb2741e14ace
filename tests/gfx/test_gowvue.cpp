// The window surface's widget: what it shows, when it repaints, and drawing
// on the window surface from another thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <atomic>
#include <memory>
#include <thread>

#include "images.h"
#include "layer/gow.h"
#include "layer/prive/gowtab.h"
#include "layer/prive/gowvue.h"

namespace {

// Counts the widget's paint events and gathers what they painted.
struct Peintures : QObject {
  int n = 0;
  QRegion region;
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Paint) {
      n++;
      region += static_cast<QPaintEvent *>(e)->region();
    }
    return false;
  }
  void Raz() {
    n = 0;
    region = QRegion();
  }
};

// Layer coordinates (bottom-up) of a rectangle to the widget's (top-down).
QRect VersVue(int x, int y, int w, int h) { return QRect(x, 384 - y - h, w, h); }

void Traite() {
  for (int i = 0; i < 5; i++) QApplication::processEvents();
}

// Runs the loop until the widget has painted n times (30 s at most).
bool AttendPeintures(const Peintures &p, int n) {
  QElapsedTimer t;
  t.start();
  while (p.n < n && t.elapsed() < 30000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return p.n >= n;
}

class Vue : public ::testing::Test {
 protected:
  void SetUp() override {
    GowSystemeInit();
    vue = std::make_unique<GowVue>();
    vue->installEventFilter(&peintures);
    vue->show();
    Traite();
    GowSysHwnd = vue.get();
    ASSERT_EQ(GowDessinEcranCree(&ecran, 580, 384), 0);
    ASSERT_EQ(GowDessinMemoireCree(ecran, &memoire, 580, 384), 0);
    Traite();
    peintures.Raz();
  }
  void TearDown() override {
    GowSystemeInit();
    GowSysHwnd = nullptr;
    vue.reset();
  }
  // What the widget shows, painted at a device pixel ratio.
  QImage Rendu(qreal dpr) {
    QImage img(QSize(580, 384) * dpr, QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::green);
    vue->render(&img);
    return img;
  }
  Peintures peintures;
  std::unique_ptr<GowVue> vue;
  short ecran = -1, memoire = -1;
};

}  // namespace

TEST_F(Vue, IsAFixedClientArea) {
  EXPECT_EQ(vue->size(), QSize(580, 384));
  EXPECT_EQ(vue->minimumSize(), QSize(580, 384));
  EXPECT_EQ(vue->maximumSize(), QSize(580, 384));
  EXPECT_EQ(vue->Surface(), ecran);
}

// Window-thread code may draw and wait without returning to the loop: the
// drawing call itself repaints what it changed.
TEST_F(Vue, DrawingOnTheWindowThreadRepaintsAtOnce) {
  Remplit(ecran, 10, 20, 5, 4, 0x000000ff);
  EXPECT_GE(peintures.n, 1);
  EXPECT_TRUE((QRegion(VersVue(10, 20, 5, 4)) - peintures.region).isEmpty());
  Remplit(memoire, 100, 100, 30, 20, 0x00123456);
  peintures.Raz();
  GowTransfertBit(memoire, ecran, 100, 100, 30, 20, 200, 50, 1);
  EXPECT_GE(peintures.n, 1);
  EXPECT_TRUE((QRegion(VersVue(200, 50, 30, 20)) - peintures.region).isEmpty());
  // The same copy again changes no pixel and repaints nothing.
  peintures.Raz();
  GowTransfertBit(memoire, ecran, 100, 100, 30, 20, 200, 50, 1);
  EXPECT_EQ(peintures.n, 0);
  // Drawing off screen repaints nothing.
  peintures.Raz();
  Remplit(memoire, 0, 0, 50, 50, 0x00ffffff);
  EXPECT_EQ(peintures.n, 0);
}

// Many drawings from another thread wake the widget once and give one
// repaint, which covers every one of them; nothing is painted before the
// window thread runs.
TEST_F(Vue, DrawingFromAnotherThreadIsCoalesced) {
  const int reveils = vue->Reveils();
  std::thread([this] {
    for (int i = 0; i < 40; i++) Remplit(ecran, 13 * i, 4 * i, 3, 2, 0x0000ff00 + i);
  }).join();
  EXPECT_EQ(peintures.n, 0);
  ASSERT_TRUE(AttendPeintures(peintures, 1));
  Traite();
  EXPECT_EQ(vue->Reveils() - reveils, 1);
  EXPECT_EQ(peintures.n, 1);
  for (int i = 0; i < 40; i++)
    EXPECT_TRUE((QRegion(VersVue(13 * i, 4 * i, 3, 2)) - peintures.region).isEmpty()) << i;
  QImage vu = Rendu(1);
  for (int i = 0; i < 40; i++) {
    QRgb p = vu.pixel(13 * i, 384 - 4 * i - 1) & 0xffffff;
    EXPECT_EQ(p, 0x00ff00u + (i << 16)) << i;
  }
}

// Changes drawn by another thread right after a frame wait for the next
// screen refresh, joined into one repaint: the window is never painted
// twice within one refresh period, and the later change is shown.
TEST_F(Vue, FramesFromAnotherThreadComeAtMostOncePerRefresh) {
  std::thread([this] { Remplit(ecran, 0, 0, 4, 4, 0x00ff0000); }).join();
  ASSERT_TRUE(AttendPeintures(peintures, 1));
  const qint64 premiere = vue->DerniereImageNs();
  std::thread([this] {
    Remplit(ecran, 100, 100, 4, 4, 0x0000ff00);
    Remplit(ecran, 300, 200, 4, 4, 0x000000ff);
  }).join();
  ASSERT_TRUE(AttendPeintures(peintures, 2));
  Traite();
  EXPECT_EQ(peintures.n, 2);
  const qreal hz = vue->screen() ? vue->screen()->refreshRate() : 60;
  const qint64 periode = static_cast<qint64>(1e9 / (hz >= 20 && hz <= 500 ? hz : 60));
  EXPECT_GE(vue->DerniereImageNs() - premiere, periode);
  EXPECT_TRUE((QRegion(VersVue(100, 100, 4, 4)) - peintures.region).isEmpty());
  EXPECT_TRUE((QRegion(VersVue(300, 200, 4, 4)) - peintures.region).isEmpty());
  QImage vu = Rendu(1);
  EXPECT_EQ(vu.pixel(101, 384 - 101 - 1) & 0xffffff, 0x00ff00u);
  EXPECT_EQ(vu.pixel(301, 384 - 201 - 1) & 0xffffff, 0xff0000u);  // 0x000000ff is blue in the game's order
}

// Each surface pixel becomes an exact dpr x dpr block of its colour.
TEST_F(Vue, ShowsCrispPixelsAtTheDevicePixelRatio) {
  Remplit(ecran, 7, 380, 1, 1, 0x00336699);  // widget pixel (7, 3)
  Remplit(ecran, 8, 380, 1, 1, 0x00ffffff);  // its right-hand neighbour
  for (int dpr : {1, 2, 3}) {
    SCOPED_TRACE(dpr);
    QImage img = Rendu(dpr);
    for (int j = 3 * dpr - 1; j <= 4 * dpr; j++)
      for (int i = 7 * dpr - 1; i <= 9 * dpr; i++) {
        QRgb attendu = j < 3 * dpr || j >= 4 * dpr ? 0x000000
                       : i < 7 * dpr               ? 0x000000
                       : i < 8 * dpr               ? 0x996633
                       : i < 9 * dpr               ? 0xffffff
                                                   : 0x000000;
        ASSERT_EQ(img.pixel(i, j) & 0xffffff, attendu) << i << "," << j;
      }
  }
}

TEST_F(Vue, AFreedSurfaceShowsBlack) {
  Remplit(ecran, 0, 0, 580, 384, 0x00ffffff);
  ASSERT_EQ(GowDessinLibere(ecran), 0);
  EXPECT_EQ(vue->Surface(), -1);
  EXPECT_EQ(Rendu(1).pixel(100, 100) & 0xffffff, 0u);
}

// The window surface outlives its widget: drawing on it goes on, unseen.
TEST_F(Vue, TheSurfaceOutlivesItsWidget) {
  vue.reset();
  Remplit(ecran, 0, 0, 10, 10, 0x00123456);
  EXPECT_EQ(Pixel(ecran, 5, 5), 0x00123456);
  std::thread([this] { Remplit(ecran, 20, 20, 10, 10, 0x00654321); }).join();
  Traite();
  EXPECT_EQ(Pixel(ecran, 25, 25), 0x00654321);
  EXPECT_EQ(GowDessinLibere(ecran), 0);
}

// Without a GowVue to show it (none, or another widget), the window
// surface is an ordinary buffer.
TEST(VueAbsente, TheWindowSurfaceWorksUnseen) {
  QWidget autre;
  for (void *fenetre : {static_cast<void *>(nullptr), static_cast<void *>(&autre)}) {
    GowSystemeInit();
    GowSysHwnd = fenetre;
    short ecran = -1;
    ASSERT_EQ(GowDessinEcranCree(&ecran, 580, 384), 0);
    EXPECT_EQ(TowDessin[ecran].etat, 3);
    EXPECT_EQ(TowDessin[ecran].fenetre, nullptr);
    Remplit(ecran, 1, 2, 3, 4, 0x00abcdef);
    std::thread([ecran] { Remplit(ecran, 10, 2, 3, 4, 0x00abcdef); }).join();
    EXPECT_EQ(Pixel(ecran, 1, 2), 0x00abcdef);
    EXPECT_EQ(Pixel(ecran, 12, 5), 0x00abcdef);
  }
  GowSysHwnd = nullptr;
  GowSystemeInit();
}

// The engine draws on the window surface while the window thread paints
// it; once both are done, the widget shows exactly the surface.
TEST_F(Vue, TwoThreadsDrawingAndPaintingAgree) {
  Remplit(memoire, 0, 0, 580, 384, 0x00406080);
  std::atomic<bool> fini{false};
  std::thread moteur([&] {
    for (int i = 0; i < 3000; i++) {
      int x = (i * 37) % 540, y = (i * 53) % 350;
      GowTransfertBit(memoire, ecran, x, y, 20, 16, x, y, 1);
      Remplit(ecran, (x + 7) % 560, y, 8, 8, 0x00010101 * (i & 0xff));
      GowTransfertBit(ecran, ecran, x, y, 8, 8, x + 3, y + 2, 4);
    }
    fini = true;
  });
  while (!fini) {
    QApplication::processEvents();
    Remplit(ecran, 570, 370, 4, 4, 0x00ff0000);  // the window thread draws too
    vue->repaint();
  }
  moteur.join();
  Traite();
  QImage surface = GowImageSurface(ecran);
  QImage vu = Rendu(1);
  ASSERT_EQ(vu.size(), surface.size());
  for (int y = 0; y < 384; y++)
    for (int x = 0; x < 580; x++)
      ASSERT_EQ(vu.pixel(x, y) & 0xffffff, surface.pixel(x, y) & 0xffffff) << x << "," << y;
  EXPECT_GT(peintures.n, 0);
}

namespace {

// What the widget shows at its current size, painted at a device pixel ratio.
QImage RenduDe(GowVue &v, qreal dpr) {
  QImage img(v.size() * dpr, QImage::Format_RGB32);
  img.setDevicePixelRatio(dpr);
  img.fill(Qt::green);
  v.render(&img);
  return img;
}

}  // namespace

// At zoom z each surface pixel is a z x z square of logical pixels, crisp at
// every device pixel ratio, and the widget keeps a fixed size of z times the
// field.
TEST_F(Vue, ShowsEachPixelAsASquareOfTheZoom) {
  Remplit(ecran, 7, 380, 1, 1, 0x00336699);  // surface pixel (7, 3) from the top
  Remplit(ecran, 8, 380, 1, 1, 0x00ffffff);
  for (int z : {1, 2, 3, 4}) {
    vue->Zoom(z);
    Traite();
    ASSERT_EQ(vue->size(), QSize(580 * z, 384 * z));
    EXPECT_EQ(vue->minimumSize(), vue->maximumSize());
    for (int dpr : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "zoom " << z << " dpr " << dpr);
      QImage img = RenduDe(*vue, dpr);
      int k = z * dpr;  // device pixels per surface pixel
      for (int j = 3 * k - 1; j <= 4 * k; j++)
        for (int i = 7 * k - 1; i <= 9 * k; i++) {
          QRgb attendu = j < 3 * k || j >= 4 * k ? 0x000000
                         : i < 7 * k             ? 0x000000
                         : i < 8 * k             ? 0x996633
                         : i < 9 * k             ? 0xffffff
                                                 : 0x000000;
          ASSERT_EQ(img.pixel(i, j) & 0xffffff, attendu) << i << "," << j;
        }
    }
  }
}

// Drawing repaints the zoomed rectangle it changed, on the window thread and
// from another one.
TEST_F(Vue, RepaintsWhatWasDrawnAtTheZoom) {
  vue->Zoom(3);
  Traite();
  peintures.Raz();
  Remplit(ecran, 10, 20, 5, 4, 0x000000ff);
  QRect r = VersVue(10, 20, 5, 4);
  QRect zoome(r.topLeft() * 3, r.size() * 3);
  EXPECT_TRUE((QRegion(zoome) - peintures.region).isEmpty());
  peintures.Raz();
  std::thread([this] { Remplit(ecran, 500, 300, 7, 2, 0x0000ff00); }).join();
  Traite();
  r = VersVue(500, 300, 7, 2);
  EXPECT_TRUE((QRegion(QRect(r.topLeft() * 3, r.size() * 3)) - peintures.region).isEmpty());
  EXPECT_EQ(RenduDe(*vue, 1).pixel(1500 + 20, (384 - 302) * 3 + 4) & 0xffffff, 0x00ff00u);
}

// Stretched (full screen), the field takes the largest whole zoom that fits
// the widget, up to 4, centred on black.
TEST_F(Vue, StretchedCentresTheFieldAtTheLargestZoomThatFits) {
  Remplit(ecran, 0, 0, 580, 384, 0x00ffffff);
  struct Cas {
    QSize taille;
    int zoom;
  } cas[] = {{{1920, 1061}, 2}, {{1280, 781}, 2}, {{1024, 749}, 1}, {{2560, 1580}, 4}, {{3840, 2140}, 4}};
  vue->Etire();
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.taille.width());
    vue->resize(c.taille);
    Traite();
    ASSERT_EQ(vue->size(), c.taille);
    EXPECT_EQ(vue->ZoomActuel(), c.zoom);
    QPoint o((c.taille.width() - 580 * c.zoom) / 2, (c.taille.height() - 384 * c.zoom) / 2);
    QImage img = RenduDe(*vue, 1);
    EXPECT_EQ(img.pixel(o) & 0xffffff, 0xffffffu);
    EXPECT_EQ(img.pixel(o + QPoint(580 * c.zoom - 1, 384 * c.zoom - 1)) & 0xffffff, 0xffffffu);
    if (o.x() > 0) {
      EXPECT_EQ(img.pixel(o.x() - 1, o.y()) & 0xffffff, 0u);
    }
    if (o.y() > 0) {
      EXPECT_EQ(img.pixel(o.x(), o.y() - 1) & 0xffffff, 0u);
    }
    EXPECT_EQ(img.pixel(o.x() + 580 * c.zoom, c.taille.height() - 1) & 0xffffff, 0u);
  }
  vue->Zoom(2);  // back to a fixed size
  EXPECT_EQ(vue->size(), QSize(1160, 768));
}

// A widget point goes back to the game pixel it shows, at every zoom and
// stretched; points off the field give none.
TEST_F(Vue, MapsWidgetPointsBackToGamePixels) {
  struct Cas {
    int zoom;      // 0: stretched to 1920 x 1061 (zoom 2, origin 380, 146)
    QPoint ecran;  // widget point
    bool dedans;
    QPoint jeu;
  } cas[] = {
      {1, {0, 0}, true, {0, 0}},
      {1, {579, 383}, true, {579, 383}},
      {1, {580, 10}, false, {}},
      {2, {201, 101}, true, {100, 50}},
      {3, {369, 137}, true, {123, 45}},
      {3, {1739, 1151}, true, {579, 383}},
      {3, {1740, 0}, false, {}},
      {4, {3, 3}, true, {0, 0}},
      {0, {380, 146}, true, {0, 0}},
      {0, {379, 146}, false, {}},
      {0, {380 + 21, 146 + 41}, true, {10, 20}},
      {0, {380 + 1160, 146}, false, {}},
      {0, {380, 146 + 768}, false, {}},
  };
  for (const Cas &c : cas) {
    SCOPED_TRACE(testing::Message() << c.zoom << " " << c.ecran.x() << "," << c.ecran.y());
    if (c.zoom) {
      vue->Zoom(c.zoom);
    } else {
      vue->Etire();
      vue->resize(1920, 1061);
    }
    Traite();
    QPoint jeu(-1, -1);
    ASSERT_EQ(vue->VersJeu(c.ecran, &jeu), c.dedans);
    if (c.dedans) {
      EXPECT_EQ(jeu, c.jeu);
    }
  }
}
