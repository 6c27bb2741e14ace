// Test entry shared by the GoogleTest programs: a QApplication exists for the
// whole run, so tests may use the layer's windows, pictures and settings.
#include <gtest/gtest.h>

#include <QApplication>

#include "mainwin/tuiwin.h"

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  SprJeu(&JeuTuilerondo);  // the game's table, as the main window hands it over
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
