// Sound effects through Qt Multimedia's audio output (QAudioSink), which
// plays through the desktop's sound server (PulseAudio, or PipeWire's
// PulseAudio service). Qt's own QSoundEffect is not used: with PulseAudio
// it stops its output as soon as it has handed over the last samples, and
// the server drops what it had not played yet, so sounds this short were
// cut to their first few milliseconds. A player per sound, started on its
// samples and left to run out, plays each one whole.
//
// Every sound object lives on a thread of this module's own, with its own
// event loop: connecting to the sound server, loading the sounds and
// starting them never runs on the window thread, so a missing or hung
// server cannot delay the window. The engine only sets a bit per sound in
// one atomic word; the sound thread takes the whole word every few
// milliseconds and starts each sound whose bit was set. A sound asked for
// several times between two takes plays once.
#include "layer/sow.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#include "layer/gowvar.h"
#include "layer/wowargs.h"

namespace {

enum { NB_SONS = 32 };    // one bit of the request word per sound
const int RELEVE_MS = 5;  // how often the sound thread takes the requests

std::atomic<uint32_t> demandes{0};  // one bit per sound asked for
std::atomic<bool> coupe{false};     // turned off (key M, --mute, SOUND=0)
std::atomic<bool> panne{false};     // failed, and the one line says so
std::atomic<bool> muet{false};      // either of the two: SowJoue records nothing
bool choix = true;                  // the player's choice, as stored (window thread)
bool garde = false;                 // SOUND was stored, or M pressed: write it at the end
QThread *fil = nullptr;             // the sound thread, while it runs
QtMessageHandler avant = nullptr;   // the message handler in place before ours

// Called once on any failure of the sound: one line, then silence.
void Panne(const char *pourquoi) {
  if (panne.exchange(true)) return;
  muet = true;
  demandes = 0;
  std::fprintf(stderr, "tuilerondo: %s; the game plays without sound\n", pourquoi);
}

// Qt Multimedia and the sound server's library report their own troubles
// (no server, no device) as messages; what they say the one line of Panne
// has said already, so the sound thread's messages are dropped.
void Messages(QtMsgType type, const QMessageLogContext &ctx, const QString &texte) {
  bool du_son = (fil && QThread::currentThread() == fil) ||
                (ctx.category && std::strncmp(ctx.category, "qt.multimedia", 13) == 0);
  if (du_son && type != QtFatalMsg) return;
  if (avant) avant(type, ctx, texte);
}

// The stored choice, SOUND: 1 on, 0 off, on when absent or unreadable;
// kept under the game's application name, beside its values. Written back
// only when it was stored or the player pressed M, so a player who never
// touches the sound finds the settings file as it was. Kept to these two
// calls so that they can join the other settings' single read and write.
bool ChoixLu() {
  const std::string appli = GowVarAppli();
  if (appli.empty()) return true;  // nothing read yet: no file to follow
  char texte[8];
  garde = GowVarLit(appli.c_str(), "SOUND", "1", texte, sizeof texte) == 0;
  return std::strcmp(texte, "0") != 0;
}

// The choice joins every later write of the settings, in the same single
// replacement of the file as the game's values; nothing when it is not kept.
void ChoixNote(bool son) { GowVar_AjouteAuLot("SOUND", garde ? (son ? "1" : "0") : nullptr); }

// One sound: its samples and the player that reads them. Each sound has a
// player of its own, so sounds overlap and the sound server mixes them.
struct Son {
  QByteArray pcm;
  std::unique_ptr<QBuffer> source;
  std::unique_ptr<QAudioSink> sortie;
};

// The samples and format of a WAV file as tools/fait_sons.py writes them
// (PCM, 8 or 16 bits); false for anything else.
bool LitWav(const QByteArray &f, QAudioFormat &format, QByteArray &pcm) {
  if (f.size() < 12 || !f.startsWith("RIFF") || f.mid(8, 4) != "WAVE") return false;
  auto mot = [&f](qsizetype i, int n) {
    uint32_t v = 0;
    for (int k = n - 1; k >= 0; k--) v = v << 8 | static_cast<uint8_t>(f[i + k]);
    return v;
  };
  bool fmt = false;
  for (qsizetype i = 12; i + 8 <= f.size();) {
    QByteArray id = f.mid(i, 4);
    qsizetype n = mot(i + 4, 4);
    if (n > f.size() - i - 8) return false;  // a chunk past the end
    if (id == "fmt " && n >= 16) {
      int bits = static_cast<int>(mot(i + 22, 2));
      if (mot(i + 8, 2) != 1 || (bits != 8 && bits != 16)) return false;  // PCM only
      format.setChannelCount(static_cast<int>(mot(i + 10, 2)));
      format.setSampleRate(static_cast<int>(mot(i + 12, 4)));
      format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
      fmt = true;
    } else if (id == "data") {
      pcm = f.mid(i + 8, n);
      return fmt && format.isValid() && !pcm.isEmpty();
    }
    i += 8 + n + (n & 1);
  }
  return false;
}

// Starts a sound from its beginning (cutting short the same sound if it
// still plays).
void Joue(Son &s) {
  s.sortie->stop();
  s.source->seek(0);
  s.sortie->start(s.source.get());
  if (s.sortie->error() == QAudio::OpenError) Panne("the sound server refused to play");
}

// The sound thread: finds the output, loads every embedded sound, then
// takes the requests until SowTermine ends its loop. Gives up with the one
// line when there is no output or a sound does not load.
void Fil() {
  QAudioDevice sortie = QMediaDevices::defaultAudioOutput();
  if (sortie.isNull()) return Panne("no sound output device (is a sound server running?)");

  Son sons[NB_SONS];
  for (int n = 0; n < NB_SONS; n++) {
    QFile f(QStringLiteral(":/sounds/%1.wav").arg(n));
    if (!f.exists()) continue;
    QAudioFormat format;
    Son &s = sons[n];
    if (!f.open(QIODevice::ReadOnly) || !LitWav(f.readAll(), format, s.pcm))
      return Panne("a sound could not be loaded");
    s.source = std::make_unique<QBuffer>(&s.pcm);
    s.source->open(QIODevice::ReadOnly);
    s.sortie = std::make_unique<QAudioSink>(sortie, format);
  }

  QTimer releve;
  releve.setInterval(RELEVE_MS);
  QObject::connect(&releve, &QTimer::timeout, [&sons] {
    uint32_t bits = demandes.exchange(0, std::memory_order_relaxed);
    if (bits == 0 || muet || panne) return;
    for (int n = 0; n < NB_SONS; n++)
      if ((bits >> n & 1) && sons[n].sortie) Joue(sons[n]);
  });
  releve.start();
  QEventLoop boucle;  // ended by the thread's quit(), even one asked before it runs
  boucle.exec();
}

}  // namespace

