// Fuzz target: whatever bytes the level file holds, opening it and loading
// any level stays inside the descriptor, the record buffer and the grid,
// and gives every file slot back.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "layer/fow.h"
#include "playfield/cblitdec.h"

namespace {

// Each run writes its bytes here and the reader opens it by its bare name,
// as the game opens its own level file.
void DossierDeTravail() {
  static bool fait = false;
  if (fait) return;
  char modele[] = "/tmp/tuilerondo-fuzz-XXXXXX";
  if (!mkdtemp(modele) || chdir(modele) != 0) std::abort();
  fait = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t n) {
  DossierDeTravail();
  FILE *f = std::fopen("FUZZ.DEC", "wb");
  if (!f) std::abort();
  if (n && std::fwrite(octets, 1, n, f) != n) std::abort();
  std::fclose(f);

  SKBFICDECORS *dec = KbLitInitDec("FUZZ.DEC");
  if (dec) {
    if (dec->ntableau < 1) std::abort();
    // A grid of exactly 456 cells, so that one cell more is a finding.
    std::unique_ptr<char[]> grille(new char[456]);
    const int32_t niveaux[] = {0, 1, 2, 5, dec->ntableau - 1, dec->ntableau, -1, INT32_MAX, INT32_MIN};
    for (int32_t k : niveaux) {
      std::memset(grille.get(), 0, 456);
      if (KbLitDec(dec, grille.get(), k) != 0) std::abort();  // the file is there
      for (int i = 0; i < 456; i++)
        if (grille[i] == 0 && !std::memchr(octets, 0, n)) std::abort();  // every cell written
    }
    KbFreeDec(dec);
  }
  for (int i = 0; i < FOW_NBFIC; i++)
    if (FOWFICOUVERT[i]) std::abort();  // every open was closed again
  return 0;
}
