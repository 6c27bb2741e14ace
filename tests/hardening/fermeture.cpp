// The close box of a window on the X server, as a window manager works it:
// the WM_DELETE_WINDOW request sent to the window. Kept apart because Xlib's
// macros clash with Qt's and GoogleTest's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool EnvoieFermeture(unsigned long fenetre) {
  Display *d = XOpenDisplay(nullptr);
  if (!d) return false;
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = fenetre;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  bool ok = XSendEvent(d, fenetre, False, NoEventMask, &ev) != 0;
  XCloseDisplay(d);
  return ok;
}

// The window's pixels as 0xRRGGBB, rows from the top; false when the server
// gives none (the window gone, or not mapped yet).
bool CaptureFenetre(unsigned long fenetre, int *tx, int *ty, unsigned *px, int max) {
  // A window that goes meanwhile is an error of the server's: no picture,
  // not the end of the tests (Xlib's own handler would end them).
  XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
  Display *d = XOpenDisplay(nullptr);
  if (!d) return false;
  XWindowAttributes a;
  bool ok = false;
  if (XGetWindowAttributes(d, fenetre, &a) && a.map_state == IsViewable && a.width * a.height <= max) {
    XImage *i = XGetImage(d, fenetre, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (i) {
      for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++) {
          unsigned long p = XGetPixel(i, x, y);
          unsigned r = (p & i->red_mask) >> __builtin_ctzl(i->red_mask);
          unsigned g = (p & i->green_mask) >> __builtin_ctzl(i->green_mask);
          unsigned b = (p & i->blue_mask) >> __builtin_ctzl(i->blue_mask);
          px[y * a.width + x] = (r << 16) | (g << 8) | b;
        }
      *tx = a.width;
      *ty = a.height;
      XDestroyImage(i);
      ok = true;
    }
  }
  XSync(d, False);
  XCloseDisplay(d);
  return ok;
}