void SowInit() {
  if (fil) return;
  panne = false;  // a new start tries the server again
  choix = ChoixLu();
  ChoixNote(choix);
  SowMuet(!choix || Wow_Args.muet);
  static const bool filtre = [] {  // once: a second start must not chain to itself
    avant = qInstallMessageHandler(Messages);
    return true;
  }();
  (void)filtre;
  fil = QThread::create(Fil);
  fil->start();
}

void SowJoue(int32_t numero) {
  if (numero < 0 || numero >= NB_SONS || muet.load(std::memory_order_relaxed)) return;
  demandes.fetch_or(uint32_t{1} << numero, std::memory_order_relaxed);
}

void SowMuet(int32_t m) {
  coupe = m != 0;
  muet = coupe || panne;
  if (muet) demandes = 0;
}

int32_t SowEstMuet() { return coupe.load(std::memory_order_relaxed) ? 1 : 0; }

// Stops the sound thread; a thread still stuck in the sound server after
// two seconds is left to end with the program rather than hold up its exit.
void SowTermine() {
  if (!fil) return;
  fil->quit();
  if (fil->wait(2000)) delete fil;
  fil = nullptr;
}

int32_t SowBascule(HFEN hfen) {
  choix = coupe;  // on when it was off, and the other way round
  garde = true;
  ChoixNote(choix);
  SowMuet(!choix);
  return 0;
}

uint32_t Sow_DemandesLues() { return demandes.exchange(0); }
