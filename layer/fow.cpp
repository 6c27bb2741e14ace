// Buffered files.
#include "layer/fow.h"

int FowOuvre(int *fic, const char *nom, int mode) { return 4; }
int FowFerme(int fic) { return 3; }
int FowSaute(int fic, long decalage) { return 3; }
unsigned long FowPrendBuffer(int fic, void *dst, unsigned long n) { return 0; }
int FowEcritBuffer(int fic, const void *src, unsigned n) { return 3; }
int FowFlushBuffer(int fic) { return 3; }
int FowVerifBuffer(int fic) { return 3; }
