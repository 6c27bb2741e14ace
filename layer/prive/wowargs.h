// The program's command line, read once by main before the window layer
// starts. Layer-private: the game never reads argv; what it needs of the
// command line reaches it through a layer call.
#pragma once
#include <string>

struct WowArgs {
  int zoom = 0;             // --zoom N, 1 to 4; 0 when not given
  bool pleinEcran = false;  // --fullscreen
  std::string niveaux;      // --levels FILE; empty when not given
  bool muet = false;        // --mute
  std::string rejoue;       // --replay FILE; empty when not given
  std::string verifie;      // --verify FILE; empty when not given
  bool pret = false;        // --test-ready: a testing aid, see wowmain.cpp
  int niveauDepart = 0;     // --start-level N, from 1; 0 when not given
};

extern WowArgs Wow_Args;

// Called by main before the application object exists: fills Wow_Args and
// hands a --levels file to the file layer. Returns -1 to go on, or the exit
// status when the program must end at once: 0 after the help or the version
// (on standard output), 2 after a usage error (the usage on standard error).
// Qt's own options (-platform, -display, ...) are left to the application.
int Wow_ArgsLit(int argc, char **argv);
