// Command line: the options the program takes, parsed with Qt's parser.
#include "layer/wowargs.h"

#include <QCommandLineParser>
#include <QCoreApplication>

WowArgs Wow_Args;

int Wow_ArgsLit(int argc, char **argv) {
  QStringList arguments;
  for (int i = 0; i < argc; i++) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parseur;
  QCommandLineOption zoom("zoom", "Show the game at N device pixels per pixel (1 to 4).", "N");
  QCommandLineOption pleinEcran("fullscreen", "Start in full screen.");
  QCommandLineOption niveaux("levels", "Play the level file FILE.", "FILE");
  QCommandLineOption muet("mute", "Start with the sound off.");
  QCommandLineOption rejoue("replay", "Watch the recorded game FILE.", "FILE");
  QCommandLineOption verifie("verify", "Check the recorded game FILE without a window.", "FILE");
  parseur.addOptions({zoom, pleinEcran, niveaux, muet, rejoue, verifie});
  if (!parseur.parse(arguments)) return 2;

  if (parseur.isSet(zoom)) Wow_Args.zoom = parseur.value(zoom).toInt();
  Wow_Args.pleinEcran = parseur.isSet(pleinEcran);
  Wow_Args.niveaux = parseur.value(niveaux).toStdString();
  Wow_Args.muet = parseur.isSet(muet);
  Wow_Args.rejoue = parseur.value(rejoue).toStdString();
  Wow_Args.verifie = parseur.value(verifie).toStdString();
  return -1;
}
