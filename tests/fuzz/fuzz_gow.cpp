// What the reader needs of the graphics layer, for the fuzz target alone:
// its memory, and a drawing call that the reader never makes.
#include <cstdlib>

#include "layer/gow.h"

int GowAlloueMem(char **p, int taille) {
  *p = static_cast<char *>(std::malloc(static_cast<size_t>(taille)));
  return *p ? 0 : 1;
}
int GowFreeMem(void *p) {
  std::free(p);
  return 0;
}
int GowAfficheSprite(short, short, int, int, int, int) { return 0; }
