// The player's side of the end-to-end tests: everything it does to the
// program goes through the window thread's event queue, as input does.
#include "joueur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include "engine/sprdata.h"
#include "layer/prive/wowslots.h"
#include "mainwin/tuiwin.h"
#include "playfield/cblitdec.h"
#include "playfield/mbdecors.h"

void PrepareDossiers(const std::string &racine, const std::string &config) {
  std::filesystem::remove_all(config);
  std::filesystem::create_directories(config);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_DATA_HOME", (racine + "/nulle-part").c_str(), 1);
  setenv("XDG_DATA_DIRS", (racine + "/nulle-part").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::filesystem::current_path(racine + "/jeu");
}

namespace {

// The player's requests wait in a queue of their own, under a lock, and the
// window thread takes them from a timer. Only the engine task posts through
// Qt's event queue, as in the program itself: Qt's own locks are not built
// for the thread checker, so two threads posting there would look to it
// like a race inside Qt.
std::deque<std::function<void()>> demandes;  // under verrou

// Lives on the window thread as long as the application does, and takes the
// requests every 2 ms, in the main loop and in a dialog's alike.
struct Recepteur : QObject {
  Recepteur() {
    minuterie.setInterval(2);
    QObject::connect(&minuterie, &QTimer::timeout, this, &Recepteur::Prend);
    minuterie.start();
  }
  void Prend();
  QTimer minuterie;
};

std::mutex verrou;
std::condition_variable change;
int applications = 0;                // applications made so far
std::atomic<Recepteur *> recepteur;  // that of the running application, or null

void Recepteur::Prend() {
  std::deque<std::function<void()>> prises;
  {
    std::lock_guard<std::mutex> l(verrou);
    prises.swap(demandes);
  }
  for (std::function<void()> &f : prises) f();
}

// Called by Qt as the application goes, on the main thread. The requests
// it never ran go too: their promises break, and the player's waits end.
void ApplicationDetruite() {
  std::deque<std::function<void()>> restees;
  {
    std::lock_guard<std::mutex> l(verrou);
    delete recepteur.exchange(nullptr);
    restees.swap(demandes);
  }
}

QMainWindow *Principale() { return qobject_cast<QMainWindow *>(WOWFENETREEVNT[DHHFEN].hwnd); }

QDialog *DialogueDevant() { return qobject_cast<QDialog *>(QApplication::activeModalWidget()); }

template <class T>
T *Controle(int id) {
  QDialog *d = DialogueDevant();
  return d ? d->findChild<T *>(QString::number(id)) : nullptr;
}

}  // namespace

// Called by Qt as each application object is made, on the main thread.
void JoueurApplicationCree() {
  recepteur = new Recepteur;
  qAddPostRoutine(ApplicationDetruite);
  std::lock_guard<std::mutex> l(verrou);
  applications++;
  change.notify_all();
}

int Joue(const std::function<void()> &joueur) { return Joue(joueur, {}); }

int Joue(const std::function<void()> &joueur, const std::vector<std::string> &args) {
  int avant;
  {
    std::lock_guard<std::mutex> l(verrou);
    avant = applications;
  }
  std::thread t([&] {
    {
      std::unique_lock<std::mutex> l(verrou);
      change.wait(l, [&] { return applications > avant; });
    }
    joueur();
    // Whatever the player did, the program ends: the quit request also ends
    // a dialog's modal run.
    Sur([] { QCoreApplication::exit(0); });
  });
  std::vector<std::string> ligne{"tuilerondo"};
  ligne.insert(ligne.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &a : ligne) argv.push_back(a.data());
  argv.push_back(nullptr);
  int code = TuilerondoMain(static_cast<int>(ligne.size()), argv.data());
  t.join();
  return code;
}

bool Sur(const std::function<void()> &f) {
  auto fait = std::make_shared<std::promise<void>>();
  std::future<void> fin = fait->get_future();
  {
    std::lock_guard<std::mutex> l(verrou);
    if (!recepteur.load()) return false;
    demandes.push_back([f, fait] {
      f();
      fait->set_value();
    });
    // The request alone holds the promise: when the application goes before
    // running it, the promise breaks and the wait below ends at once.
    fait.reset();
  }
  if (fin.wait_for(std::chrono::seconds(60)) != std::future_status::ready) return false;
  try {
    fin.get();
    return true;
  } catch (const std::future_error &) {
    return false;  // the program ended first
  }
}

void Pendant(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool AttendQue(const std::function<bool()> &pred, int ms) {
  auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > fin) return false;
    Pendant(10);
  }
  return true;
}

