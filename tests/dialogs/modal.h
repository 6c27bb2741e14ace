// Driving modal dialogs and alerts from a test: the action runs inside the
// modal run, once the dialog or box is up; a watchdog ends whatever is left
// open so that a dialog that does not close fails the test instead of
// hanging it.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

// Runs action from the next modal run's loop.
void Pendant(std::function<void()> action);

// Lets queued events (posted codes, deferred deletes) be handled.
void Traite();

// The modal dialog or box that is up, or nullptr.
QDialog *DialogueOuvert();

// The control numbered id of the dialog that is up.
template <class T>
T *Controle(int id) {
  QDialog *d = DialogueOuvert();
  return d ? d->findChild<T *>(QString::number(id)) : nullptr;
}

// Sends Escape, as the keyboard would, to the dialog that is up.
void Echappe(QDialog *d);

// Sends a key (a Qt::Key), as the keyboard would, to the dialog that is up.
void Touche(QDialog *d, int touche);

// Ends a dialog or box still open after 5 s, failing the test that left it.
struct Garde {
  Garde();
  ~Garde();
};
