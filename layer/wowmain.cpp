// Program entry: the start and end order of the window layer.
#include <QApplication>

#include <cstdlib>
#include <cstring>

#include "layer/dow.h"
#include "layer/gow.h"
#include "layer/prive/gowtab.h"
#include "layer/wowargs.h"
#include "layer/wow.h"
#include "layer/prive/wowslots.h"

// The surfaces and the slots are made free, the game makes its window, and
// the loop runs until a quit. The engine task is stopped as soon as the loop
// ends, before the settings are stored and before the windows and surfaces
// it draws on go.
int main(int argc, char **argv) {
  // A replay's check opens no window: it needs no display.
  for (int i = 1; i < argc; i++)
    if (std::strncmp(argv[i], "--verify", 8) == 0) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (int fin = Wow_ArgsLit(argc, argv); fin >= 0) return fin;
  if (!Wow_Args.verifie.empty()) return WowAppliVerifie(Wow_Args.verifie.c_str());
  QApplication::setQuitOnLastWindowClosed(false);  // only a quit ends the loop
  GowHinst = &app;  // the source of every resource
  GowSystemeInit();
  WowSystemeInit();
  Wow_SignauxInstalle();
  WowAppliInit();
  int code = Wow_Boucle();
  DowArretToutes();
  WowAppliTermine();
  Wow_FenetresFin();
  return code;
}
