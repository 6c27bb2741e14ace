// The close box of a window on the X server, as a window manager works it:
// the WM_DELETE_WINDOW request sent to the window. Kept apart because Xlib's
// macros clash with Qt's and GoogleTest's names.
#include <X11/Xlib.h>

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
