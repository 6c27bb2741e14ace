// Starting the real program from a test: its environment and folders, the
// display it shows on (a private X server, offscreen, or none), and the
// states a test waits for before it acts: the program's loop running, a
// window of its own shown, its end.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include <QStringList>

class QProcess;

// How the program is started. Its settings go under racine/config, its
// recorded games under racine/data, its HOME is racine/maison, and the data
// folders it searches for a level file are nowhere unless named.
struct Lancement {
  std::string exe;             // the program
  std::string racine;          // the test's own folder
  std::string dossier;         // its current folder; racine when empty
  std::string ecran;           // the X display it shows on; offscreen when empty
  QStringList args;            // its command line
  std::string donnees;         // XDG_DATA_DIRS; racine/nulle-part when empty
  bool sansAffichage = false;  // no display of any kind named (no DISPLAY, no QT_QPA_PLATFORM)
  bool pret = false;           // started with --test-ready, for AttendPret
  std::string precharge;       // a library loaded first (LD_PRELOAD); none when empty
};

// Makes the folders and starts the program as l says; false when it could
// not be started at all.
bool Lance(QProcess &p, const Lancement &l);

// Waits up to ms for the line a program started with pret prints once its
// loop runs; false when it ended first or the time ran out.
bool AttendPret(QProcess &p, int ms = 180000);

// Waits up to ms for the program's end; kills it when the time runs out.
// True when it ended by itself.
bool AttendFin(QProcess &p, int ms = 120000);

// The visible window of the running program p on display ecran whose name
// matches the pattern nom, "" while there is none (other programs may show
// windows on the same display).
std::string FenetreDe(const QProcess &p, const std::string &ecran, const std::string &nom);

// Waits up to ms for that window; "" when the program ended first or the
// time ran out.
std::string AttendFenetre(QProcess &p, const std::string &ecran, const std::string &nom, int ms = 180000);

// A private X server (Xvfb) on a free display, chosen by the server itself,
// so that two tests starting at once never share one. It ends with the test
// program, however that ends.
struct ServeurX {
  pid_t pid = -1;
  std::string ecran;  // ":N" once started
};

// Starts the server with a screen of geometrie ("800x600x24") and the
// options given, and waits until it answers; false when it could not.
bool ServeurXDemarre(ServeurX &x, const std::string &geometrie, const std::vector<std::string> &options = {});

// Ends the server; it closes its clients' connections and removes its socket
// and lock, so the next server may take the same number.
void ServeurXArrete(ServeurX &x);

// The standard output of a shell command (xprop, xdotool, xwininfo...).
std::string Sortie(const std::string &commande);
