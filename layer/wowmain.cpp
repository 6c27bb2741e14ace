// Program entry: the start and end order of the window layer.
#include <QApplication>

#include "layer/dow.h"
#include "layer/gow.h"
#include "layer/pow.h"
#include "layer/prive/gowtab.h"
#include "layer/prive/wowslots.h"
#include "layer/prive/wowzoom.h"
#include "layer/sow.h"
#include "layer/wow.h"
#include "layer/wowargs.h"

// The surfaces and the slots are made free, the game makes its window, and
// the loop runs until a quit. The engine task is stopped as soon as the loop
// ends, before the settings are stored and before the windows and surfaces
// it draws on go.
int main(int argc, char **argv) {
  // The command line first: help, version and usage errors need no display.
  if (int fin = Wow_ArgsLit(argc, argv); fin >= 0) return fin;
  // A replay is checked with no window, no display and no wait.
  if (!Wow_Args.verifie.empty()) return WowAppliVerifie(Wow_Args.verifie.c_str());
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // only a quit ends the loop
  GowHinst = &app;                                 // the source of every resource
  GowSystemeInit();
  WowSystemeInit();
  Wow_SignauxInstalle();
  WowAppliInit();
  SowInit();  // after the game's settings are read; loads on its own thread
  PowInit();  // the pads, on a thread of their own
  int code = Wow_Boucle();
  DowArretToutes();
  WowAppliTermine();
  SowTermine();  // the sound thread ends
  PowTermine();  // and the pad thread
  Wow_FenetresFin();
  return code;
}
