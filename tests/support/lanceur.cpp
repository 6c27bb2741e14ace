#include "support/lanceur.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

bool LanceHorsEcran(QProcess &p, const std::string &exe, const std::string &racine,
                    const std::string &dossier) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(racine + "/config"));
  env.insert("XDG_DATA_HOME", QString::fromStdString(racine + "/data"));  // recorded games
  env.insert("XDG_DATA_DIRS", QString::fromStdString(racine + "/nulle-part"));
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(dossier));
  p.start(QString::fromStdString(exe), {});
  if (!p.waitForStarted(5000)) return false;
  p.waitForFinished(1500);  // start-up done, or the program has already ended
  return true;
}
