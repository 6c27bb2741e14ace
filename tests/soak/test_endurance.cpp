// The engine played headless by an autopilot that follows the ball, a
// million passes over the shipped level file, every level loaded many
// times: no counter leaves its range, no sprite leaves the field, play
// allocates nothing and memory does not grow.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sprdata.h"
#include "engine/sprindex.h"
#include "engine/sprtache.h"
#include "game/bomvt.h"
#include "game/boulmvt.h"
#include "game/raqboule.h"
#include "playfield/cblitdec.h"
#include "support/monde.h"

// Every allocation of the test program is counted, so that a play tick that
// allocates shows.
namespace {
std::atomic<long> allocations{0};
std::atomic<long> vivants{0};  // blocks allocated and not yet freed
void Libere(void *p) {
  if (!p) return;
  vivants.fetch_sub(1, std::memory_order_relaxed);
  std::free(p);
}
}  // namespace
void *operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void *p = std::malloc(n ? n : 1)) {
    vivants.fetch_add(1, std::memory_order_relaxed);
    return p;
  }
  throw std::bad_alloc();
}
void *operator new[](std::size_t n) { return operator new(n); }
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  void *p = std::malloc(n ? n : 1);
  if (p) vivants.fetch_add(1, std::memory_order_relaxed);
  return p;
}
void *operator new[](std::size_t n, const std::nothrow_t &t) noexcept { return operator new(n, t); }
void operator delete(void *p) noexcept { Libere(p); }
void operator delete[](void *p) noexcept { Libere(p); }
void operator delete(void *p, std::size_t) noexcept { Libere(p); }
void operator delete[](void *p, std::size_t) noexcept { Libere(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { Libere(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { Libere(p); }

namespace {

const int PASSES = 1000000;
const int PASSES_PAR_NIVEAU = 2500;  // play on one level before it is cleared by hand
const int CHAMP_TX = 380, CHAMP_TY = 384;

long PagesResidentes() {
  long taille = 0, residentes = 0;
  FILE *f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  if (std::fscanf(f, "%ld %ld", &taille, &residentes) != 2) residentes = -1;
  std::fclose(f);
  return residentes;
}

// What is wrong with the engine's state after a pass, or "".
std::string Ecarts(int32_t phase_avant, int32_t score_avant) {
  std::ostringstream e;
  const SSPRMOTSEG &m = SprMotSeg;
  if (m.phase < PHASE_PAGE_DE_GARDE || m.phase > PHASE_JEU) e << "phase " << m.phase << "; ";
  if (m.nbvie < 0 || m.nbvie > 100) e << "lives " << m.nbvie << "; ";
  if (m.score < 0) e << "score " << m.score << "; ";
  if (phase_avant != PHASE_DEBUT_DE_PARTIE && m.score < score_avant) e << "score fell to " << m.score << "; ";
  if (m.itableau < 0) e << "level " << m.itableau << "; ";
  if (m.idelai < 0 || m.idelai > 2) e << "speed " << m.idelai << "; ";
  if (NBBRIQUE < 0 || NBBRIQUE > 456) e << "bricks " << NBBRIQUE << "; ";
  // deliberate: once the ball is at full speed the count goes on, one a move
  if (COMPTEUR < 0 || COMPTEUR > PASSES) e << "ball moves " << COMPTEUR << "; ";
  if (COMPTBOULER < -1) e << "super-ball contacts " << COMPTBOULER << "; ";
  if (BONUS_TYPE < 0 || BONUS_TYPE > 6) e << "bonus kind " << BONUS_TYPE << "; ";
  for (int i = 0; SpriteTab[i].id != -1; i++) {
    const SOWSPRITE &s = SpriteTab[i];
    if (!(s.etat & 1)) continue;
    int32_t b = IFromSprBmp(s.id + s.ibmp);
    if (b < 0) {
      e << "sprite " << i << " shows picture " << s.id + s.ibmp << " that does not exist; ";
      continue;
    }
    int32_t w = SpriteBmpTab[b].bmpcx, h = SpriteBmpTab[b].bmpcy;
    if (s.posx < 0 || s.posy < 0 || s.posx + w > CHAMP_TX || s.posy + h > CHAMP_TY)
      e << "sprite " << i << " at " << s.posx << "," << s.posy << " (" << w << "x" << h
        << ") off the field; ";
  }
  return e.str();
}

class Endurance : public ::testing::Test {
 protected:
  void SetUp() override {
    MondeDebut({"1"});
    // The shipped levels, opened by their bare name as the game opens them.
    std::filesystem::copy_file(TUILERONDO_NIVEAUX_LIVRES, "VEZODAZO.DEC",
                               std::filesystem::copy_options::overwrite_existing);
    KbFreeDec(fd);
    fd = KbLitInitDec("VEZODAZO.DEC");
    ASSERT_NE(fd, nullptr);
    SprTacheInit();
  }
  void TearDown() override {
    MondeFin();
    SprDonneesInit();
  }

  // The player: serves whenever the game waits, starts a new game after the
  // last life, and keeps the paddle under the ball, meeting it off centre by
  // an amount that changes at each contact so the ball's path keeps changing.
  // Once every level has been played it runs from the ball instead, so the
  // lives go and the game ends.
  void Pilote() {
    int32_t p = SprMotSeg.phase;
    if (p == PHASE_FIN_DE_PARTIE) {
      SprNouveauJeu();
      parties++;
      return;
    }
    int32_t ecart = visee.Ecart();
    int32_t dir = ecart > 3 ? DIR_DROITE : ecart < -3 ? DIR_GAUCHE : 0;
    if (SprMotSeg.itableau >= fd->ntableau) dir = ecart > 0 ? DIR_GAUCHE : DIR_DROITE;
    if (p == PHASE_PERTE_DE_VIE) vies_perdues++;
    if (p == PHASE_EN_PAUSE) {
      SprSortPause();  // an arrow key serves
      dir = DIR_GAUCHE;
    }
    SprMotSeg.direction = dir;
  }

  int parties = 0;
  int vies_perdues = 0;
  Visee visee;
};

TEST_F(Endurance, AMillionPassesOverEveryShippedLevelStayInRangeAndAllocateNothing) {
  const int ntab = fd->ntableau;
  ASSERT_GT(ntab, 1);
  std::vector<int> chargements(static_cast<size_t>(ntab), 0);
  int sur_le_niveau = 0;
  long ticks = 0, ticks_qui_allouent = 0;
  long pages_debut = 0, vivants_debut = 0;
  for (int i = 0; i < PASSES; i++) {
    Pilote();
    int32_t avant = SprMotSeg.phase;
    if (avant == PHASE_DEBUT_DE_TABLEAU) {
      chargements[static_cast<size_t>(SprMotSeg.itableau % ntab)]++;
      sur_le_niveau = 0;
    }
    // The autopilot seldom clears a level by itself: after a while the level
    // ends as if its last brick broke, so every level comes round.
    if (avant == PHASE_JEU && ++sur_le_niveau >= PASSES_PAR_NIVEAU) SprChangePhaseJeu(PHASE_FIN_DE_TABLEAU);
    int32_t score_avant = SprMotSeg.score;
    long a = allocations.load(std::memory_order_relaxed);
    SprPasse();
    if (avant == PHASE_JEU && SprMotSeg.phase == PHASE_JEU) {
      ticks++;
      if (allocations.load(std::memory_order_relaxed) != a) ticks_qui_allouent++;
    }
    std::string e = Ecarts(avant, score_avant);
    ASSERT_EQ(e, "") << "after pass " << i << " (phase " << avant << " before it)";
    if (i == PASSES / 10) {
      pages_debut = PagesResidentes();
      vivants_debut = vivants.load();
    }
  }
  long pages_fin = PagesResidentes();
  for (int k = 0; k < ntab; k++) EXPECT_GE(chargements[static_cast<size_t>(k)], 5) << "level " << k + 1;
  EXPECT_GT(ticks, PASSES / 2);
  EXPECT_GE(parties, 5);  // lives lost and games ended along the way
  EXPECT_GE(vies_perdues, 3 * parties);
  EXPECT_EQ(ticks_qui_allouent, 0) << "of " << ticks << " play ticks";
  // Nothing grows after the first tenth: no block more is held, and the
  // resident pages stay within 64 of 4 KiB (not under AddressSanitizer,
  // whose quarantine keeps freed blocks resident on purpose).
  EXPECT_LE(vivants.load() - vivants_debut, 0) << vivants_debut << " blocks held, then " << vivants.load();
#if defined(__SANITIZE_ADDRESS__)
  const long marge = 1 << 30;
#else
  const long marge = 64;
#endif
  EXPECT_LE(pages_fin - pages_debut, marge) << pages_debut << " pages, then " << pages_fin;
  std::printf("passes %d, play ticks %ld, lives lost %d, games %d, level loads", PASSES, ticks, vies_perdues,
              parties);
  for (int c : chargements) std::printf(" %d", c);
  std::printf("\n");
}

}  // namespace
