// Stored settings: named text values of one application, kept for the current
// user in an INI file, $XDG_CONFIG_HOME/Quintavell/<application>.ini. Each call
// opens the file, does one read or one write and closes it; nothing is cached
// here. Qt writes the file through a temporary and a rename, so a crash during
// a write leaves either the old file or the new one.
#include "layer/gowvar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <cstring>

namespace {

const char *const kMaker = "Quintavell";  // the maker's level of the naming

// Called by GowVarLit: a first read leaves the application's (empty) file
// behind, as opening its key would. An existing file is never touched.
void CreeSiAbsent(const QString &fichier) {
  QFileInfo info(fichier);
  if (info.exists()) return;
  QDir().mkpath(info.absolutePath());
  QFile f(fichier);
  if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) f.close();
}

// Whether texte spells '@' at i as an escape: \x40 (with any leading
// zeros) or the octal \100.
bool ArobaseEchappee(const QByteArray &texte, int i) {
  if (texte[i] != '\\' || i + 1 >= texte.size()) return false;
  int j = i + 1;
  bool hexa = texte[j] == 'x' || texte[j] == 'X';
  if (hexa) j++;
  while (j < texte.size() && texte[j] == '0') j++;
  return texte.mid(j, hexa ? 2 : 3) == (hexa ? "40" : "100");
}

// Departs for safety: Qt reads a value written as @Variant(...) (or
// @DateTime(...)) back into an object of any type, with sizes taken from the
// file, so a damaged or hostile file can make it allocate without bound. Qt
// never writes such a value for a text, and every value of ours is text, so
// a file that holds one, also spelt with an escaped '@', or is far larger
// than ours ever are, is not given to Qt. True when the file exists, can be
// read, and is such a file.
bool ValeursEtrangeres(const QString &fichier) {
  QFileInfo info(fichier);
  if (!info.isFile()) return false;
  if (info.size() > 65536) return true;
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray texte = f.readAll();
  if (texte.contains("@Variant(") || texte.contains("@DateTime(")) return true;
  for (int i = 0; i < texte.size(); i++)
    if (ArobaseEchappee(texte, i)) return true;
  return false;
}

// Copies texte, terminator included, into the caller's buffer when it fits.
bool CopieSiPlace(const QByteArray &texte, char *dest, int32_t taille) {
  if (taille <= 0 || texte.size() + 1 > taille) return false;
  std::memcpy(dest, texte.constData(), static_cast<size_t>(texte.size()));
  dest[texte.size()] = 0;
  return true;
}

}  // namespace

// Called by the best scores at exit: stores texte as value nom of appli,
// replacing any earlier value. Failures are not reported (always 0).
int32_t GowVarEcrit(const char *appli, const char *nom, const char *texte) {
  const QString fichier = QSettings(QSettings::IniFormat, QSettings::UserScope, kMaker,
                                    QString::fromUtf8(appli)).fileName();
  // A write that cannot succeed is not tried: Qt would keep it pending in
  // memory and carry it out at a later open, even a read's.
  QFileInfo info(fichier);
  if (!QDir().mkpath(info.absolutePath())) return 0;
  if (info.exists() && (!info.isFile() || !info.isWritable())) return 0;
  // A file Qt must not parse is kept aside, whole, and a new one started,
  // before Qt reads it for the write.
  if (ValeursEtrangeres(fichier)) {
    QString aside = fichier + ".corrompu";
    QFile::remove(aside);
    if (!QFile::rename(fichier, aside)) return 0;
  }
  QSettings reg(QSettings::IniFormat, QSettings::UserScope, kMaker, QString::fromUtf8(appli));
  reg.setFallbacksEnabled(false);  // this user's file only, never system-wide values
  // A file that does not parse keeps every entry Qt could read; the rest of
  // it is dropped as the new file replaces it, which leaves a readable file.
  reg.setValue(QString::fromUtf8(nom), QString::fromUtf8(texte));
  reg.sync();
  return 0;
}

// Called by the best scores at start: copies value nom of appli into texte
// (taille bytes) and returns 0; a value that is missing, is not text, does not
// fit, or sits in a file that cannot be read or parsed gives defaut and 2.
int32_t GowVarLit(const char *appli, const char *nom, const char *defaut, char *texte,
                  int32_t taille) {
  QSettings reg(QSettings::IniFormat, QSettings::UserScope, kMaker, QString::fromUtf8(appli));
  reg.setFallbacksEnabled(false);  // this user's file only, never system-wide values
  CreeSiAbsent(reg.fileName());
  QVariant v;
  if (!ValeursEtrangeres(reg.fileName()) && reg.status() == QSettings::NoError)
    v = reg.value(QString::fromUtf8(nom));
  if (v.typeId() == QMetaType::QString && CopieSiPlace(v.toString().toUtf8(), texte, taille))
    return 0;
  // Departs for safety: a default longer than the buffer is cut to fit
  // rather than written past its end.
  if (taille > 0) {
    size_t n = std::strlen(defaut);
    if (n > static_cast<size_t>(taille) - 1) n = static_cast<size_t>(taille) - 1;
    std::memcpy(texte, defaut, n);
    texte[n] = 0;
  }
  return 2;
}
