// Stored settings: named text values of one application, kept for the current
// user in an INI file, $XDG_CONFIG_HOME/Quintavell/<application>.ini, through
// QSettings with an INI reader and writer of our own that know only text
// values. Each call opens the file, does one read or one write and closes it;
// nothing is cached here. Qt writes the file through a temporary and a
// rename, so a crash during a write leaves either the old file or the new one.
#include "layer/gowvar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QVariant>
#include <cstring>

namespace {

const char *const kMaker = "Quintavell";  // the maker's level of the naming
QString appliVue;  // the application of the last read or write

// Called by GowVarLit: a first read leaves the application's (empty) file
// behind, as opening its key would. An existing file is never touched.
void CreeSiAbsent(const QString &fichier) {
  QFileInfo info(fichier);
  if (info.exists()) return;
  QDir().mkpath(info.absolutePath());
  QFile f(fichier);
  if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) f.close();
}

constexpr qint64 kTailleMax = 65536;  // far above any file of ours

// Whether the bytes are text: UTF-8 without NUL bytes, and, for a whole
// file, no larger than kTailleMax.
bool Lisible(const QByteArray &texte) {
  if (texte.size() > kTailleMax || texte.contains('\0')) return false;
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString decode = utf8(texte);
  return !utf8.hasError();
}

// Names of sections and values that read back as they are written: not
// empty, no path separator, and nothing that would make the line a section
// or a comment.
bool NomPermis(const QString &nom) {
  return !nom.isEmpty() && !nom.contains(u'/') && !nom.contains(u'\\') && !nom.startsWith(u'[') &&
         !nom.startsWith(u';') && !nom.startsWith(u'#');
}

