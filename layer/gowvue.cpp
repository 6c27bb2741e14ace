// The window surface's widget.
#include "layer/prive/gowvue.h"

#include <sys/eventfd.h>
#include <unistd.h>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimerEvent>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "layer/gow.h"
#include "layer/prive/gowtab.h"
#include "layer/prive/wowslots.h"
#include "layer/prive/wowzoom.h"

namespace {

enum { NB_VUES = 16 };
GowVue *vivantes[NB_VUES];  // the widgets alive, guarded by the drawing lock

// A frame period when the screen does not say its refresh rate.
constexpr qint64 PERIODE_DEFAUT_NS = 1000000000 / 60;

// Qt's raster engine spreads a draw of 96 device rows or more under a clip
// of several rectangles (a repaint of two damaged places) over a pool of
// threads that it starts and ends as it likes. Drawn in bands of fewer rows,
// each frame is drawn on the window thread alone and no thread comes or
// goes in play.
constexpr int BANDE_LIGNES = 64;

// Rows of the widget per band: BANDE_LIGNES device rows.
int LignesParBande(const QWidget *w) {
  return std::max(1, BANDE_LIGNES / std::max(1, static_cast<int>(std::ceil(w->devicePixelRatioF()))));
}

// Fills r in bands (see BANDE_LIGNES).
void RemplitEnBandes(QPainter &p, const QRect &r, const QColor &c, int lignes) {
  for (int y = r.top(); y <= r.bottom(); y += lignes)
    p.fillRect(QRect(r.left(), y, r.width(), std::min(lignes, r.bottom() + 1 - y)), c);
}

}  // namespace

GowVue *GowVueVivante(void *p) {
  if (!p) return nullptr;
  for (GowVue *v : vivantes)
    if (v == p) return v;
  return nullptr;
}

// The window layer, when it builds the main window: a fixed 580 x 384
// client area that paints every pixel itself.
GowVue::GowVue(QWidget *parent) : QWidget(parent) {
  setFixedSize(580, 384);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Other threads wake the widget through an eventfd, which costs them one
  // write and no allocation; a failed eventfd leaves the widget showing only
  // what its own thread draws, never a blocked engine.
  reveil = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (reveil >= 0) {
    notificateur = new QSocketNotifier(reveil, QSocketNotifier::Read, this);
    connect(notificateur, &QSocketNotifier::activated, this, [this] { Reveille(); });
  }
  horloge.start();
  std::lock_guard<std::mutex> l(GowVerrou());
  for (GowVue *&v : vivantes)
    if (!v) {
      v = this;
      break;
    }
}

// A window surface still bound to this widget stays usable and is no
// longer shown.
GowVue::~GowVue() {
  std::lock_guard<std::mutex> l(GowVerrou());
  for (GowVue *&v : vivantes)
    if (v == this) v = nullptr;
  for (STOWDESSIN &d : TowDessin)
    if (d.fenetre == this) d.fenetre = nullptr;
  // No drawing call can reach the widget any more: its eventfd can go.
  delete notificateur;
  if (reveil >= 0) ::close(reveil);
}

void GowVue::Lie(short s) {
  surface = s;
  nabimes = 0;
}

// Another thread drew r: keep it (merged into the last slot when the room
// is used up) and wake the widget unless a frame is already waiting for it:
// every change until that frame joins its region, so the engine writes at
// most once per frame shown.
void GowVue::AbimeAilleurs(const QRect &r) {
  if (nabimes < NB_ABIMES) abimes[nabimes++] = r;
  else abimes[NB_ABIMES - 1] = abimes[NB_ABIMES - 1].united(r);
  if (reveil >= 0 && !attente.exchange(true, std::memory_order_acq_rel)) {
    const uint64_t un = 1;
    // Non-blocking: a counter that cannot take more already wakes the widget.
    if (write(reveil, &un, sizeof un) < 0 && errno != EAGAIN) attente.store(false, std::memory_order_release);
  }
}

// The screen's refresh period, for pacing the frames.
qint64 GowVue::PeriodeNs() const {
  const QScreen *e = screen();
  const qreal hz = e ? e->refreshRate() : 0;
  return hz >= 20 && hz <= 500 ? static_cast<qint64>(1e9 / hz) : PERIODE_DEFAUT_NS;
}

// On the widget's thread, woken by another thread's drawing: the region is
// shown now if a refresh period has gone since the last frame, otherwise at
// the end of that period, so that the window is never painted more often
// than the screen can show and no change waits past the next refresh.
void GowVue::Reveille() {
  uint64_t n;
  if (read(reveil, &n, sizeof n) < 0) return;  // nothing to take: a wake already served
  reveils++;
  if (image.isActive()) return;  // a frame is already planned: it takes this change too
  const qint64 reste = derniere_image_ns + PeriodeNs() - horloge.nsecsElapsed();
  if (reste <= 0) PrendAbimes();
  else image.start(static_cast<int>((reste + 999999) / 1000000), Qt::PreciseTimer, this);
}

