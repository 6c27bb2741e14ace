// A level start and a repaint: the engine's level start (the level read
// from the file, its bricks counted, the field and panel frame drawn on the
// memory surface), the window thread's repaint (the memory surface copied to
// the screen and the panel written over it, laid out as the game lays it
// out), and the client widget painting the whole window from the screen
// surface.
#include <benchmark/benchmark.h>

#include <QImage>

#include "engine/sprdata.h"
#include "game/tuiphase.h"
#include "layer/gow.h"
#include "layer/prive/gowtab.h"
#include "layer/prive/gowvue.h"
#include "mainwin/tuiwin.h"
#include "support/monde.h"

namespace {

const std::vector<std::string> NIVEAUX = {
    "1234567111111111111\n7777777777777777777\nXXXXXXX....VPSBMR..\n3333333333333333333\n",
    "X.................X\n.1.2.3.4.5.6.7.1.2.\n",
};

void BM_DebutDeTableau(benchmark::State &state) {
  MondeDebut(NIVEAUX);
  SprMotSeg.itableau = 0;
  for (auto _ : state) {
    JeuDebutDeTableau();
    SprMotSeg.itableau = SprMotSeg.itableau + 1;  // the two levels in turn
  }
  MondeFin();
}
BENCHMARK(BM_DebutDeTableau)->Unit(benchmark::kMicrosecond);

void BM_RepeintureDeLaFenetre(benchmark::State &state) {
  MondeDebut(NIVEAUX);
  MondePanneau();
  JeuDebutDeTableau();
  for (auto _ : state) Paint(0);
  MondeFin();
}
BENCHMARK(BM_RepeintureDeLaFenetre)->Unit(benchmark::kMicrosecond);

// The widget's paint of the whole client area, at device ratio 1.
void BM_PeintureDeLaVue(benchmark::State &state) {
  GowVue vue;
  vue.resize(580, 384);
  GowSysHwnd = &vue;
  MondeDebut(NIVEAUX);
  GowSysHwnd = nullptr;
  MondePanneau();
  JeuDebutDeTableau();
  Paint(0);
  QImage cible(580, 384, QImage::Format_RGB32);
  for (auto _ : state) vue.render(&cible);
  MondeFin();
}
BENCHMARK(BM_PeintureDeLaVue)->Unit(benchmark::kMicrosecond);

}  // namespace
