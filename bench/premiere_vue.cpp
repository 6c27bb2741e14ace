// When a program's first drawn picture is on the screen, read from outside
// with the X server's own requests: every few milliseconds, each viewable
// top-level window is read back and counted drawn once it holds more than a
// few colours (a blank or single-colour window is not a frame yet). Prints
// the real-time clock in nanoseconds (as `date +%s%N` gives it) at the read
// that saw it, so the caller subtracts its own start time. Unlike a
// screenshot tool started once per try, a try costs one read of the window,
// so the figure is rounded by a few milliseconds, not tens.
//   bench/premiere_vue [SECONDS]   (DISPLAY names the server; default 30 s)
#include <xcb/xcb.h>

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const int COULEURS = 8;         // more than this many colours: a drawn frame
const long PAUSE_NS = 2000000;  // between two tries

long long Maintenant(clockid_t horloge) {
  timespec t{};
  clock_gettime(horloge, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

template <typename T>
using Reponse = std::unique_ptr<T, decltype(&std::free)>;

// Whether the window's pixels hold more than COULEURS colours; a window that
// cannot be read (gone, or not of the screen's depth) is not drawn.
bool Dessinee(xcb_connection_t *c, xcb_window_t w) {
  Reponse<xcb_get_window_attributes_reply_t> a(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &std::free);
  if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) return false;
  Reponse<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &std::free);
  if (!g || g->width < 16 || g->height < 16) return false;
  Reponse<xcb_get_image_reply_t> i(
      xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, g->width, g->height, ~0u),
                          nullptr),
      &std::free);
  if (!i || i->depth < 24) return false;
  const auto *p = reinterpret_cast<const uint32_t *>(xcb_get_image_data(i.get()));
  const int n = xcb_get_image_data_length(i.get()) / 4;
  uint32_t vues[COULEURS + 1];
  int nb = 0;
  for (int k = 0; k < n; k++) {
    const uint32_t v = p[k] & 0xffffff;
    int j = 0;
    while (j < nb && vues[j] != v) j++;
    if (j < nb) continue;
    vues[nb++] = v;
    if (nb > COULEURS) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  const double secondes = argc > 1 ? std::atof(argv[1]) : 30;
  xcb_connection_t *c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "premiere_vue: no display\n");
    return 2;
  }
  const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const long long fin = Maintenant(CLOCK_MONOTONIC) + static_cast<long long>(secondes * 1e9);
  while (Maintenant(CLOCK_MONOTONIC) < fin) {
    Reponse<xcb_query_tree_reply_t> arbre(xcb_query_tree_reply(c, xcb_query_tree(c, racine), nullptr),
                                          &std::free);
    if (!arbre) break;
    const xcb_window_t *f = xcb_query_tree_children(arbre.get());
    for (int k = 0; k < xcb_query_tree_children_length(arbre.get()); k++)
      if (Dessinee(c, f[k])) {
        std::printf("%lld\n", Maintenant(CLOCK_REALTIME));
        xcb_disconnect(c);
        return 0;
      }
    const timespec pause{0, PAUSE_NS};
    nanosleep(&pause, nullptr);
  }
  xcb_disconnect(c);
  std::fprintf(stderr, "premiere_vue: no drawn window in %.0f s\n", secondes);
  return 1;
}
