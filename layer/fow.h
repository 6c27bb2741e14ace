// Buffered files: up to 10 open files by number, read and written through a
// one-block buffer of 4096 bytes per file.
#pragma once
#include <cstdint>

enum : int32_t {
  FOW_NBFIC = 10,         // open files at once
  FOW_TAILLEBLOC = 4096,  // bytes per block
  FOW_NOMMAX = 128,       // longest file name accepted, in characters
};

// One open file: its handle, its block buffer and where it stands in it.
struct SFOWFIC {
  int32_t hfic;      // the system's file descriptor
  char *buffer;      // FOW_TAILLEBLOC bytes, owned by the slot while open
  uint16_t etat;     // 1 read, 2 write, 4 the buffer holds unwritten bytes
  int32_t bloc;      // block held in the buffer, -1 before the first
  int32_t position;  // next byte to read or write in the buffer
  int32_t nbvalide;  // valid bytes in the buffer
};

extern int32_t FOWFICOUVERT[FOW_NBFIC];  // nonzero: the slot holds an open file
extern SFOWFIC FOWFIC[FOW_NBFIC];

int FowOuvre(int *fic, const char *nom, int mode);
int FowFerme(int fic);
int FowSaute(int fic, long decalage);
unsigned long FowPrendBuffer(int fic, void *dst, unsigned long n);
int FowEcritBuffer(int fic, const void *src, unsigned n);
int FowFlushBuffer(int fic);
int FowVerifBuffer(int fic);

// Maps the bare name nom to the file chemin, which every later open of nom
// opens as given, with no search; a null or empty chemin undoes it. Called
// by the command line's reading before the game starts (--levels).
void FowNomAssigne(const char *nom, const char *chemin);
// The file that nom stands for: the path it is mapped to, or nom itself.
const char *FowNomChemin(const char *nom);
// Writes one line to standard error for each place where nom is looked for,
// up to the first that holds it, with why it was not taken there. Called by
// the main window when its level file cannot be used.
void FowDitRecherche(const char *nom);

// Number of system calls (open, read, write, seek, lock, close) the service
// has made since the program started; lets tests see that a step made none.
unsigned long FowAppelsSysteme();