// A frame: take what other threads drew and ask for its repaint. Clearing
// the flag here, under the lock that guards the region, lets the next change
// wake the widget again.
void GowVue::PrendAbimes() {
  image.stop();
  derniere_image_ns = horloge.nsecsElapsed();
  QRegion region;
  {
    std::lock_guard<std::mutex> l(GowVerrou());
    attente.store(false, std::memory_order_release);
    for (int i = 0; i < nabimes; i++) region += abimes[i];
    nabimes = 0;
  }
  QRegion ecran;
  for (const QRect &r : region) ecran += VersEcran(r);
  update(ecran);
}

void GowVue::timerEvent(QTimerEvent *e) {
  if (e->timerId() == image.timerId()) PrendAbimes();
  else QWidget::timerEvent(e);
}

void GowVue::Zoom(int z) {
  etire = false;
  zoom = z < ZOOM_MIN ? ZOOM_MIN : z > ZOOM_MAX ? ZOOM_MAX : z;
  origine = QPoint(0, 0);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFixedSize(580 * zoom, 384 * zoom);
  update();
}

void GowVue::Etire() {
  etire = true;
  zoom_etire = 0;
  setMinimumSize(580, 384);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  Place();
  update();
}

void GowVue::ZoomEtire(int z) {
  if (!etire) return;
  zoom_etire = z;
  Place();
  update();
}

void GowVue::Place() {
  if (!etire) return;
  zoom = Wow_ZoomQuiTient(width(), height());
  if (zoom_etire >= ZOOM_MIN && zoom_etire < zoom) zoom = zoom_etire;
  origine = QPoint((width() - 580 * zoom) / 2, (height() - 384 * zoom) / 2);
}

void GowVue::resizeEvent(QResizeEvent *e) {
  Place();
  QWidget::resizeEvent(e);
}

QRect GowVue::VersEcran(const QRect &r) const { return QRect(origine + r.topLeft() * zoom, r.size() * zoom); }

bool GowVue::VersJeu(const QPoint &p, QPoint *jeu) const {
  QPoint d = p - origine;
  if (d.x() < 0 || d.y() < 0) return false;
  QPoint j(d.x() / zoom, d.y() / zoom);
  if (j.x() >= 580 || j.y() >= 384) return false;
  *jeu = j;
  return true;
}

namespace {
// The surface pixels that cover widget rectangle r (clipped to the field).
QRect VersSurface(const QRect &r, QPoint origine, int zoom) {
  auto bas = [zoom](int v) { return v >= 0 ? v / zoom : -((-v + zoom - 1) / zoom); };
  QPoint a = r.topLeft() - origine, b = r.bottomRight() - origine;
  return QRect(QPoint(bas(a.x()), bas(a.y())), QPoint(bas(b.x()), bas(b.y())));
}
}  // namespace

// Full screen: the field's black meets the black around it, so a grey line
// one field pixel wide, one field pixel away from it, shows where the ball
// bounces.
void GowVue::Encadre(QPainter &p) const {
  QRect dedans = VersEcran(QRect(-1, -1, 582, 386));
  QRect cadre = dedans.adjusted(-zoom, -zoom, zoom, zoom);
  if (!rect().contains(cadre)) return;  // no room around the field
  const QColor gris(0x80, 0x80, 0x80);
  const int lignes = LignesParBande(this);
  RemplitEnBandes(p, QRect(cadre.left(), cadre.top(), cadre.width(), zoom), gris, lignes);
  RemplitEnBandes(p, QRect(cadre.left(), dedans.bottom() + 1, cadre.width(), zoom), gris, lignes);
  RemplitEnBandes(p, QRect(cadre.left(), dedans.top(), zoom, dedans.height()), gris, lignes);
  RemplitEnBandes(p, QRect(dedans.right() + 1, dedans.top(), zoom, dedans.height()), gris, lignes);
}

// Paints the damaged region from the surface, pixel for pixel scaled to the
// device (no smoothing); black where there is no surface. The region is
// copied from the surface under the lock, then painted without it, so the
// engine waits only for the copy.
void GowVue::paintEvent(QPaintEvent *e) {
  bool noir;
  {
    std::lock_guard<std::mutex> l(GowVerrou());
    QImage img = GowEnveloppe(surface);
    noir = img.isNull();
    if (!noir) {
      if (copie.size() != img.size()) copie = QImage(img.size(), QImage::Format_RGB32);
      for (const QRect &r : e->region()) {
        QRect dans = VersSurface(r, origine, zoom) & img.rect();
        for (int y = dans.top(); y <= dans.bottom(); y++)
          std::memcpy(copie.scanLine(y) + dans.left() * 4, img.constScanLine(y) + dans.left() * 4,
                      static_cast<size_t>(dans.width()) * 4);
      }
    }
  }
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const int lignes = LignesParBande(this);
  if (noir || !VersEcran(copie.rect()).contains(e->rect())) {
    RemplitEnBandes(p, e->rect(), Qt::black, lignes);
    if (etire) Encadre(p);
  }
  if (noir) return;
  const int pas = std::max(1, lignes / zoom);  // surface rows per band
  for (const QRect &r : e->region()) {
    QRect dans = VersSurface(r, origine, zoom) & copie.rect();
    for (int y = dans.top(); y <= dans.bottom(); y += pas) {
      QRect bande(dans.left(), y, dans.width(), std::min(pas, dans.bottom() + 1 - y));
      p.drawImage(VersEcran(bande), copie, bande);
    }
  }
}
