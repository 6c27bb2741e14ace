// The call record, by link-time wrapping: the test program is linked with
// --wrap for each routine below, so the game's calls to it land here first.
#include "journal.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "engine/sprdata.h"
#include "layer/dow.h"
#include "playfield/cblitdec.h"

namespace {

// Switched by JournalDebut and JournalFin. While it is false the wrappers still pass each call on
// to the real routine.
bool actif = false;
int profondeur = 0;  // > 0 inside a recorded call
std::vector<std::string> entrees;
// Outlives JournalDebut and JournalFin, neither of which resets it; a test that sets it has to
// clear it.
std::function<void(const std::string &)> sur_appel;

// The waits recorded by the task layer since the last call, in order.
void LitAttentes() {
  long ms[256];
  // Reads at most 256 waits at a time. Note calls this before adding its own entry, which puts a
  // wait ahead of the call that followed it.
  int n = DowAttentesLues(ms, 256);
  for (int i = 0; i < n; i++) entrees.push_back("attend " + std::to_string(ms[i]));
}

// Compares with the handles held in SprMotSeg at the moment of the call. A handle that matches
// none of the four is written with its number, such as "surface7".
std::string Surface(short s) {
  if (s == SprMotSeg.iddessin) return "ecran";
  if (s == SprMotSeg.idmemoire) return "memoire";
  if (s == SprMotSeg.idprepare) return "prepare";
  if (s == SprMotSeg.idsprite) return "sprites";
  return "surface" + std::to_string(s);
}

// Records one entry when recording and not inside another recorded call.
bool Note(const char *fmt, ...) {
  // Leaves before the waits are read, so a nested call does not split them off from the next
  // entry.
  if (!actif || profondeur > 0) return false;
  char texte[200];
  va_list ap;
  va_start(ap, fmt);
  // An entry longer than 199 characters is cut, not overrun.
  std::vsnprintf(texte, sizeof texte, fmt, ap);
  va_end(ap);
  LitAttentes();
  entrees.push_back(texte);
  // The callback gets a reference into entrees and runs while profondeur is still 0. Wrapped calls
  // it makes are recorded too and may move the entries, so it must copy the text if it needs it
  // afterwards.
  if (sur_appel) sur_appel(entrees.back());
  return true;
}

// Marks the span of a real call, so that what it calls is not recorded.
struct Dedans {
  // A depth counter and not a flag, because recorded routines call one another and the inner
  // return must not end the outer span.
  Dedans() { profondeur++; }
  ~Dedans() { profondeur--; }
};

}  // namespace

void JournalDebut() {
  // Reads the waits without storing them, so that those from before the start stay out of the new
  // record.
  DowAttentesLues(nullptr, 0);
  entrees.clear();
  actif = true;
}

void JournalFin() { actif = false; }

std::vector<std::string> JournalLu() {
  // Picks up the waits that came after the last recorded call. Once recording has stopped, only
  // what is already in entrees is returned.
  if (actif) LitAttentes();
  std::vector<std::string> r;
  r.swap(entrees);
  return r;
}

void JournalSurAppel(std::function<void(const std::string &)> f) { sur_appel = std::move(f); }