void Touche(QEvent::Type type, int cle) {
  bool fait = Sur([&] {
    QMainWindow *fen = Principale();
    if (!fen) return;
    QString texte = cle >= Qt::Key_A && cle <= Qt::Key_Z ? QString(QChar(cle - Qt::Key_A + 'a')) : "";
    QKeyEvent e(type, cle, Qt::NoModifier, texte);
    // To the widget that has the keyboard; unhandled, it goes up to the window.
    QWidget *cible = fen->focusWidget() ? fen->focusWidget() : fen;
    QApplication::sendEvent(cible, &e);
  });
  EXPECT_TRUE(fait) << "key " << cle;
}

void Tape(int cle, int ms) {
  Touche(QEvent::KeyPress, cle);
  Pendant(ms);
  Touche(QEvent::KeyRelease, cle);
}

std::string DialogueOuvert() {
  std::string titre;
  Sur([&] {
    if (QDialog *d = DialogueDevant()) titre = d->windowTitle().toStdString();
  });
  return titre;
}

std::string TexteAlerte() {
  std::string texte;
  Sur([&] {
    if (QMessageBox *m = qobject_cast<QMessageBox *>(DialogueDevant())) texte = m->text().toStdString();
  });
  return texte;
}

bool FermeAlerte() {
  bool fait = false;
  Sur([&] {
    QMessageBox *m = qobject_cast<QMessageBox *>(DialogueDevant());
    QAbstractButton *ok = m ? m->button(QMessageBox::Ok) : nullptr;
    if (!ok) return;
    QTimer::singleShot(0, ok, &QAbstractButton::click);  // from the loop, which the alert's run ends
    fait = true;
  });
  return fait;
}

std::vector<std::string> InfobullesDialogue() {
  std::vector<std::string> bulles;
  Sur([&] {
    QDialog *d = DialogueDevant();
    if (!d) return;
    QList<QLabel *> labels = d->findChildren<QLabel *>();
    std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
    for (QLabel *l : labels)
      if (!l->toolTip().isEmpty()) bulles.push_back(l->toolTip().toStdString());
  });
  return bulles;
}

bool CliqueControle(int id) {
  bool fait = false;
  Sur([&] {
    QAbstractButton *b = Controle<QAbstractButton>(id);
    if (!b) return;
    // From the loop: a button that ends the dialog ends its modal run.
    QTimer::singleShot(0, b, &QAbstractButton::click);
    fait = true;
  });
  return fait;
}

bool FermeDialogue() {
  std::string titre = DialogueOuvert();
  if (titre.empty() || !CliqueControle(32)) return false;
  return AttendQue([&] { return DialogueOuvert() != titre; }, 60000);
}

std::string TexteControle(int id) {
  std::string texte;
  Sur([&] {
    if (QLabel *l = Controle<QLabel>(id)) texte = l->text().toStdString();
    else if (QAbstractButton *b = Controle<QAbstractButton>(id)) texte = b->text().toStdString();
  });
  return texte;
}

bool Coche(int id) {
  bool coche = false;
  Sur([&] {
    if (QAbstractButton *b = Controle<QAbstractButton>(id)) coche = b->isChecked();
  });
  return coche;
}

bool Commande(const char *menu, const char *item) {
  bool trouve = false;
  Sur([&] {
    QMainWindow *fen = Principale();
    if (!fen) return;
    for (QAction *a : fen->menuBar()->actions()) {
      if (a->text() == menu && !a->menu() && *item == 0) {
        QTimer::singleShot(0, a, &QAction::trigger);  // a command of the bar itself
        trouve = true;
      }
      if (a->text() != menu || !a->menu()) continue;
      for (QAction *b : a->menu()->actions())
        if (b->text() == item) {
          QTimer::singleShot(0, b, &QAction::trigger);
          trouve = true;
        }
    }
  });
  return trouve;
}

Image Ecran() {
  Image e;
  Sur([&] { e = ImageSurface(SprMotSeg.iddessin); });
  return e;
}

ValeursPanneau Panneau() {
  ValeursPanneau v;
  Sur([&] {
    v = LitValeursPanneau(ImageSurface(SprMotSeg.iddessin), ImageSprite(SprMotSeg.idsprite, 107, 6, 6));
  });
  return v;
}

bool CaseMontre(const Image &ecran, int col, int ligne, char car) {
  Image image;
  Sur([&] { image = ImageSprite(SprMotSeg.idsprite, KbIdBmpFromChar(mbiddecors, car), 20, 16); });
  if (image.px.empty() || ecran.px.empty()) return false;
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 20; x++)
      if (ecran.At(col * 20 + x, ligne * 16 + y) != image.At(x, y)) return false;
  return true;
}
