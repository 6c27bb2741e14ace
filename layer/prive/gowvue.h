// The main window's client widget: it shows the window surface's pixels.
//
// How to use it (window layer): create one GowVue as the main window's
// central widget, store its address in GowSysHwnd (layer/prive/gowtab.h) before the
// game calls GowDessinEcranCree, and keep the widget alive until the window
// surface is freed (destroying it earlier is safe: the surface is then simply
// no longer shown). The widget is 580 x 384 logical pixels and cannot be
// resized; it paints the surface with crisp (nearest-neighbour) pixels at the
// screen's device pixel ratio and serves exposures from the surface itself.
// The window layer may show it larger: at a whole zoom (each surface pixel a
// square of zoom x zoom logical pixels), or in full screen, where it fills
// the area it is given and centres the field at the largest whole zoom that
// fits, on black. Positions go back to surface pixels with VersJeu.
//
// Drawing on the window surface shows by itself: on the widget's own thread
// the drawing call repaints the changed rectangle at once; from another
// thread it records the rectangle and wakes the widget (one eventfd write,
// only when no frame is waiting already), and the widget repaints the union
// of what was drawn at most once per screen refresh.
#pragma once
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QSocketNotifier>
#include <QWidget>
#include <atomic>
#include <mutex>

class QPainter;

class GowVue : public QWidget {
 public:
  explicit GowVue(QWidget *parent = nullptr);
  ~GowVue() override;

  // Layer use only (layer/gow.cpp), always with the drawing lock held.
  void Lie(short surface);  // shows this surface, -1 none
  short Surface() const { return surface; }
  void AbimeAilleurs(const QRect &r);  // a change drawn by another thread

  // Window thread only. Zoom: a fixed size of 580 x 384 times z (1 to 4).
  // Etire: any size of at least 580 x 384, the field centred at the largest
  // zoom that fits (up to 4). Both repaint the whole widget.
  void Zoom(int z);
  void Etire();
  int ZoomActuel() const { return zoom; }
  // Stretched only: the zoom the player asked for in full screen, shown as
  // long as it fits (0: the largest that fits, as Etire starts with).
  void ZoomEtire(int z);
  // For checks: wakes taken from other threads, and when (on the widget's
  // own clock, in ns) the last frame of their changes was taken.
  int Reveils() const { return reveils; }
  qint64 DerniereImageNs() const { return derniere_image_ns; }
  // A surface rectangle as the widget's logical pixels it covers.
  QRect VersEcran(const QRect &r) const;
  // The surface pixel under widget point p; false outside the field.
  bool VersJeu(const QPoint &p, QPoint *jeu) const;

 protected:
  void paintEvent(QPaintEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  void timerEvent(QTimerEvent *e) override;

 private:
  void Reveille();
  void PrendAbimes();
  qint64 PeriodeNs() const;
  void Place();  // zoom and origin for the current size, when stretched
  void Encadre(QPainter &p) const;

  enum { NB_ABIMES = 16 };
  short surface = -1;
  QRect abimes[NB_ABIMES];  // changes awaiting a repaint, fixed room
  int nabimes = 0;
  std::atomic<bool> attente{false};  // a frame is waiting for the changes: no new wake needed
  int reveil = -1;                   // eventfd that other threads write to wake the widget
  QSocketNotifier *notificateur = nullptr;
  QBasicTimer image;  // the planned frame, when the last one was too recent
  QElapsedTimer horloge;
  qint64 derniere_image_ns = -1000000000;  // when the last frame was taken
  int reveils = 0;
  QImage copie;        // what the last paints took from the surface (window thread only)
  int zoom = 1;        // logical pixels per surface pixel (window thread only)
  QPoint origine;      // where the field's top left corner is drawn
  bool etire = false;  // full screen: the size is the window's, not the zoom's
  int zoom_etire = 0;  // the zoom asked for in full screen, 0: the largest
};

// The drawing lock: held by every drawing call and while the widget reads
// the window surface.
std::mutex &GowVerrou();

// Layer use only, with the drawing lock held: p as a live GowVue, or null
// when p names none (never made, or destroyed); the pixels of surface s as an
// image over its buffer (no copy; null if not in use).
GowVue *GowVueVivante(void *p);
QImage GowEnveloppe(short s);

// A copy of a surface's pixels (null image if the surface is not in use),
// for checks of what a surface or the window shows.
QImage GowImageSurface(short s);