// The wrapped routines, by their link names.
extern "C" {

// The linker puts __real_ and __wrap_ before the mangled name, here _Z16GowAfficheSpritessiiii: a
// name of 16 letters, two shorts and four ints. Changing a parameter type changes that name, so
// both declarations and the --wrap option must follow. Inside extern "C" the names are not mangled
// a second time.
int __real__Z16GowAfficheSpritessiiii(short, short, int, int, int, int);
int __wrap__Z16GowAfficheSpritessiiii(short d, short st, int id, int x, int y, int m) {
  // Note has to come before Dedans in every wrapper, since with the depth already raised it would
  // drop the call as nested.
  Note("affiche %s %s %d %d %d %d", Surface(d).c_str(), Surface(st).c_str(), id, x, y, m);
  Dedans dd;
  return __real__Z16GowAfficheSpritessiiii(d, st, id, x, y, m);
}

int __real__Z15GowEffaceSpritessiiii(short, short, int, int, int, int);
int __wrap__Z15GowEffaceSpritessiiii(short d, short src, int id, int x, int y, int m) {
  Note("efface %s %s %d %d %d %d", Surface(d).c_str(), Surface(src).c_str(), id, x, y, m);
  Dedans dd;
  return __real__Z15GowEffaceSpritessiiii(d, src, id, x, y, m);
}

int __real__Z10GowPinceausiii(short, int32_t, int, int);
int __wrap__Z10GowPinceausiii(short s, int32_t c, int l, int st) {
  Note("pinceau %s %d %d %d", Surface(s).c_str(), c, l, st);
  Dedans dd;
  return __real__Z10GowPinceausiii(s, c, l, st);
}

int __real__Z12GowRectanglesiiiis(short, int, int, int, int, short);
int __wrap__Z12GowRectanglesiiiis(short s, int x1, int y1, int x2, int y2, short p) {
  Note("rectangle %s %d %d %d %d %d", Surface(s).c_str(), x1, y1, x2, y2, p);
  Dedans dd;
  return __real__Z12GowRectanglesiiiis(s, x1, y1, x2, y2, p);
}

void __real__Z10ScorePrintPKcii(const char *, int32_t, int32_t);
void __wrap__Z10ScorePrintPKcii(const char *t, int32_t x, int32_t y) {
  Note("ScorePrint %s %d %d", t, x, y);
  Dedans dd;
  __real__Z10ScorePrintPKcii(t, x, y);
}

int32_t __real__Z16ScoreAfficheInitPKciiiiiii(const char *, int32_t, int32_t, int32_t, int32_t, int32_t,
                                              int32_t, int32_t);
int32_t __wrap__Z16ScoreAfficheInitPKciiiiiii(const char *f, int32_t px, int32_t py, int32_t tx, int32_t ty,
                                              int32_t it, int32_t ic, int32_t ifd) {
  // The format f is an argument of %s, so its own percent signs are written as they stand:
  // "ScoreAfficheInit %05d 380 ...".
  Note("ScoreAfficheInit %s %d %d %d %d %d %d %d", f, px, py, tx, ty, it, ic, ifd);
  Dedans dd;
  return __real__Z16ScoreAfficheInitPKciiiiiii(f, px, py, tx, ty, it, ic, ifd);
}

void __real__Z22ScoreDessinMemoireInitv();
void __wrap__Z22ScoreDessinMemoireInitv() {
  Note("ScoreDessinMemoireInit");
  Dedans dd;
  __real__Z22ScoreDessinMemoireInitv();
}

void __real__Z18ScoreAfficheStatusv();
void __wrap__Z18ScoreAfficheStatusv() {
  Note("ScoreAfficheStatus");
  Dedans dd;
  __real__Z18ScoreAfficheStatusv();
}

int32_t __real__Z8KbLitDecP12SKBFICDECORSPci(SKBFICDECORS *, char *, int32_t);
int32_t __wrap__Z8KbLitDecP12SKBFICDECORSPci(SKBFICDECORS *dec, char *pt, int32_t n) {
  // Only the length is noted; the two pointers would differ from run to run and could not be
  // compared with a fixed text.
  Note("KbLitDec %d", n);
  Dedans dd;
  return __real__Z8KbLitDecP12SKBFICDECORSPci(dec, pt, n);
}

int32_t __real__Z15KbDessineDecorsssPK9SKBDECORS(int16_t, int16_t, const SKBDECORS *);
int32_t __wrap__Z15KbDessineDecorsssPK9SKBDECORS(int16_t d, int16_t s, const SKBDECORS *g) {
  Note("KbDessineDecors %s %s", Surface(d).c_str(), Surface(s).c_str());
  Dedans dd;
  return __real__Z15KbDessineDecorsssPK9SKBDECORS(d, s, g);
}

void __real__Z8DesFond1ii(int32_t, int32_t);
void __wrap__Z8DesFond1ii(int32_t ix, int32_t iy) {
  Note("DesFond1 %d %d", ix, iy);
  Dedans dd;
  __real__Z8DesFond1ii(ix, iy);
}

int32_t __real__Z11mbgeneffaceP9SOWSPRITE(SOWSPRITE *);
int32_t __wrap__Z11mbgeneffaceP9SOWSPRITE(SOWSPRITE *s) {
  // The pointer is noted as an index, so s must point into SpriteTab.
  Note("mbgenefface %d", static_cast<int>(s - SpriteTab));
  Dedans dd;
  return __real__Z11mbgeneffaceP9SOWSPRITE(s);
}

void __real__Z20WowMsgPosteSansParamjj(uint32_t, uint32_t);
void __wrap__Z20WowMsgPosteSansParamjj(uint32_t h, uint32_t e) {
  Note("poste %u %u", h, e);
  Dedans dd;
  __real__Z20WowMsgPosteSansParamjj(h, e);
}
}
