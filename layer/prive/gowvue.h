// The main window's client widget: it shows the window surface's pixels.
//
// How to use it (window layer): create one GowVue as the main window's
// central widget, store its address in GowSysHwnd (layer/prive/gowtab.h) before the
// game calls GowDessinEcranCree, and keep the widget alive until the window
// surface is freed (destroying it earlier is safe: the surface is then simply
// no longer shown). The widget is 580 x 384 logical pixels and cannot be
// resized; it paints the surface with crisp (nearest-neighbour) pixels at the
// screen's device pixel ratio and serves exposures from the surface itself.
//
// Drawing on the window surface shows by itself: on the widget's own thread
// the drawing call repaints the changed rectangle at once; from another
// thread it records the rectangle and posts one repaint request, coalesced
// with any request still pending.
#pragma once
#include <QImage>
#include <QRect>
#include <QWidget>
#include <atomic>
#include <mutex>

class GowVue : public QWidget {
 public:
  explicit GowVue(QWidget *parent = nullptr);
  ~GowVue() override;

  // Layer use only (layer/gow.cpp), always with the drawing lock held.
  void Lie(short surface);                 // shows this surface, -1 none
  short Surface() const { return surface; }
  void AbimeAilleurs(const QRect &r);      // a change drawn by another thread

 protected:
  void paintEvent(QPaintEvent *e) override;
  bool event(QEvent *e) override;

 private:
  void PrendAbimes();

  enum { NB_ABIMES = 16 };
  short surface = -1;
  QRect abimes[NB_ABIMES];  // changes awaiting a repaint, fixed room
  int nabimes = 0;
  std::atomic<bool> attente{false};  // a repaint request is posted
  QImage copie;  // what the last paints took from the surface (window thread only)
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
