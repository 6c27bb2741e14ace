// Pictures of the four dialogs for the documentation: run under a display
// (e.g. Xvfb) with the folder to write docs/dialog-<name>.png into.
//   dialogs_capture <folder>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>

#include "dialogs/apropo.h"
#include "dialogs/bstenreg.h"
#include "dialogs/vitopt.h"
#include "layer/wow.h"

// Opens four dialogs in turn and saves a picture of each while it is on screen. Each dialog call
// blocks in its own event loop, so a timer armed beforehand takes the picture and closes the
// dialog, which lets the loop go on.
int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: dialogs_capture <folder>\n");
    return 2;
  }
  const std::string dossier = argv[1];
  WowSystemeInit();
  BestMaj(860, 3);
  BestMaj(12345, 7);
  BestMaj(1234, 5);
  const std::pair<const char *, std::function<int32_t()>> dialogues[] = {
      {"best-score", [] { return BestScore(0); }},
      {"options", [] { return VitesseOption(0); }},
      {"about", [] { return APropos(0); }},
      {"how-to-play", [] { return AProposWithID(0, 1030); }},
  };
  int rc = 0;
  for (const auto &[nom, montre] : dialogues) {
    std::string fichier = dossier + "/dialog-" + nom + ".png";
    // Captures by reference, so this must fire before the iteration ends and fichier is destroyed.
    // The half second leaves time for the dialog to be painted, since grabWindow reads the
    // screen's pixels.
    QTimer::singleShot(500, [&] {
      QDialog *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (!d) {
        rc = 1;
        return;
      }
      QPixmap image = d->screen()->grabWindow(d->winId());
      // A failed save only sets the exit code to 1; the remaining dialogs are still captured.
      if (!image.save(QString::fromStdString(fichier))) rc = 1;
      std::printf("%s: %s, %dx%d\n", fichier.c_str(), d->windowTitle().toUtf8().constData(), image.width(),
                  image.height());
      d->close();
    });
    montre();
  }
  return rc;
}
