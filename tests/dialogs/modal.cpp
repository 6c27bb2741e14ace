// Driving modal dialogs and alerts from a test.
#include "modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>

// A zero timer fires only once an event loop runs, so this must be called before the call that
// blocks in the dialog.
void Pendant(std::function<void()> action) { QTimer::singleShot(0, action); }

void Traite() {
  for (int i = 0; i < 3; i++) QCoreApplication::processEvents();
}

QDialog *DialogueOuvert() { return qobject_cast<QDialog *>(QApplication::activeModalWidget()); }

void Echappe(QDialog *d) { Touche(d, Qt::Key_Escape); }

void Touche(QDialog *d, int touche) {
  QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
  QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier);
  // The focused control gets the key first; Qt passes a key it ignores up to its parents, so the
  // dialog can still see it.
  QWidget *cible = d->focusWidget() ? d->focusWidget() : d;
  QApplication::sendEvent(cible, &appui);
  QApplication::sendEvent(cible, &relache);
}

namespace {
QTimer *garde = nullptr;
}

Garde::Garde() {
  garde = new QTimer;
  // The time counts from the guard's creation, and the timer repeats, so later dialogs are covered
  // too.
  garde->setInterval(5000);
  QObject::connect(garde, &QTimer::timeout, [] {
    while (QDialog *d = DialogueOuvert()) {
      ADD_FAILURE() << "a dialog stayed open: " << d->windowTitle().toStdString();
      d->done(0);
    }
  });
  garde->start();
}

Garde::~Garde() {
  delete garde;
  garde = nullptr;
}