// The value of one hexadecimal digit, -1 for any other character.
int Hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the text of a value written plainly or wholly within double quotes,
// with the escapes \\ \" \n \r \t and \xHH. False for anything else (a
// list, text after the closing quote, an unknown escape): such a value is
// kept as it stands and is not a text.
bool Desechappe(const QByteArray &brut, QString &texte) {
  QByteArray octets;
  const bool guillemets = brut.startsWith('"');
  bool ferme = !guillemets;
  for (qsizetype i = guillemets ? 1 : 0; i < brut.size(); i++) {
    const char c = brut[i];
    if (ferme && (c == '"' || c == ',')) return false;
    if (c == '"') {
      if (i != brut.size() - 1) return false;
      ferme = true;
      continue;
    }
    if (c != '\\') {
      octets += c;
      continue;
    }
    if (++i == brut.size()) return false;
    switch (brut[i]) {
      case '\\': octets += '\\'; break;
      case '"': octets += '"'; break;
      case 'n': octets += '\n'; break;
      case 'r': octets += '\r'; break;
      case 't': octets += '\t'; break;
      case 'x': {
        const int fort = i + 2 < brut.size() ? Hexa(brut[i + 1]) : -1;
        const int faible = fort >= 0 ? Hexa(brut[i + 2]) : -1;
        if (faible < 0) return false;
        octets += static_cast<char>(fort * 16 + faible);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  if (!ferme) return false;
  texte = QString::fromUtf8(octets);
  return true;
}

// A value as stored: a text, or the stored bytes themselves (a byte array)
// for what is not one, which a read gives as missing and a write keeps.
// Qt spells a text that starts with '@' with a second '@'; one '@' alone
// starts Qt's typed form, which is never rebuilt here.
QVariant ValeurLue(const QByteArray &brut) {
  QString texte;
  if (!Desechappe(brut, texte)) return brut;
  if (texte.startsWith(QLatin1String("@@"))) return texte.mid(1);
  if (texte.startsWith(u'@')) return brut;
  return texte;
}

// The inverse of ValeurLue for a text: quoted when blanks at its ends or a
// comma would change how it reads, control characters escaped.
QByteArray Echappe(const QString &texte) {
  QByteArray octets = texte.toUtf8();
  if (octets.startsWith('@')) octets.prepend('@');
  QByteArray ecrit;
  for (char c : octets) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      ecrit += '\\';
      ecrit += c;
    } else if (c == '\n') {
      ecrit += "\\n";
    } else if (c == '\r') {
      ecrit += "\\r";
    } else if (c == '\t') {
      ecrit += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      ecrit += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
    } else {
      ecrit += c;
    }
  }
  const bool guillemets = ecrit.startsWith(' ') || ecrit.endsWith(' ') || ecrit.contains(',');
  return guillemets ? '"' + ecrit + '"' : ecrit;
}

// The settings file's reader, given to QSettings in place of its own INI
// reader. Departs for safety: Qt's reader rebuilds a value written as
// @Variant(...) into an object of any type, with sizes taken from the file,
// so a damaged or hostile file could make it allocate without bound. Every
// value of ours is text, so only text is read: "[section]" lines, "name=value"
// lines, [General] for the values outside any section; lines that are none of
// these or are not text, and names that could not be written back, are
// dropped. False (a file Qt reports as not parsed) for a file too large to be
// ours.
bool LitIni(QIODevice &fichier, QSettings::SettingsMap &valeurs) {
  if (fichier.size() > kTailleMax) return false;
  QByteArray texte = fichier.read(kTailleMax + 1);
  if (texte.size() > kTailleMax) return false;
  if (texte.startsWith("\xef\xbb\xbf")) texte.remove(0, 3);
  QString section;
  bool sectionPermise = true;
  for (const QByteArray &l : texte.split('\n')) {
    const QByteArray ligne = l.trimmed();
    if (ligne.isEmpty() || ligne[0] == ';' || ligne[0] == '#' || !Lisible(ligne)) continue;
    if (ligne.startsWith('[') && ligne.endsWith(']')) {
      section = QString::fromUtf8(ligne.mid(1, ligne.size() - 2).trimmed());
      if (section == QLatin1String("General")) section.clear();
      sectionPermise = section.isEmpty() || NomPermis(section);
      continue;
    }
    const qsizetype egal = ligne.indexOf('=');
    if (egal < 0 || !sectionPermise) continue;
    const QString nom = QString::fromUtf8(ligne.left(egal).trimmed());
    if (!NomPermis(nom)) continue;
    valeurs.insert(section.isEmpty() ? nom : section + u'/' + nom,
                   ValeurLue(ligne.mid(egal + 1).trimmed()));
  }
  return true;
}

// The settings file's writer: [General] first, then each section, one
// "name=value" line per value.
bool EcritIni(QIODevice &fichier, const QSettings::SettingsMap &valeurs) {
  QMap<QString, QByteArray> sections;
  for (auto v = valeurs.constBegin(); v != valeurs.constEnd(); ++v) {
    const qsizetype barre = v.key().lastIndexOf(u'/');
    const QString section = barre < 0 ? QStringLiteral("General") : v.key().left(barre);
    const QByteArray ecrit = v.value().typeId() == QMetaType::QByteArray
                                 ? v.value().toByteArray()
                                 : Echappe(v.value().toString());
    sections[section] += v.key().mid(barre + 1).toUtf8() + '=' + ecrit + '\n';
  }
  QByteArray texte;
  auto ajoute = [&texte](const QString &nom, const QByteArray &lignes) {
    if (!texte.isEmpty()) texte += '\n';
    texte += '[' + nom.toUtf8() + "]\n" + lignes;
  };
  if (sections.contains(QStringLiteral("General")))
    ajoute(QStringLiteral("General"), sections.take(QStringLiteral("General")));
  for (auto s = sections.constBegin(); s != sections.constEnd(); ++s) ajoute(s.key(), s.value());
  return fichier.write(texte) == texte.size();
}

// The INI form read and written by the two functions above, registered once.
QSettings::Format FormatIni() {
  static const QSettings::Format format =
      QSettings::registerFormat(QStringLiteral("ini"), LitIni, EcritIni, Qt::CaseSensitive);
  return format;
}

// True when the file exists, can be read, and is not text or is too large to
// be ours: a write keeps a copy of it aside before replacing it.
bool FichierIllisible(const QString &nom) {
  QFileInfo info(nom);
  if (!info.isFile()) return false;
  if (info.size() > kTailleMax) return true;
  QFile f(nom);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return !Lisible(f.read(kTailleMax + 1));
}

// Copies texte, terminator included, into the caller's buffer when it fits.
bool CopieSiPlace(const QByteArray &texte, char *dest, int32_t taille) {
  if (taille <= 0 || texte.size() + 1 > taille) return false;
  std::memcpy(dest, texte.constData(), static_cast<size_t>(texte.size()));
  dest[texte.size()] = 0;
  return true;
}

}  // namespace

