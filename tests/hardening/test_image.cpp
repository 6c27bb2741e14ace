// A picture that fails to load at start-up: one alert for each such picture,
// and the start-up goes on (level file, engine, About dialog).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include "engine/sprdata.h"
#include "layer/gow.h"
#include "layer/prive/wowslots.h"
#include "layer/wow.h"
#include "mainwin/tuiwin.h"
#include "support/monde.h"

// The embedded pictures taken away and given back (the macros name the
// resource's functions at global scope).
static void RetireImages() { Q_CLEANUP_RESOURCE(tuilerondo_pictures); }
static void RemetImages() { Q_INIT_RESOURCE(tuilerondo_pictures); }

namespace {

// Answers every alert and dialog that opens, noting their texts and titles.
struct FermeModaux {
  QTimer timer;
  std::vector<std::string> alertes, dialogues;
  FermeModaux() {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget *w = QApplication::activeModalWidget();
      if (QMessageBox *b = qobject_cast<QMessageBox *>(w)) {
        alertes.push_back(b->text().toStdString());
        b->accept();
      } else if (QDialog *d = qobject_cast<QDialog *>(w)) {
        dialogues.push_back(d->windowTitle().toStdString());
        d->done(0);
      }
    });
    timer.start();
  }
};

TEST(ImageManquante, EachPictureThatFailsGivesOneAlertAndTheStartGoesOn) {
  std::string d = DossierTemporaire();
  std::filesystem::create_directories(d + "/config");
  setenv("XDG_CONFIG_HOME", (d + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (d + "/data").c_str(), 1);  // recorded games
  std::filesystem::create_directories(d + "/images");
  std::filesystem::current_path(d + "/images");
  EcritFichierNiveaux("VEZODAZO.DEC", {"1111\n"});
  int nimages = 0;
  while (SpriteBmpTab[nimages].id != -1) nimages++;

  RetireImages();
  FermeModaux modaux;
  SprDonneesInit();
  GowSystemeInit();
  WowSystemeInit();
  WowAppliInit();
  QElapsedTimer t;
  t.start();
  while (SprMotSeg.phase != PHASE_EN_PAUSE && t.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  RemetImages();

  int echecs = 0;
  for (const std::string &a : modaux.alertes) echecs += a.find("Chargement sprite") != std::string::npos;
  EXPECT_EQ(echecs, nimages);
  EXPECT_EQ(modaux.alertes.size(), static_cast<size_t>(nimages));  // nothing about the level file
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);                      // the engine runs the first level
  EXPECT_FALSE(modaux.dialogues.empty());                          // and the About dialog opened

  QWidget *fen = WOWFENETREEVNT[DHHFEN].hwnd;
  if (fen) delete fen;  // the destroy handler stops the engine and frees everything
  Wow_FenetresFin();
  QCoreApplication::processEvents();
}

}  // namespace
