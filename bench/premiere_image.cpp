// When the program's first pictures reach the X server, read from inside:
// loaded with LD_PRELOAD, this library notes the first puts of an image
// (plain or through a shared segment), their size and their time since T0
// (nanoseconds of the real-time clock, set by whoever starts the program),
// on standard error. Unlike a screenshot taken from outside, it does not
// slow down or round the figure it reads.
//   T0=$(date +%s%N) LD_PRELOAD=build/bench/libpremiere_image.so build/tuilerondo
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int vues = 0;

void Note(const char *comment, int l, int h) {
  if (vues++ >= 6) return;
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  const char *t0 = std::getenv("T0");
  const long long maintenant = t.tv_sec * 1000000000LL + t.tv_nsec;
  std::fprintf(stderr, "put %s %dx%d at %.1f ms\n", comment, l, h,
               static_cast<double>(maintenant - (t0 ? std::atoll(t0) : 0)) / 1e6);
}

// The library's own function: the X library and its shared-memory part are
// loaded by Qt's platform plugin, out of the global scope.
template <typename F>
F Vraie(const char *bibliotheque, const char *nom) {
  return reinterpret_cast<F>(dlsym(dlopen(bibliotheque, RTLD_NOW | RTLD_NOLOAD), nom));
}

}  // namespace

extern "C" xcb_void_cookie_t xcb_put_image(xcb_connection_t *c, uint8_t format, xcb_drawable_t d,
                                           xcb_gcontext_t gc, uint16_t l, uint16_t h, int16_t x, int16_t y,
                                           uint8_t marge, uint8_t profondeur, uint32_t taille,
                                           const uint8_t *donnees) {
  using Fn = xcb_void_cookie_t (*)(xcb_connection_t *, uint8_t, xcb_drawable_t, xcb_gcontext_t, uint16_t,
                                   uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t *);
  static Fn vraie = Vraie<Fn>("libxcb.so.1", "xcb_put_image");
  Note("plain", l, h);
  return vraie(c, format, d, gc, l, h, x, y, marge, profondeur, taille, donnees);
}

extern "C" xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t *c, xcb_drawable_t d, xcb_gcontext_t gc,
                                               uint16_t tl, uint16_t th, uint16_t sx, uint16_t sy,
                                               uint16_t sl, uint16_t sh, int16_t dx, int16_t dy,
                                               uint8_t profondeur, uint8_t format, uint8_t envoi,
                                               uint32_t segment, uint32_t decalage) {
  using Fn = xcb_void_cookie_t (*)(xcb_connection_t *, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
                                   uint16_t, uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t,
                                   uint8_t, uint32_t, uint32_t);
  static Fn vraie = Vraie<Fn>("libxcb-shm.so.0", "xcb_shm_put_image");
  Note("shared", sl, sh);
  return vraie(c, d, gc, tl, th, sx, sy, sl, sh, dx, dy, profondeur, format, envoi, segment, decalage);
}
