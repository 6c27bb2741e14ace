// Stored settings: named text values of one application, kept for the current
// user in an INI file, $XDG_CONFIG_HOME/Quintavell/<application>.ini, with an
// INI reader and writer of our own that know only text values. Each call
// opens the file, does one read or one write and closes it; nothing is cached
// here. A write takes the application's lock (a file beside the settings,
// locked with flock), reads the file again, changes its values and puts a
// whole new file in place with a rename, so a crash during a write leaves
// either the old file or the new one, and two programs writing at once never
// lose each other's values.
#include "layer/gowvar.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QThread>
#include <QVariant>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "layer/fowfic.h"

namespace {

const char *const MAKER = "Quintavell";  // the maker's level of the naming
QString appliVue;                        // the application of the last read or write, under mutex_vue
std::mutex mutex_vue;                    // written from the engine task too (a game over's write)

// Called by every read and write: notes the application for the About dialog.
void NoteAppli(const char *appli) {
  std::lock_guard<std::mutex> garde(mutex_vue);
  appliVue = QString::fromUtf8(appli);
}

constexpr qint64 TAILLE_MAX = 65536;  // far above any file of ours

// Whether the bytes are text: UTF-8 without NUL bytes, and, for a whole
// file, no larger than TAILLE_MAX.
bool Lisible(const QByteArray &texte) {
  if (texte.size() > TAILLE_MAX || texte.contains('\0')) return false;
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

// The settings file's reader, in place of QSettings' own INI reader (which
// is not used: it opens the file blocking). Departs for safety: Qt's reader
// rebuilds a value written as @Variant(...) into an object of any type, with
// sizes taken from the file, so a damaged or hostile file could make it
// allocate without bound. Every
// value of ours is text, so only text is read: "[section]" lines, "name=value"
// lines, [General] for the values outside any section; lines that are none of
// these or are not text, and names that could not be written back, are
// dropped. False for a file too large to be ours. Values are kept in Qt's
// settings map, names with their section as "section/name".
bool LitIni(QIODevice &fichier, QSettings::SettingsMap &valeurs) {
  if (fichier.size() > TAILLE_MAX) return false;
  QByteArray texte = fichier.read(TAILLE_MAX + 1);
  if (texte.size() > TAILLE_MAX) return false;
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
    valeurs.insert(section.isEmpty() ? nom : section + u'/' + nom, ValeurLue(ligne.mid(egal + 1).trimmed()));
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
    const QByteArray ecrit =
        v.value().typeId() == QMetaType::QByteArray ? v.value().toByteArray() : Echappe(v.value().toString());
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

// Copies texte, terminator included, into the caller's buffer when it fits.
bool CopieSiPlace(const QByteArray &texte, char *dest, int32_t taille) {
  if (taille <= 0 || texte.size() + 1 > taille) return false;
  std::memcpy(dest, texte.constData(), static_cast<size_t>(texte.size()));
  dest[texte.size()] = 0;
  return true;
}

// Where the settings of appli live: the per-user configuration folder, the
// maker's folder, the application's INI file. Empty when there is no
// configuration folder (HOME unset and no absolute XDG_CONFIG_HOME).
QString Chemin(const char *appli) {
  const std::string base = FowDossierUtilisateur("XDG_CONFIG_HOME", ".config");
  if (base.empty()) return QString();
  return QFile::decodeName(base.c_str()) + u'/' + QLatin1String(MAKER) + u'/' + QString::fromUtf8(appli) +
         QStringLiteral(".ini");
}

// Said instead of a path when there is no configuration folder.
const char *const SANS_DOSSIER =
    "no settings folder: HOME is not set and XDG_CONFIG_HOME is not an absolute path";

// The last write's failure, "FILE: cannot STEP: reason", empty after a
// success; dite once it has gone to standard error, so that a run of
// failures is told once.
std::string echec;
bool echecDit = false;
std::mutex mutex_echec;

// Called by EcritLot at its end: notes how the write went and tells
// standard error of the first failure after a success.
int32_t Issue(const std::string &quoi) {
  std::lock_guard<std::mutex> garde(mutex_echec);
  echec = quoi;
  if (quoi.empty()) {
    echecDit = false;
    return 0;
  }
  if (!echecDit) std::fprintf(stderr, "tuilerondo: %s\n", quoi.c_str());
  echecDit = true;
  return 1;
}

// How a settings file was found by Lecture.
enum Etat {
  ABSENT,     // no file: no values
  LU,         // read and parsed
  ILLISIBLE,  // there, but not a regular file, or not readable: no values
  DEMESURE,   // a regular file too large to be ours: no values
};

// Reads the settings file whole into valeurs, through the file layer's
// capped read: a FIFO or a device standing at the name never holds the
// program, and anything but a regular file is refused. Set damaged when the
// bytes are not all text; octets (when given) keeps the bytes read, for the
// copy a write then keeps aside.
Etat Lecture(const QString &chemin, QSettings::SettingsMap &valeurs, bool *abime = nullptr,
             QByteArray *brut = nullptr, std::string *raison = nullptr) {
  if (abime) *abime = false;
  if (chemin.isEmpty()) return ABSENT;
  std::string octets;
  int err = 0;
  std::string r = FowLitEntier(QFile::encodeName(chemin).constData(), TAILLE_MAX, &octets, &err);
  if (raison) *raison = r;
  if (err == ENOENT || err == ENOTDIR) return ABSENT;
  if (err == EFBIG) return DEMESURE;
  if (err != 0) return ILLISIBLE;
  QByteArray texte(octets.data(), static_cast<qsizetype>(octets.size()));
  if (abime) *abime = !Lisible(texte);
  QBuffer b(&texte);
  b.open(QIODevice::ReadOnly);
  LitIni(b, valeurs);
  if (brut) *brut = texte;
  return LU;
}

// The application's lock, held for the whole of a write: an exclusive flock
// on a file beside the settings. A program that holds it for longer than
// any write takes (stopped, say) is not waited for without end: after a few
// seconds the write goes ahead, as it would with no lock at all.
class Verrou {
 public:
  explicit Verrou(const QString &chemin) {
    const QByteArray nom = QFile::encodeName(chemin + QStringLiteral(".verrou"));
    h_ = ::open(nom.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (h_ < 0) return;
    struct stat st;
    if (::fstat(h_, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(h_);
      h_ = -1;
      return;
    }
    for (int essai = 0; essai < ESSAIS; essai++) {
      if (::flock(h_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      QThread::msleep(PAUSE_MS);
    }
  }
  ~Verrou() {
    if (h_ >= 0) ::close(h_);  // closing releases the lock
  }
  Verrou(const Verrou &) = delete;
  Verrou &operator=(const Verrou &) = delete;

 private:
  static constexpr int ESSAIS = 500;  // 5 seconds in all
  static constexpr int PAUSE_MS = 10;
  int h_ = -1;
};

// The layer's own values that go into every write, by name.
struct ValeurDuLot {
  char nom[32];
  char texte[64];
};
constexpr int NB_DU_LOT = 8;
ValeurDuLot du_lot[NB_DU_LOT];
int nb_du_lot = 0;
std::mutex mutex_du_lot;  // registered from the window thread, written from any

// Reads the values of the batch from valeurs, each as GowVarLit would: the
// stored text when it is text and fits, else the default. The number of
// values read.
int32_t LitLot(const QSettings::SettingsMap &valeurs, SGOWVAR *lot, int32_t n) {
  int32_t lus = 0;
  for (int32_t i = 0; i < n; i++) {
    SGOWVAR &v = lot[i];
    const QVariant t = valeurs.value(QString::fromUtf8(v.nom));
    if (t.typeId() == QMetaType::QString && CopieSiPlace(t.toString().toUtf8(), v.texte, v.taille)) {
      lus++;
      continue;
    }
    // Departs for safety: a default longer than the buffer is cut to fit
    // rather than written past its end.
    if (v.taille > 0) {
      size_t l = std::strlen(v.defaut);
      if (l > static_cast<size_t>(v.taille) - 1) l = static_cast<size_t>(v.taille) - 1;
      std::memcpy(v.texte, v.defaut, l);
      v.texte[l] = 0;
    }
  }
  return lus;
}

// Called by GowVarEcrit and GowVarEcritLot: under the lock, the file read
// again, the batch's stored texts handed to fusion (when given), and every
// value of the batch, with the layer's own values, put in one new file.
// 0 when the new file is in place, 1 when nothing was written.
int32_t EcritLot(const char *appli, SGOWVAR *lot, int32_t n, GOWVAR_FUSION fusion) {
  NoteAppli(appli);
  const QString fichier = Chemin(appli);
  if (fichier.isEmpty()) return Issue(std::string("best scores and settings not written: ") + SANS_DOSSIER);
  const QByteArray nom = QFile::encodeName(fichier);
  const std::string dit = nom.toStdString() + ": ";
  QFileInfo info(fichier);
  if (int e = FowCreeDossiers(QFile::encodeName(info.absolutePath()).toStdString()); e != 0)
    return Issue(dit + "cannot make its folder: " + std::strerror(e));
  // Nothing is written over a file the user made read-only, nor over what
  // is not a file.
  if (info.exists() && !info.isFile()) return Issue(dit + "cannot write: not a regular file");
  if (info.exists() && ::access(nom.constData(), W_OK) != 0)
    return Issue(dit + "cannot write: " + std::strerror(errno));
  Verrou verrou(fichier);
  QSettings::SettingsMap valeurs;
  bool abime = false;
  QByteArray brut;
  std::string raison;
  Etat etat = Lecture(fichier, valeurs, &abime, &brut, &raison);
  if (etat == ILLISIBLE) return Issue(dit + "cannot read: " + raison);
  // A damaged file is kept aside, whole; the new file keeps what could be
  // read of it, or starts afresh when it is too large to be read at all.
  if (abime || etat == DEMESURE) {
    const QString aside = fichier + ".corrompu";
    const QByteArray nomAside = QFile::encodeName(aside);
    SFOWECHEC e{};
    if (etat == DEMESURE) {
      QFile::remove(aside);
      if (!QFile::copy(fichier, aside))
        return Issue(nomAside.toStdString() + ": cannot write a copy of " + dit);
    } else if (FowEcritAtomique(nomAside.constData(), brut.constData(), static_cast<size_t>(brut.size()),
                                0600, &e) != 0) {
      return Issue(nomAside.toStdString() + ": " + FowEchecTexte(e));
    }
    std::fprintf(stderr, "tuilerondo: %s is damaged: kept as %s, and the settings start afresh\n",
                 nom.constData(), nomAside.constData());
  }
  if (fusion) {
    LitLot(valeurs, lot, n);
    fusion(lot, n);
  }
  {
    std::lock_guard<std::mutex> garde(mutex_du_lot);
    for (int i = 0; i < nb_du_lot; i++)
      valeurs.insert(QString::fromUtf8(du_lot[i].nom), QString::fromUtf8(du_lot[i].texte));
  }
  for (int32_t i = 0; i < n; i++)
    valeurs.insert(QString::fromUtf8(lot[i].nom), QString::fromUtf8(lot[i].texte));
  QByteArray texte;
  QBuffer b(&texte);
  b.open(QIODevice::WriteOnly);
  EcritIni(b, valeurs);
  // One atomic write: on any failure the file stays as it was.
  SFOWECHEC e{};
  if (FowEcritAtomique(nom.constData(), texte.constData(), static_cast<size_t>(texte.size()), 0644, &e) != 0)
    return Issue(dit + FowEchecTexte(e));
  if (e.etape != FOW_ETAPE_AUCUNE)  // in place; only its folder's sync failed
    std::fprintf(stderr, "tuilerondo: %s%s\n", dit.c_str(), FowEchecTexte(e).c_str());
  return Issue("");
}

}  // namespace

std::string GowVarAppli() {
  std::lock_guard<std::mutex> garde(mutex_vue);
  return appliVue.toStdString();
}

// Called by the best scores at exit: stores texte as value nom of appli,
// replacing any earlier value. Failures are not reported (always 0).
int32_t GowVarEcrit(const char *appli, const char *nom, const char *texte) {
  // Without a merge the batch only reads its record's text, never writes it.
  SGOWVAR v = {nom, "", const_cast<char *>(texte), 0};
  EcritLot(appli, &v, 1, nullptr);
  return 0;
}

// Called by the best scores at start: copies value nom of appli into texte
// (taille bytes) and returns 0; a value that is missing, is not text, does not
// fit, or sits in a file that cannot be read or parsed gives defaut and 2.
int32_t GowVarLit(const char *appli, const char *nom, const char *defaut, char *texte, int32_t taille) {
  SGOWVAR v = {nom, defaut, texte, taille};
  return GowVarLitLot(appli, &v, 1) == 1 ? 0 : 2;
}

// Reads the n values of a batch in one read of the file, so that values
// written together are read together. The number read; the others hold
// their defaults.
int32_t GowVarLitLot(const char *appli, SGOWVAR *valeurs, int32_t n) {
  NoteAppli(appli);
  const QString fichier = Chemin(appli);
  // A first read leaves the application's (empty) file behind, as opening
  // its key would. What stands at the name, whatever it is, is never touched.
  QFileInfo info(fichier);
  if (!fichier.isEmpty() && !info.exists() && !info.isSymLink()) {
    QDir().mkpath(info.absolutePath());
    QFile f(fichier);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) f.close();
  }
  QSettings::SettingsMap lues;
  Lecture(fichier, lues);
  return LitLot(lues, valeurs, n);
}

// Writes the n values of a batch, with the layer's own values, in one
// replacement of the file, under the application's lock.
int32_t GowVarEcritLot(const char *appli, SGOWVAR *valeurs, int32_t n, GOWVAR_FUSION fusion) {
  return EcritLot(appli, valeurs, n, fusion);
}

// Called by the layer's own modules: the value goes into every later write
// of the settings; a null texte takes it out again.
void GowVar_AjouteAuLot(const char *nom, const char *texte) {
  std::lock_guard<std::mutex> garde(mutex_du_lot);
  int i = 0;
  while (i < nb_du_lot && std::strcmp(du_lot[i].nom, nom) != 0) i++;
  if (!texte) {
    if (i < nb_du_lot) du_lot[i] = du_lot[--nb_du_lot];
    return;
  }
  if (i == nb_du_lot) {
    if (nb_du_lot == NB_DU_LOT || std::strlen(nom) >= sizeof du_lot[i].nom) return;
    // Its length was checked against the array just above.
    std::strcpy(du_lot[nb_du_lot++].nom, nom);  // NOLINT(clang-analyzer-security.insecureAPI.strcpy)
  }
  std::snprintf(du_lot[i].texte, sizeof du_lot[i].texte, "%s", texte);
}

int32_t GowVar_EcritLeLot() {
  const std::string appli = GowVarAppli();
  if (appli.empty()) return 1;  // the program keeps no settings
  return EcritLot(appli.c_str(), nullptr, 0, nullptr);
}

std::string Gow_VarFichierMontre() {
  QByteArray appli;
  {
    std::lock_guard<std::mutex> garde(mutex_vue);
    appli = appliVue.toUtf8();
  }
  if (appli.isEmpty()) return "";
  const QString fichier = Chemin(appli.constData());
  if (fichier.isEmpty()) return SANS_DOSSIER;  // never a path made up from nothing
  return Gow_CheminMontre(fichier.toStdString(), QDir::homePath().toStdString());
}

std::string GowVarEchec() {
  std::lock_guard<std::mutex> garde(mutex_echec);
  return echec;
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
