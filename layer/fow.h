// Buffered files: up to 10 open files by number, read through a block buffer.
#pragma once

int FowOuvre(int *fic, const char *nom, int mode);
int FowFerme(int fic);
int FowSaute(int fic, long decalage);
unsigned long FowPrendBuffer(int fic, void *dst, unsigned long n);
int FowEcritBuffer(int fic, const void *src, unsigned n);
int FowFlushBuffer(int fic);
int FowVerifBuffer(int fic);
