// Loaded into the program with LD_PRELOAD by a test: every writev to a
// socket (the X connection's writes) waits 10 ms before it is made, as on a
// slow link, so that a write is on its way whenever the X server closes the
// connection.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>

extern "C" ssize_t writev(int fd, const struct iovec *v, int n) {
  using Vrai = ssize_t (*)(int, const struct iovec *, int);
  static Vrai vrai = reinterpret_cast<Vrai>(dlsym(RTLD_NEXT, "writev"));
  struct stat s;
  if (fstat(fd, &s) == 0 && S_ISSOCK(s.st_mode)) {
    struct timespec attente = {0, 10 * 1000 * 1000};
    nanosleep(&attente, nullptr);
  }
  return vrai(fd, v, n);
}
