// Command line: the options the program takes, parsed with Qt's parser
// before any application object exists, so that help, version and usage
// errors need no display and never open a window.
#include "layer/prive/wowargs.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "layer/fow.h"

WowArgs Wow_Args;

namespace {

const char NOM_PROGRAMME[] = "tuilerondo";
const char FICHIER_NIVEAUX[] = "VEZODAZO.DEC";  // the level file the game opens by name

// The options of every Qt program, which the application object takes out
// of the command line itself: they are left to it, not refused.
struct SOPTIONQT {
  const char *nom;
  bool valeur;  // takes the next argument as its value
};
const SOPTIONQT OptionsQt[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true},
    {"qwindowicon", true},     {"qwindowtitle", true},
    {"title", true},           {"display", true},
    {"session", true},         {"style", true},
    {"stylesheet", true},      {"qmljsdebugger", false},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},           {"name", true},
    {"visual", true},
};

// The row of OptionsQt that arg names (-name, --name or -name=value), or null.
const SOPTIONQT *OptionQt(const char *arg) {
  if (arg[0] != '-') return nullptr;
  const char *nom = arg[1] == '-' ? arg + 2 : arg + 1;
  size_t n = std::strcspn(nom, "=");
  for (const SOPTIONQT &o : OptionsQt)
    if (std::strlen(o.nom) == n && std::strncmp(o.nom, nom, n) == 0) return &o;
  return nullptr;
}

// The arguments are bytes, whatever the locale: Latin-1 turns each byte into
// one character and back, so a file name that is not valid in the locale's
// encoding reaches the file layer unchanged, and is printed back as given.
QString Texte(const char *octets) { return QString::fromLatin1(octets); }
QByteArray Octets(const QString &texte) { return texte.toLatin1(); }

// The usage and the options. Without an application object Qt does not
// know the program's name: it is put in.
QByteArray Usage(const QCommandLineParser &parseur) {
  return Octets(parseur.helpText().replace("<executable_name>", NOM_PROGRAMME));
}

// A usage error: its reason and the usage on standard error, status 2.
int Erreur(const QCommandLineParser &parseur, const QString &raison) {
  std::fprintf(stderr, "%s: %s\n%s", NOM_PROGRAMME, Octets(raison).constData(), Usage(parseur).constData());
  return 2;
}

}  // namespace

int Wow_ArgsLit(int argc, char **argv) {
  Wow_Args = WowArgs{};
  FowNomAssigne(FICHIER_NIVEAUX, nullptr);

  QStringList arguments{NOM_PROGRAMME};
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--") == 0) {  // what follows is not an option
      for (; i < argc; i++) arguments << Texte(argv[i]);
      break;
    }
    const SOPTIONQT *qt = OptionQt(argv[i]);
    if (!qt) arguments << Texte(argv[i]);
    else if (qt->valeur && !std::strchr(argv[i], '=')) i++;  // and its value
  }

  QCommandLineParser parseur;
  parseur.setApplicationDescription("Tuilerondo, a brick-breaking arcade game.");
  QCommandLineOption zoom("zoom", "Show the game at N screen pixels per pixel (1 to 4).", "N");
  QCommandLineOption pleinEcran("fullscreen", "Start in full screen.");
  QCommandLineOption niveaux("levels", "Play the levels of FILE instead of VEZODAZO.DEC.", "FILE");
  QCommandLineOption muet("mute", "Start with the sound off.");
  QCommandLineOption rejoue("replay", "Watch the recorded game FILE.", "FILE");
  QCommandLineOption verifie("verify", "Check the recorded game FILE without a window.", "FILE");
  QCommandLineOption niveauDepart(
      "start-level", "Start the game at level N of the level file (a game that enters no best score).", "N");
  QCommandLineOption pret("test-ready", "Testing aid: print \"tuilerondo: ready\" once the loop runs.");
  QCommandLineOption aide({"h", "help"}, "Show this help and exit.");
  QCommandLineOption version({"v", "version"}, "Show the version and exit.");
  parseur.addOptions({zoom, pleinEcran, niveaux, muet, rejoue, verifie, niveauDepart, pret, aide, version});
  if (!parseur.parse(arguments)) return Erreur(parseur, parseur.errorText());

  // The help and the version win over anything else given with them.
  if (parseur.isSet(aide)) {
    std::fputs(Usage(parseur).constData(), stdout);
    return 0;
  }
  if (parseur.isSet(version)) {
    std::printf("%s %s\n", NOM_PROGRAMME, TUILERONDO_VERSION);
    return 0;
  }
  if (!parseur.positionalArguments().isEmpty())
    return Erreur(parseur, QString("unexpected argument '%1'").arg(parseur.positionalArguments().first()));

  if (parseur.isSet(zoom)) {
    bool nombre = false;
    int n = parseur.value(zoom).toInt(&nombre);
    if (!nombre || n < 1 || n > 4)
      return Erreur(parseur,
                    QString("--zoom takes a whole number from 1 to 4, not '%1'").arg(parseur.value(zoom)));
    Wow_Args.zoom = n;
  }
  if (parseur.isSet(rejoue) && parseur.isSet(verifie))
    return Erreur(parseur, "--replay and --verify cannot be given together");
  if (parseur.isSet(niveauDepart)) {
    // the level file's count is known once it is open: checked at start-up
    bool nombre = false;
    int n = parseur.value(niveauDepart).toInt(&nombre);
    if (!nombre || n < 1)
      return Erreur(parseur, QString("--start-level takes a level number from 1, not '%1'")
                                 .arg(parseur.value(niveauDepart).left(40)));
    if (parseur.isSet(rejoue) || parseur.isSet(verifie))
      return Erreur(parseur, "--start-level is for a new game: a replay starts where it was recorded");
    Wow_Args.niveauDepart = n;
  }
  if (parseur.isSet(niveaux) && parseur.value(niveaux).isEmpty())
    return Erreur(parseur, "--levels needs a file name");
  Wow_Args.pleinEcran = parseur.isSet(pleinEcran);
  Wow_Args.niveaux = Octets(parseur.value(niveaux)).toStdString();
  Wow_Args.muet = parseur.isSet(muet);
  Wow_Args.rejoue = Octets(parseur.value(rejoue)).toStdString();
  Wow_Args.verifie = Octets(parseur.value(verifie)).toStdString();
  Wow_Args.pret = parseur.isSet(pret);

  // The game keeps opening its level file by name; the file layer maps that
  // name to the file asked for.
  if (!Wow_Args.niveaux.empty()) FowNomAssigne(FICHIER_NIVEAUX, Wow_Args.niveaux.c_str());
  return -1;
}
