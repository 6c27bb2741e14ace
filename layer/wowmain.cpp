// Program entry: the start and end order of the window layer.
#include <QApplication>

#include "layer/dow.h"
#include "layer/gow.h"
#include "layer/sow.h"
#include "layer/wowargs.h"
#include "layer/wow.h"
#include "layer/wowslots.h"

// The surfaces and the slots are made free, the game makes its window, and
// the loop runs until a quit. The engine task is stopped as soon as the loop
// ends, before the settings are stored and before the windows and surfaces
// it draws on go.
int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (int fin = Wow_ArgsLit(argc, argv); fin >= 0) return fin;
  QApplication::setQuitOnLastWindowClosed(false);  // only a quit ends the loop
  GowHinst = &app;  // the source of every resource
  GowSystemeInit();
  WowSystemeInit();
  Wow_SignauxInstalle();
  SowInit();  // sound loads on its own thread; the window never waits for it
  WowAppliInit();
  int code = Wow_Boucle();
  DowArretToutes();
  WowAppliTermine();
  SowTermine();
  Wow_FenetresFin();
  return code;
}
