// Benchmark entry: a QApplication exists for the whole run, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "mainwin/tuiwin.h"

int main(int argc, char **argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SprJeu(&JeuTuilerondo);  // the game's table, as the main window hands it over
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