std::string GowVarAppli() { return appliVue.toStdString(); }

// Called by the best scores at exit: stores texte as value nom of appli,
// replacing any earlier value. Failures are not reported (always 0).
int32_t GowVarEcrit(const char *appli, const char *nom, const char *texte) {
  appliVue = QString::fromUtf8(appli);
  const QString fichier =
      QSettings(FormatIni(), QSettings::UserScope, kMaker, QString::fromUtf8(appli)).fileName();
  // A write that cannot succeed is not tried: Qt would keep it pending in
  // memory and carry it out at a later open, even a read's.
  QFileInfo info(fichier);
  if (!QDir().mkpath(info.absolutePath())) return 0;
  if (info.exists() && (!info.isFile() || !info.isWritable())) return 0;
  // A damaged file is kept aside, whole; the new file keeps what could be
  // read of it, or starts afresh when it is too large to be read at all.
  if (FichierIllisible(fichier)) {
    const QString aside = fichier + ".corrompu";
    QFile::remove(aside);
    if (!QFile::copy(fichier, aside)) return 0;
    if (info.size() > kTailleMax && !QFile::remove(fichier)) return 0;
  }
  QSettings reg(FormatIni(), QSettings::UserScope, kMaker, QString::fromUtf8(appli));
  reg.setFallbacksEnabled(false);  // this user's file only, never system-wide values
  reg.setValue(QString::fromUtf8(nom), QString::fromUtf8(texte));
  reg.sync();
  return 0;
}

// Called by the best scores at start: copies value nom of appli into texte
// (taille bytes) and returns 0; a value that is missing, is not text, does not
// fit, or sits in a file that cannot be read or parsed gives defaut and 2.
int32_t GowVarLit(const char *appli, const char *nom, const char *defaut, char *texte,
                  int32_t taille) {
  appliVue = QString::fromUtf8(appli);
  QSettings reg(FormatIni(), QSettings::UserScope, kMaker, QString::fromUtf8(appli));
  reg.setFallbacksEnabled(false);  // this user's file only, never system-wide values
  CreeSiAbsent(reg.fileName());
  QVariant v;
  if (reg.status() == QSettings::NoError) v = reg.value(QString::fromUtf8(nom));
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

std::string Gow_VarFichierMontre() {
  if (appliVue.isEmpty()) return "";
  const QString fichier = QSettings(FormatIni(), QSettings::UserScope, kMaker, appliVue).fileName();
  return Gow_CheminMontre(fichier.toStdString(), QDir::homePath().toStdString());
}

std::string Gow_CheminMontre(const std::string &chemin, const std::string &home) {
  std::string h = home;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  if (h.empty() || h == "/") return chemin;  // no home folder to speak of
  if (chemin == h) return "~";
  if (chemin.size() > h.size() && chemin.compare(0, h.size(), h) == 0 && chemin[h.size()] == '/')
    return "~" + chemin.substr(h.size());
  return chemin;
}
