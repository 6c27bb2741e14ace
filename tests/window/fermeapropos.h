// The About dialog that every start of the game opens, closed with its OK
// button as it shows, while the object lives or until Arrete.
#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

struct FermeApropos {
  QTimer minuterie;
  FermeApropos() {
    minuterie.setInterval(30);
    QObject::connect(&minuterie, &QTimer::timeout, [] {
      if (auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        if (auto *ok = dlg->findChild<QAbstractButton *>("32")) ok->click();
    });
    minuterie.start();
  }
  void Arrete() { minuterie.stop(); }
};
