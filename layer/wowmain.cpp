// Program entry: the start and end order of the window layer.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QTimer>

#include "layer/dow.h"
#include "layer/fowrejeu.h"
#include "layer/gow.h"
#include "layer/pow.h"
#include "layer/prive/gowtab.h"
#include "layer/prive/wowargs.h"
#include "layer/prive/wowsignal.h"
#include "layer/prive/wowslots.h"
#include "layer/prive/wowzoom.h"
#include "layer/sow.h"
#include "layer/wow.h"

namespace {

std::atomic<bool> boucle_finie{false};  // the loop returned: main itself runs the end

// The end, after the loop or from the exit hook: the engine is stopped, the
// end hook writes what the game has not stored yet, and the sound and pad
// threads end (a thread still joinable when the statics go would abort).
void Termine() {
  DowArretToutes();
  WowAppliTermine();
  SowTermine();  // the sound thread ends
  PowTermine();  // and the pad thread
}
// The program ended from inside the loop by exit(), as Qt ends it when the
// X connection breaks: the same end, which still stores a game over whose
// message never came.
void FinDansLaBoucle() {
  if (!boucle_finie) Termine();
}

}  // namespace

namespace {

// Qt's platform messages while the application object opens the display:
// held back, so that a display that cannot be opened is told in one line
// of ours instead of Qt's advice to reinstall, and given out as they came
// once it opened.
QList<QByteArray> *retenus = nullptr;
QtMessageHandler precedent = nullptr;

void MessageOuverture(QtMsgType genre, const QMessageLogContext &ctx, const QString &texte) {
  if (genre == QtFatalMsg) {
    // Qt would abort (a core dump) on a platform it cannot start.
    std::fputs("tuilerondo: no display could be opened (is DISPLAY or WAYLAND_DISPLAY set?)\n", stderr);
    std::fflush(stderr);
    _exit(1);
  }
  if (retenus && ctx.category && qstrncmp(ctx.category, "qt.qpa", 6) == 0) {
    retenus->append(qFormatLogMessage(genre, ctx, texte).toLocal8Bit());
    return;
  }
  if (precedent) precedent(genre, ctx, texte);
}

// Called by main around the application object's construction.
void OuvertureDebut(QList<QByteArray> *messages) {
  retenus = messages;
  precedent = qInstallMessageHandler(MessageOuverture);
}
void OuvertureFin() {
  qInstallMessageHandler(precedent);
  for (const QByteArray &m : *retenus) std::fprintf(stderr, "%s\n", m.constData());
  retenus = nullptr;
}

}  // namespace

namespace {

// How each frame reaches the X server, chosen before the display opens.
// With shared memory Qt waits for the server to have read the last frame
// before it draws the next (a round trip per frame); plain puts copy the
// pixels through the socket and never wait. Measured side by side
// (docs/performance.md), plain puts cost the game and the X server less at
// zoom 1 and 2 and in full screen on a 1080p screen, shared memory less at
// zoom 3 and 4, where the frames are large. Only a zoom asked on the command
// line is known this early; the automatic and the stored zoom take plain
// puts. Returns true when it set the variable, which main clears once the
// display is open so that no program the game starts inherits it.
bool ChoisitEnvoiX11() {
  if (qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) return false;  // the player's own choice
  if (Wow_ZoomValide(Wow_Args.zoom) >= 3) return false;
  qputenv("QT_XCB_NO_MITSHM", "1");
  return true;
}

}  // namespace

// The surfaces and the slots are made free, the game makes its window, and
// the loop runs until a quit. The engine task is stopped as soon as the loop
// ends, before the settings are stored and before the windows and surfaces
// it draws on go.
int main(int argc, char **argv) {
  // The command line first: help, version and usage errors need no display.
  if (int fin = Wow_ArgsLit(argc, argv); fin >= 0) return fin;
  // A replay is checked with no window, no display and no wait; the check
  // of a viewer ends with that viewer.
  if (!Wow_Args.verifie.empty())
    return FowRejeuControleEnfant() != 0 ? 2 : WowAppliVerifie(Wow_Args.verifie.c_str());
  const bool sans_mitshm = ChoisitEnvoiX11();
  QList<QByteArray> messages;
  OuvertureDebut(&messages);
  QApplication app(argc, argv);
  OuvertureFin();
  if (sans_mitshm) qunsetenv("QT_XCB_NO_MITSHM");
  // Desktops match the window with its launcher by these: the Wayland app
  // id is the desktop entry's name, the X11 class the entry's StartupWMClass
  // (whatever name the program file was given).
  QGuiApplication::setApplicationName("tuilerondo");
  QGuiApplication::setDesktopFileName("com.quintavell.Tuilerondo");
  QApplication::setQuitOnLastWindowClosed(false);  // only a quit ends the loop
  GowHinst = &app;                                 // the source of every resource
  GowSystemeInit();
  WowSystemeInit();
  Wow_SignauxInstalle();
  // --test-ready: a test starting the program waits for this line instead of
  // a fixed time. It comes from the first loop that runs, which may be an
  // alert's at start-up; by then a signal is taken as a close request.
  if (Wow_Args.pret) {
    QTimer *pret = new QTimer(&app);  // the application owns it
    pret->setSingleShot(true);
    QObject::connect(pret, &QTimer::timeout, [] {
      std::puts("tuilerondo: ready");
      std::fflush(stdout);
    });
    pret->start(0);
  }
  WowAppliInit();
  SowInit();  // after the game's settings are read; loads on its own thread
  PowInit();  // the pads, on a thread of their own
  boucle_finie = false;
  static const bool fin_notee = std::atexit(FinDansLaBoucle) == 0;  // once per process
  (void)fin_notee;
  int code = Wow_Boucle();
  boucle_finie = true;
  Termine();
  Wow_FenetresFin();
  return code;
}
