// One whole play pass from a fixed state: the four movements (paddle held
// left, ball in flight, bonus falling, missile rising), the redraw and the
// two collision tests. The state is put back before each pass (a copy of
// the sprite rows and the grid, included in the time), so every pass does
// the same work. The score panel is laid out as the main window's start-up
// lays it out, so a pass that scores draws the new score in dots as in the
// game (without the layout the panel's redraw draws nothing).
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "field/terrain.h"
#include "game/bomvt.h"
#include "game/mismvt.h"
#include "score/scoreaff.h"
#include "support/monde.h"

namespace {

SOWSPRITE sprites[SPR_NB + 1];
char grille[457];

// A level of bricks, a served ball in mid-field, a bonus and a missile.
void Depart(bool brique) {
  MondeDebut({""});
  Grille(
      "\n\n\n"
      "3333333333333333333\n"
      "2222222222222222222\n"
      "1111111111111111111\n");
  MondePanneau();
  ServiceEtJeu();
  SprMotSeg.direction = DIR_GAUCHE;
  SOWSPRITE &b = Boule();
  b.posx = 100;
  b.posy = brique ? (23 - 5) * 16 - 8 : 200;  // brique: its centre enters row 5
  b.pasx = 1;
  b.pasy = 4;
  b.attend = 0;
  b.attendref = 0;
  BonusAjout(300, 200, 'P');
  misinitapresbonus(&SpriteTab[SPR_MISSILE]);
  SpriteTab[SPR_MISSILE].posx = 40;
  SpriteTab[SPR_MISSILE].posy = 100;
  std::memcpy(sprites, SpriteTab, sizeof sprites);
  std::memcpy(grille, mbvdecors, sizeof grille);
}

// enregistre: a game's record is kept, and the held arrow changes at every
// pass, so that every pass notes a change (the record's dearest case).
void Passe(benchmark::State &state, bool brique, bool enregistre = false) {
  Depart(brique);
  if (enregistre) SprJournalDebutPartie();
  int32_t briques = NBBRIQUE;
  // One trial pass: every sprite moves, and the brick breaks or not as meant.
  SprPasse();
  for (int i = 0; i < SPR_NB; i++)
    if (!(SpriteTab[i].etat & 1) ||
        (SpriteTab[i].posx == sprites[i].posx && SpriteTab[i].posy == sprites[i].posy))
      state.SkipWithError("a sprite does not move");
  if ((NBBRIQUE != briques) != brique || SprMotSeg.phase != PHASE_JEU)
    state.SkipWithError("the pass is not the one meant");
  if (ScoreAffSeg.tx == 0) state.SkipWithError("the score panel is not laid out");
  for (auto _ : state) {
    std::memcpy(SpriteTab, sprites, sizeof sprites);
    std::memcpy(mbvdecors, grille, sizeof grille);
    NBBRIQUE = briques;
    SprMotSeg.phase = PHASE_JEU;
    if (enregistre) {
      SprMotSeg.direction = SprMotSeg.direction == DIR_GAUCHE ? DIR_DROITE : DIR_GAUCHE;
      if (SprJournalLu().nbevt >= JRN_NBEVT - 1) {  // a new record before the buffer fills
        state.PauseTiming();
        SprJournalDebutPartie();
        state.ResumeTiming();
      }
    }
    SprPasse();
  }
  if (enregistre && SprJournalLu().deborde) state.SkipWithError("the record overflowed");
  MondeFin();
  SprDonneesInit();
}

void BM_PasseDeJeu(benchmark::State &state) { Passe(state, false); }
BENCHMARK(BM_PasseDeJeu);

// The same pass when the ball breaks a brick and its cell is redrawn.
void BM_PasseDeJeuBriqueCassee(benchmark::State &state) { Passe(state, true); }
BENCHMARK(BM_PasseDeJeuBriqueCassee);

// The play pass while the game is recorded and a change is noted in it.
void BM_PasseDeJeuEnregistree(benchmark::State &state) { Passe(state, false, true); }
BENCHMARK(BM_PasseDeJeuEnregistree);

}  // namespace
