// Frame hints under X11: the window's _MOTIF_WM_HINTS, written in place of
// Qt's (which always ask for a sizing border and the resize function).
#include "layer/prive/wowx11.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>
#include <QWidget>

namespace {

// The hint's fields and bits, as window managers read them.
enum : uint32_t {
  MWM_HINTS_FUNCTIONS = 1 << 0,
  MWM_HINTS_DECORATIONS = 1 << 1,
  MWM_FUNC_MOVE = 1 << 2,
  MWM_FUNC_MINIMIZE = 1 << 3,
  MWM_FUNC_CLOSE = 1 << 5,
  MWM_DECOR_BORDER = 1 << 1,
  MWM_DECOR_TITLE = 1 << 3,
  MWM_DECOR_MENU = 1 << 4,
  MWM_DECOR_MINIMIZE = 1 << 5,
};

}  // namespace

void Wow_FondNoir(QWidget *fenetre) {
  auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!fenetre || !x11 || !x11->connection()) return;
  xcb_connection_t *c = x11->connection();
  const xcb_setup_t *reglage = xcb_get_setup(c);
  xcb_screen_iterator_t ecran = xcb_setup_roots_iterator(reglage);
  if (!ecran.rem) return;
  const uint32_t noir = ecran.data->black_pixel;
  xcb_change_window_attributes(c, static_cast<xcb_window_t>(fenetre->winId()), XCB_CW_BACK_PIXEL, &noir);
  xcb_flush(c);
}

void Wow_DecorationsFixe(QWidget *fenetre, bool reductible) {
  auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!fenetre || !x11 || !x11->connection()) return;
  xcb_connection_t *c = x11->connection();
  static const char nom[] = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof nom - 1, nom), nullptr);
  if (!r) return;
  xcb_atom_t atome = r->atom;
  std::free(r);
  uint32_t fonctions = MWM_FUNC_MOVE | MWM_FUNC_CLOSE;
  uint32_t decorations = MWM_DECOR_BORDER | MWM_DECOR_TITLE | MWM_DECOR_MENU;
  if (reductible) {
    fonctions |= MWM_FUNC_MINIMIZE;
    decorations |= MWM_DECOR_MINIMIZE;
  }
  // flags, functions, decorations, input mode, status
  const uint32_t hints[5] = {MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS, fonctions, decorations, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(fenetre->winId()), atome, atome, 32,
                      5, hints);
  xcb_flush(c);
}
