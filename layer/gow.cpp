// Graphics layer over 32-bit pixel buffers.
//
// Each surface is a buffer of tx x ty pixels, rows stored top-down, each
// pixel 0xffRRGGBB (Qt's RGB32 layout: the top byte is always 0xff, every
// operation works on the 24 colour bits). The game's colours are 0x00BBGGRR
// and are converted on the way in. Coordinates given to the layer are
// bottom-up and turned into buffer rows here: a rectangle of height h at y
// on a surface of height H starts at row H - y - h.
//
// Every transfer is clipped to both surfaces, so no call reads or writes
// outside a buffer whatever its arguments. One lock (GowVerrou) serialises
// every call, and the window surface's widget holds it while it paints.
#include "layer/gow.h"
#include "layer/prive/gowtab.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <string>

#include "layer/prive/gowvue.h"

STOWDESSIN TowDessin[GOW_NBDESSIN];
LIBSPRITEIND LibSpriteInd;
LIBSPRITE TLibSprite[GOW_NBSPRITE];
void *GowSysHwnd = nullptr;
void *GowHinst = nullptr;

namespace {

const uint32_t OPAQUE = 0xff000000u;  // the top byte of every stored pixel
const uint32_t BLANC = 0xffffffffu;   // the standing fill of a rectangle
const int PS_NULL = 5;                // pen style that draws no outline

// The drawing context of a surface: its pixels, pen and text colours.
struct Contexte {
  uint32_t *pixels;
  uint32_t pinceau;  // pen colour, stored form
  int largeur;       // pen width
  int style;         // pen style
  int32_t texte;     // text colour, game form
  int32_t fond;      // text background colour (never visible: transparent)
};
Contexte contextes[GOW_NBDESSIN];

std::mutex verrou;
std::string racine_images;  // empty: the embedded pictures

// A window-surface change to repaint once the lock is released.
struct Montrer {
  GowVue *vue = nullptr;
  QRect r;
};

// A pixel block: its buffer, size and row stride, rows top-down.
struct Plan {
  uint32_t *p;
  int64_t larg, haut, pas;
};

uint32_t VersPixel(int32_t c) {
  uint32_t u = static_cast<uint32_t>(c);
  return OPAQUE | ((u & 0xff) << 16) | (u & 0xff00) | ((u >> 16) & 0xff);
}

int32_t VersCouleur(uint32_t p) {
  return static_cast<int32_t>(((p & 0xff) << 16) | (p & 0xff00) | ((p >> 16) & 0xff));
}

bool Utilise(short s) { return s >= 0 && s < GOW_NBDESSIN && (TowDessin[s].etat & GOW_UTILISE); }

Plan PlanDe(short s) { return {contextes[s].pixels, TowDessin[s].tx, TowDessin[s].ty, TowDessin[s].tx}; }

// Records a change of surface s (rectangle in buffer rows) for its widget, if
// it is a shown window surface: repainted after the call on the widget's own
// thread, posted to it from any other.
void Abime(short s, const QRect &r, Montrer *m) {
  if (!(TowDessin[s].etat & GOW_ECRAN) || !TowDessin[s].fenetre || r.isEmpty()) return;
  GowVue *v = static_cast<GowVue *>(TowDessin[s].fenetre);
  if (v->Surface() != s) return;
  if (QThread::currentThread() == v->thread()) {
    m->vue = v;
    m->r = m->r.united(r);
  } else {
    v->AbimeAilleurs(r);
  }
}

void Montre(const Montrer &m) {
  if (m.vue) m.vue->repaint(m.vue->VersEcran(m.r));
}

// The drawing calls' pattern: dessin runs under the drawing lock, records in
// its Montrer what it changed on a shown window surface and returns the
// call's code; the change is repainted once the lock is released, since the
// widget's paint takes the lock itself.
template <typename Dessin>
inline int SousVerrou(const Dessin &dessin) {
  Montrer m;
  // A plain lock and unlock: nothing the drawing does throws an exception
  // the program lives on after, and this form measured faster than a scoped
  // guard on the per-picture draws (docs/performance.md).
  verrou.lock();
  int code = dessin(&m);
  verrou.unlock();
  if (m.vue) Montre(m);
  return code;
}

// Clips the w x h block at (sx, sy) of a going to (dx, dy) of b to both
// blocks; false when nothing is left.
bool Coupe(const Plan &a, int64_t &sx, int64_t &sy, const Plan &b, int64_t &dx, int64_t &dy, int64_t &w,
           int64_t &h) {
  if (w <= 0 || h <= 0) return false;
  int64_t d = std::max<int64_t>({0, -sx, -dx});
  sx += d, dx += d, w -= d;
  d = std::max<int64_t>({0, -sy, -dy});
  sy += d, dy += d, h -= d;
  w = std::min({w, a.larg - sx, b.larg - dx});
  h = std::min({h, a.haut - sy, b.haut - dy});
  return w > 0 && h > 0;
}

// The five modes, bit by bit; the result keeps the top byte at 0xff.
template <int M>
uint32_t Op(uint32_t d, uint32_t s) {
  if constexpr (M == 2) return d & s;
  else if constexpr (M == 3) return d | s;
  else if constexpr (M == 4) return (d ^ s) | OPAQUE;
  else if constexpr (M == 5) return ~s | OPAQUE;
  else return s;
}

// One row; backwards when it overlaps its own source further right.
template <int M>
void Ligne(uint32_t *d, const uint32_t *s, int64_t w) {
  if constexpr (M == 1) {
    std::memmove(d, s, static_cast<size_t>(w) * 4);
  } else {
    auto ud = reinterpret_cast<uintptr_t>(d), us = reinterpret_cast<uintptr_t>(s);
    if (ud > us && ud < us + static_cast<uintptr_t>(w) * 4) {
      for (int64_t i = w - 1; i >= 0; i--) d[i] = Op<M>(d[i], s[i]);
    } else {
      for (int64_t i = 0; i < w; i++) d[i] = Op<M>(d[i], s[i]);
    }
  }
}

// A clipped block, rows in the order that reads a row before overwriting it
// when source and destination share a buffer.
template <int M>
void Bloc(uint32_t *d, int64_t dpas, const uint32_t *s, int64_t spas, int64_t w, int64_t h) {
  if (reinterpret_cast<uintptr_t>(d) > reinterpret_cast<uintptr_t>(s)) {
    for (int64_t j = h - 1; j >= 0; j--) Ligne<M>(d + j * dpas, s + j * spas, w);
  } else {
    for (int64_t j = 0; j < h; j++) Ligne<M>(d + j * dpas, s + j * spas, w);
  }
}

// Copies the block from a to b with the mode (0, 1 and any unknown mode copy);
// the destination rectangle that changed, or an empty one.
QRect Transfere(const Plan &a, int64_t sx, int64_t sy, const Plan &b, int64_t dx, int64_t dy, int64_t w,
                int64_t h, int mode) {
  if (!Coupe(a, sx, sy, b, dx, dy, w, h)) return {};
  uint32_t *d = b.p + dy * b.pas + dx;
  const uint32_t *s = a.p + sy * a.pas + sx;
  switch (mode) {
    case 2: Bloc<2>(d, b.pas, s, a.pas, w, h); break;
    case 3: Bloc<3>(d, b.pas, s, a.pas, w, h); break;
    case 4: Bloc<4>(d, b.pas, s, a.pas, w, h); break;
    case 5: Bloc<5>(d, b.pas, s, a.pas, w, h); break;
    default: Bloc<1>(d, b.pas, s, a.pas, w, h); break;
  }
  return QRect(static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(w), static_cast<int>(h));
}

// The transfer of GowTransfertBit, lock held.
int Transfert(short src, short dest, int sx, int sy, int w, int h, int dx, int dy, int mode, Montrer *m) {
  if (!Utilise(src) || !Utilise(dest)) return 1;
  Plan a = PlanDe(src), b = PlanDe(dest);
  int64_t hh = h;
  // A shown window is repainted only where a transfer changed its pixels:
  // the engine shows the unmoved paddle and ball again at every pass of the
  // serve pause, and repainting them each time would keep the window system
  // busy for nothing. Small blocks (sprites) are compared; larger ones are
  // taken as changed.
  static uint32_t avant[64 * 64];  // used with the drawing lock held
  int64_t csx = sx, csy = a.haut - sy - hh, cdx = dx, cdy = b.haut - dy - hh, cw = w, ch = h;
  bool compare = TowDessin[dest].fenetre && Coupe(a, csx, csy, b, cdx, cdy, cw, ch) && cw * ch <= 64 * 64;
  if (compare)
    for (int64_t j = 0; j < ch; j++)
      std::memcpy(avant + j * cw, b.p + (cdy + j) * b.pas + cdx, static_cast<size_t>(cw) * sizeof(uint32_t));
  QRect r = Transfere(a, sx, a.haut - sy - hh, b, dx, b.haut - dy - hh, w, h, mode);
  if (compare) {
    bool change = false;
    for (int64_t j = 0; j < ch && !change; j++)
      change = std::memcmp(avant + j * cw, b.p + (cdy + j) * b.pas + cdx,
                           static_cast<size_t>(cw) * sizeof(uint32_t)) != 0;
    if (!change) return 0;
  }
  Abime(dest, r, m);
  return 0;
}

// Fills the part of the rectangle (buffer rows) that lies inside both the
// clip rectangle and the surface.
void Remplit(const Plan &b, int64_t x, int64_t y, int64_t w, int64_t h, const QRect &clip, uint32_t pixel) {
  int64_t x0 = std::max<int64_t>({x, clip.left(), 0});
  int64_t y0 = std::max<int64_t>({y, clip.top(), 0});
  int64_t x1 = std::min<int64_t>({x + w, int64_t(clip.left()) + clip.width(), b.larg});
  int64_t y1 = std::min<int64_t>({y + h, int64_t(clip.top()) + clip.height(), b.haut});
  for (int64_t j = y0; j < y1; j++)
    for (int64_t i = x0; i < x1; i++) b.p[j * b.pas + i] = pixel;
}

// Lowest free surface number, or -1.
int NumeroLibre() {
  for (int i = 0; i < GOW_NBDESSIN; i++)
    if (!(TowDessin[i].etat & GOW_UTILISE)) return i;
  return -1;
}

// Gives surface n a black tx x ty buffer and a default context (black
// pen of width 1, black text); false if the size is refused or no memory.
bool Cree(int n, int tx, int ty, int16_t etat) {
  if (tx <= 0 || ty <= 0 || tx > INT16_MAX || ty > INT16_MAX) return false;
  size_t nb = static_cast<size_t>(tx) * static_cast<size_t>(ty);
  uint32_t *p = new (std::nothrow) uint32_t[nb];
  if (!p) return false;
  std::fill(p, p + nb, OPAQUE);
  contextes[n] = {p, OPAQUE, 1, 0, 0, 0xffffff};
  TowDessin[n] = {&contextes[n], nullptr, etat, 0, static_cast<int16_t>(tx), static_cast<int16_t>(ty)};
  return true;
}

void Detruit(int n) {
  delete[] contextes[n].pixels;
  contextes[n] = {};
  TowDessin[n] = {};
}

// The memory surface of GowDessinMemoireCree, lock held.
int MemoireCree(short ref, short *id, int tx, int ty) {
  short res = -1;
  int code = 0;
  int n = NumeroLibre();
  if (!Utilise(ref)) code = 1;
  else if (n < 0) code = 3;
  else if (!Cree(n, tx, ty, GOW_UTILISE | GOW_MEMOIRE)) code = 2;
  else res = static_cast<short>(n);
  if (id) *id = res;
  return code;
}

// Reads bitmap id N as an opaque RGB32 image (transparent pixels black);
// a null image when it cannot be read.
QImage ChargeImage(unsigned idbmp) {
  QString nom;
  {
    std::lock_guard<std::mutex> l(verrou);
    nom = racine_images.empty() ? QStringLiteral(":/bitmaps/") : QString::fromStdString(racine_images);
  }
  QImage brute(nom + QString::number(idbmp) + QStringLiteral(".xpm"));
  if (brute.isNull()) return {};
  QImage img(brute.size(), QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  p.drawImage(0, 0, brute);
  return img;
}

// Copies the top-left tx x ty pixels of img onto surface n with their
// bottom-left corner at (x, y), lock held.
void CopieImage(short n, QImage &img, int x, int y, int tx, int ty, Montrer *m) {
  Plan a = {reinterpret_cast<uint32_t *>(img.bits()), img.width(), img.height(), img.bytesPerLine() / 4};
  Plan b = PlanDe(n);
  QRect r = Transfere(a, 0, 0, b, x, b.haut - y - int64_t(ty), tx, ty, 1);
  Abime(n, r, m);
}

// First store row holding the id, loaded or not; -1 if none.
int Trouve(int idbmp) {
  for (int i = 0; i < GOW_NBSPRITE; i++)
    if (TLibSprite[i].id == idbmp) return i;
  return -1;
}

// The text font: the platform's plain sans-serif, without smoothing, so
// text pixels are exactly the text colour.
const QFont &Police() {
  static const QFont f = [] {
    QFont p(QStringLiteral("Liberation Sans"));
    p.setPixelSize(13);
    p.setStyleStrategy(QFont::NoAntialias);
    return p;
  }();
  return f;
}

std::atomic<int64_t (*)()> horloge{nullptr};
std::atomic<bool> hasard_lance{false};
std::atomic<int64_t> hasard_debut{0};
thread_local uint32_t graine = 1;  // the generator's state, per thread

// Next value of the generator, 0 to 32767.
unsigned Suivant() {
  graine = graine * 214013u + 2531011u;
  return (graine >> 16) & 0x7fff;
}

int64_t Maintenant() {
  int64_t (*h)() = horloge.load();
  return h ? h() : static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

std::mutex &GowVerrou() { return verrou; }

// Layer use (the widget, with the lock held): the pixels of a surface as an
// image over its buffer, no copy; null if the surface is not in use.
QImage GowEnveloppe(short s) {
  if (!Utilise(s)) return {};
  return QImage(reinterpret_cast<uchar *>(contextes[s].pixels), TowDessin[s].tx, TowDessin[s].ty,
                TowDessin[s].tx * 4, QImage::Format_RGB32);
}

QImage GowImageSurface(short s) {
  std::lock_guard<std::mutex> l(verrou);
  return GowEnveloppe(s).copy();
}

// Program start (window layer) and tests: every surface number free. A
// surface still held is released, so a second call leaks nothing.
int GowSystemeInit() {
  std::lock_guard<std::mutex> l(verrou);
  for (int i = 0; i < GOW_NBDESSIN; i++) {
    GowVue *v = GowVueVivante(TowDessin[i].fenetre);
    if (v && v->Surface() == i) v->Lie(-1);
    Detruit(i);
  }
  return 0;
}

// Sets the target window and the program's instance in one call.
int GowSystemeArea(void *fenetre, void *instance) {
  GowSysHwnd = fenetre;
  GowHinst = instance;
  return 0;
}

int GowSystemeDonnePlacelibre(short *id) {
  std::lock_guard<std::mutex> l(verrou);
  int n = NumeroLibre();
  if (id) *id = static_cast<short>(n);
  return n < 0 ? 3 : 0;
}

// Main window's start-up: the window surface, shown by the widget named in
// GowSysHwnd (not shown at all while GowSysHwnd is null).
int GowDessinEcranCree(short *id, int tx, int ty) {
  return SousVerrou([&](Montrer *m) {
    short res = -1;
    int code = 0;
    int n = NumeroLibre();
    if (n < 0) code = 3;
    else if (!Cree(n, tx, ty, GOW_UTILISE | GOW_ECRAN)) code = 2;
    if (code == 0) {
      res = static_cast<short>(n);
      GowVue *v = GowVueVivante(GowSysHwnd);
      TowDessin[n].fenetre = v;
      if (v) {
        v->Lie(res);
        Abime(res, QRect(0, 0, tx, ty), m);
      }
    }
    if (id) *id = res;
    return code;
  });
}

int GowDessinMemoireCree(short ref, short *id, int tx, int ty) {
  std::lock_guard<std::mutex> l(verrou);
  return MemoireCree(ref, id, tx, ty);
}

// Window destruction: frees a surface; a window surface's widget then shows
// black.
int GowDessinLibere(short id) {
  return SousVerrou([&](Montrer *m) {
    if (!Utilise(id)) return 1;
    Abime(id, QRect(0, 0, TowDessin[id].tx, TowDessin[id].ty), m);
    GowVue *v = GowVueVivante(TowDessin[id].fenetre);
    if (v && v->Surface() == id) v->Lie(-1);
    Detruit(id);
    return 0;
  });
}

// Main window's start-up: the sprite store, a memory surface of tx x ty.
// Its table is emptied, so every row past the loaded ones holds id 0.
int GowSpriteInit(short ref, short *id, int tx, int ty) {
  std::lock_guard<std::mutex> l(verrou);
  if (!Utilise(ref)) {
    if (id) *id = -1;
    return 1;
  }
  int code = MemoireCree(ref, id, tx, ty);
  if (code != 0) return code;
  LibSpriteInd = {1, 0, ref, tx, ty, 0, 0, 0};
  for (LIBSPRITE &s : TLibSprite) s = {};
  return 0;
}

// Main window's start-up, once per picture: packs bitmap idbmp, at the
// size the caller gives, at the store's cursor.
int GowSpriteCharge(short store, int idbmp, int tx, int ty) {
  QImage img = ChargeImage(static_cast<unsigned>(idbmp));
  return SousVerrou([&](Montrer *m) {
    int code = 0;
    LIBSPRITEIND &st = LibSpriteInd;
    if (st.nbsprite >= GOW_NBSPRITE) return 10;
    if (!Utilise(store) || img.isNull()) return 12;
    CopieImage(store, img, st.x, st.y, tx, ty, m);
    st.maxty = std::max(st.maxty, ty);
    TLibSprite[st.nbsprite] = {idbmp, st.x, st.y, tx, ty};
    st.nbsprite++;
    st.x += tx;
    if (st.x >= st.tx) {
      st.x = 0;
      st.y += st.maxty;
      st.maxty = 0;
      if (st.y >= st.ty) code = 10;  // deliberate: this bitmap is recorded all the same
    }
    return code;
  });
}

int GowChargeRessourceBitMap(short id, unsigned idbmp, int x, int y, int tx, int ty) {
  QImage img = ChargeImage(idbmp);
  return SousVerrou([&](Montrer *m) {
    if (!Utilise(id)) return 1;
    if (img.isNull()) return 2;
    CopieImage(id, img, x, y, tx, ty, m);
    return 0;
  });
}

int SpriteLibEtat() {
  std::lock_guard<std::mutex> l(verrou);
  return LibSpriteInd.etat;
}

// The first step of the three sprite draws, under the lock: 1 when dest is
// not in use, 11 when the store holds no bitmap idbmp, else 0 and its index.
namespace {
int DestEtImage(short dest, int idbmp, int *i) {
  if (!Utilise(dest)) return 1;
  *i = Trouve(idbmp);
  return *i < 0 ? 11 : 0;
}
}  // namespace

// Draws stored bitmap idbmp at (x, y) on dest; a bad store number draws
// nothing and still succeeds.
int GowAfficheSprite(short dest, short store, int idbmp, int x, int y, int mode) {
  return SousVerrou([&](Montrer *m) {
    int i;
    if (int code = DestEtImage(dest, idbmp, &i)) return code;
    const LIBSPRITE &b = TLibSprite[i];
    Transfert(store, dest, b.x, b.y, b.tx, b.ty, x, y, mode, m);
    return 0;
  });
}

// Draws the w x h part at (ox, oy) inside stored bitmap idbmp at (x, y).
int GowAfficheSpritePartiel(short dest, short store, int idbmp, int x, int y, int mode, int ox, int oy, int w,
                            int h) {
  return SousVerrou([&](Montrer *m) {
    int i;
    if (int code = DestEtImage(dest, idbmp, &i)) return code;
    const LIBSPRITE &b = TLibSprite[i];
    if (ox < 0 || oy < 0 || int64_t(ox) + w > b.tx || int64_t(oy) + h > b.ty) return 14;
    Transfert(store, dest, b.x + ox, b.y + oy, w, h, x, y, mode, m);
    return 0;
  });
}

// Copies from src to dest the rectangle at (x, y) of stored bitmap idbmp's
// size: the clean background put back over a moving object or a text dot.
int GowEffaceSprite(short dest, short src, int idbmp, int x, int y, int mode) {
  return SousVerrou([&](Montrer *m) {
    int i;
    if (int code = DestEtImage(dest, idbmp, &i)) return code;
    Transfert(src, dest, x, y, TLibSprite[i].tx, TLibSprite[i].ty, x, y, mode, m);
    return 0;
  });
}

int GowTransfertBit(short src, short dest, int sx, int sy, int w, int h, int dx, int dy, int mode) {
  return SousVerrou([&](Montrer *m) { return Transfert(src, dest, sx, sy, w, h, dx, dy, mode, m); });
}

// The surface's pen, text colour and fill colour become couleur.
int GowPinceau(short s, int32_t couleur, int largeur, int style) {
  std::lock_guard<std::mutex> l(verrou);
  if (!Utilise(s)) return 1;
  Contexte &c = contextes[s];
  c.pinceau = VersPixel(couleur);
  c.largeur = largeur;
  c.style = style;
  c.texte = couleur;
  TowDessin[s].couleur = couleur;
  return 0;
}

int GowCouleur(short s, int32_t couleur) {
  std::lock_guard<std::mutex> l(verrou);
  if (!Utilise(s)) return 1;
  contextes[s].texte = couleur;
  return 0;
}

int GowCouleurFond(short s, int32_t couleur) {
  std::lock_guard<std::mutex> l(verrou);
  if (!Utilise(s)) return 1;
  contextes[s].fond = couleur;
  return 0;
}

// The figure covers x from the smaller x up to one less than the larger, the
// same for y. Outline in the pen (width at least 1, drawn inside the figure;
// none for the null pen), interior in couleur when plein is 1, else white.
int GowRectangle(short s, int x1, int y1, int x2, int y2, short plein) {
  return SousVerrou([&](Montrer *m) {
    if (!Utilise(s)) return 1;
    const Contexte &c = contextes[s];
    Plan b = PlanDe(s);
    int64_t xa = std::min(x1, x2), xb = std::max(x1, x2);
    int64_t haut = b.haut - std::max(y1, y2), bas = b.haut - std::min(y1, y2);
    int64_t w = xb - xa, h = bas - haut;
    int64_t fx0 = std::max<int64_t>(xa, 0), fx1 = std::min(xb, b.larg);
    int64_t fy0 = std::max<int64_t>(haut, 0), fy1 = std::min(bas, b.haut);
    if (w <= 0 || h <= 0 || fx1 <= fx0 || fy1 <= fy0) return 0;
    QRect figure(static_cast<int>(fx0), static_cast<int>(fy0), static_cast<int>(fx1 - fx0),
                 static_cast<int>(fy1 - fy0));
    Remplit(b, xa, haut, w, h, figure, plein == 1 ? VersPixel(TowDessin[s].couleur) : BLANC);
    if (c.style != PS_NULL) {
      int64_t t = std::max(1, c.largeur);
      Remplit(b, xa, haut, w, t, figure, c.pinceau);      // top edge
      Remplit(b, xa, bas - t, w, t, figure, c.pinceau);   // bottom edge
      Remplit(b, xa, haut, t, h, figure, c.pinceau);      // left edge
      Remplit(b, xb - t, haut, t, h, figure, c.pinceau);  // right edge
    }
    Abime(s, figure, m);
    return 0;
  });
}

int GowStringTaille(short s, int *larg, int *haut, const char *texte) {
  {
    std::lock_guard<std::mutex> l(verrou);
    if (!Utilise(s)) return 1;
  }
  if (!texte) return 2;
  QFontMetrics fm(Police());
  if (larg) *larg = fm.horizontalAdvance(QString::fromLatin1(texte));
  if (haut) *haut = fm.height();
  return 0;
}

// Draws the text in the surface's text colour, no background, the bottom
// of its box at y.
int GowStringAt(short s, int x, int y, const char *texte) {
  if (!texte) return 2;
  QString t = QString::fromLatin1(texte);
  QFontMetrics fm(Police());
  int w = fm.horizontalAdvance(t), h = fm.height();
  return SousVerrou([&](Montrer *m) {
    if (!Utilise(s)) return 1;
    QImage img = GowEnveloppe(s);
    int haut = img.height() - y - h;
    QRect boite = QRect(x, haut, w, h) & img.rect();
    if (!boite.isEmpty()) {
      QPainter p(&img);
      p.setClipRect(boite);
      p.setFont(Police());
      p.setPen(QColor::fromRgb(VersPixel(contextes[s].texte)));
      p.drawText(x, haut + fm.ascent(), t);
    }
    Abime(s, boite, m);
    return 0;
  });
}

namespace {

// Bytes 0x80 to 0xFF of the DOS Western-European code page, as the window
// system's code page has them (letters kept, box drawing approximated).
const unsigned char OemVersAnsi[] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,  // 0x80
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,  // 0x90
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,  // 0xA0
    '#',  '#',  '#',  '|',  '+',  0xC1, 0xC2, 0xC0, 0xA9, '+',  '|',  '+',  '+',  0xA2, 0xA5, '+',   // 0xB0
    '+',  '+',  '+',  '+',  '-',  '+',  0xE3, 0xC3, '+',  '+',  '+',  '+',  '+',  '=',  '+',  0xA4,  // 0xC0
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 'i',  0xCD, 0xCE, 0xCF, '+',  '+',  '#',  '#',  0xA6, 0xCC, '#',   // 0xD0
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,  // 0xE0
    0xAD, 0xB1, '=',  0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, '#',  0xA0,  // 0xF0
};
static_assert(sizeof(OemVersAnsi) == 128);

}  // namespace

// Converts a text from the DOS code page to the window system's, up to and
// with its terminating zero (dst may be src); nonzero on success.
int GowPrepareChaine(const char *src, char *dst) {
  if (!src || !dst) return 0;
  for (;; src++, dst++) {
    unsigned char c = static_cast<unsigned char>(*src);
    *dst = static_cast<char>(c < 0x80 ? c : OemVersAnsi[c - 0x80]);
    if (c == 0) return 1;
  }
}

// min + r (max - min) / 32767 in unsigned 32-bit arithmetic, r the next
// value of this thread's generator.
unsigned GowHasard(unsigned min, unsigned max) {
  uint32_t r = Suivant();
  return min + static_cast<uint32_t>(r * static_cast<uint32_t>(max - min)) / 32767u;
}

// Application start-up (first call) and the main window's user event: the
// second call advances the generator by the seconds between the two.
// Departs for safety: a clock that went back advances it by nothing.
void GowInitHasard() {
  int64_t t = Maintenant();
  if (!hasard_lance.exchange(true)) {
    hasard_debut = t;
    return;
  }
  int64_t debut = hasard_debut.load();
  if (t <= debut) return;
  for (uint64_t n = static_cast<uint64_t>(t) - static_cast<uint64_t>(debut); n > 0; n--) GowHasard(0, 10);
}

int GowAlloueMem(char **p, int taille) {
  if (!p) return 1;
  *p = taille < 0 ? nullptr : static_cast<char *>(std::malloc(taille > 0 ? taille : 1));
  return *p ? 0 : 1;
}

int GowFreeMem(void *p) {
  std::free(p);
  return 0;
}

int GowLitPixel(short s, int x, int y, int32_t *couleur) {
  std::lock_guard<std::mutex> l(verrou);
  if (!Utilise(s)) return 1;
  if (x < 0 || y < 0 || x >= TowDessin[s].tx || y >= TowDessin[s].ty) return 2;
  uint32_t p = contextes[s].pixels[(TowDessin[s].ty - 1 - y) * TowDessin[s].tx + x];
  if (couleur) *couleur = VersCouleur(p);
  return 0;
}

void GowSourceImages(const char *racine) {
  std::lock_guard<std::mutex> l(verrou);
  racine_images = racine ? racine : "";
}

void GowHorlogeHasard(int64_t (*h)()) {
  horloge = h;
  hasard_lance = false;
  hasard_debut = 0;
}
