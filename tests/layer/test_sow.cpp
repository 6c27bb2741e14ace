// The sound family without a sound server: the request word, the choice
// kept in the settings (key M, --mute, SOUND), and a start that never waits
// for the server.
//
// The cases share the module's state within one program run, so they are
// written in the order they need: the request word first, then the cases
// that start and stop the sound thread (whose failure to find a server
// turns the sound off for the rest of the run).
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../dialogs/reglages.h"
#include "layer/gowvar.h"
#include "layer/prive/wowargs.h"
#include "layer/sow.h"
#include "resources/sons.h"
#include "support/monde.h"

namespace {

TEST(SowDemandes, OneBitPerSoundUntilTakenAndNothingWhileOff) {
  SowMuet(0);
  Sow_DemandesLues();
  SowJoue(3);
  SowJoue(3);  // twice before the take: played once
  SowJoue(21);
  SowJoue(-1);  // no such sound
  SowJoue(32);
  EXPECT_EQ(Sow_DemandesLues(), (uint32_t{1} << 3) | (uint32_t{1} << 21));
  EXPECT_EQ(Sow_DemandesLues(), 0u);

  SowJoue(2);
  SowMuet(1);  // turning it off drops what was pending
  EXPECT_EQ(Sow_DemandesLues(), 0u);
  SowJoue(2);
  EXPECT_EQ(Sow_DemandesLues(), 0u);
  SowMuet(0);
  SowJoue(2);
  EXPECT_EQ(Sow_DemandesLues(), uint32_t{1} << 2);
}

// A server that takes the connection and never answers: SowInit returns
// all the same, since the server is only waited for on the sound thread.
// The test accepts the connection only after SowInit has returned, so a
// start that waited for the server would never return: the alarm then
// ends the test program after a minute.
TEST(SowDemarrage, NeverWaitsForTheServer) {
  const std::string prise = DossierTemporaire() + "/muet.sock";
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un a = {};
  a.sun_family = AF_UNIX;
  ASSERT_LT(prise.size(), sizeof a.sun_path);
  std::strcpy(a.sun_path, prise.c_str());
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
  ASSERT_EQ(listen(s, 4), 0);
  setenv("PULSE_SERVER", ("unix:" + prise).c_str(), 1);

  EffaceReglages();
  alarm(60);
  SowInit();  // must come back while the server says nothing
  alarm(0);
  SowJoue(1);  // and requests are taken as ever meanwhile
  EXPECT_EQ(Sow_DemandesLues(), uint32_t{1} << 1);

  // Now the server answers by hanging up: the sound thread gives up and
  // SowTermine ends it.
  pollfd p = {s, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 30000), 1) << "the sound thread never tried the server it was given";
  int c = accept(s, nullptr, nullptr);
  if (c >= 0) close(c);
  close(s);
  SowTermine();
  std::filesystem::remove(prise);
}

// What the settings hold after a run: the stored choice, --mute, and the
// presses of M during the run.
TEST(SowChoix, StoredChoiceMuteOptionAndKeyM) {
  const std::string nulle_part = DossierTemporaire() + "/aucun-serveur";
  setenv("PULSE_SERVER", ("unix:" + nulle_part).c_str(), 1);
  struct {
    const char *stocke;  // SOUND before the run; null when absent
    bool muet;           // --mute
    int touches_m;
    const char *apres;  // SOUND after the run; "?" when absent
  } cas[] = {
      {nullptr, false, 0, "?"},                        // on by default, and the file left as it was
      {nullptr, true, 0, "?"},                         // --mute alone stores nothing
      {nullptr, false, 1, "0"},                        // M pressed: the choice is stored
      {"0", false, 0, "0"},                            // kept as it was
      {"0", false, 1, "1"},                            // M turns it back on
      {"1", false, 1, "0"},     {"1", true, 0, "1"},   // --mute is for this run only
      {"1", true, 1, "1"},                             // M after --mute turns it on: the choice is on
      {"1", true, 2, "0"},      {"x", false, 0, "1"},  // anything but 0 reads as on
  };
  for (auto c : cas) {
    EffaceReglages();
    if (c.stocke) GowVarEcrit("TUILROND", "SOUND", c.stocke);
    char vitesse[8];  // the game's start hook reads its settings first
    GowVarLit("TUILROND", "SPEED", "1", vitesse, sizeof vitesse);
    Wow_Args.muet = c.muet;
    SowInit();
    for (int i = 0; i < c.touches_m; i++) SowBascule(0);
    GowVarEcrit("TUILROND", "SPEED", vitesse);  // the game's write at exit carries the choice
    SowTermine();
    char lu[8];
    GowVarLit("TUILROND", "SOUND", "?", lu, sizeof lu);
    EXPECT_STREQ(lu, c.apres) << (c.stocke ? c.stocke : "absent") << " mute " << c.muet << " M x"
                              << c.touches_m;
  }
  Wow_Args.muet = false;
  EffaceReglages();
}

// The mixer heard through SDL's disk driver, which writes the stream to a
// file at the stream's own pace: what the callback mixed, sample for
// sample, with no sound server.
class SowFichier : public ::testing::Test {
 protected:
  void SetUp() override {
    fichier = DossierTemporaire() + "/flux.raw";
    std::filesystem::remove(fichier);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", fichier.c_str(), 1);
    EffaceReglages();
    Wow_Args.muet = false;
    SowInit();
    ASSERT_TRUE(Attend([this] { return Taille() > 0; })) << "the stream never started";
  }
  void TearDown() override {
    SowTermine();
    unsetenv("SDL_AUDIODRIVER");
    EffaceReglages();
  }
  size_t Taille() const {
    std::error_code e;
    auto n = std::filesystem::file_size(fichier, e);
    return e ? 0 : static_cast<size_t>(n / 2);
  }
  static bool Attend(const std::function<bool()> &cond) {
    for (int i = 0; i < 3000; i++) {  // a minute at most
      if (cond()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return cond();
  }
  // Waits until the stream has run on for at least ms past a size.
  void Joue(size_t depuis, int ms) {
    ASSERT_TRUE(Attend([&] { return Taille() >= depuis + static_cast<size_t>(22050 * ms / 1000); }))
        << "the stream stopped while a sound played";
  }
  std::vector<int16_t> Lit() const {
    std::ifstream f(fichier, std::ios::binary);
    std::vector<int16_t> v(Taille());
    f.read(reinterpret_cast<char *>(v.data()), static_cast<std::streamsize>(v.size() * 2));
    return v;
  }
  // The sounds of the stream: (first, last) sample above 1 % of full scale,
  // two sounds apart when 30 ms of silence part them.
  static std::vector<std::pair<size_t, size_t>> Sons(const std::vector<int16_t> &v) {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < v.size(); i++) {
      if (std::abs(v[i]) <= 327) continue;
      if (out.empty() || i - out.back().second > 22050 * 30 / 1000) out.push_back({i, i});
      out.back().second = i;
    }
    return out;
  }
  // How long a sound sounds in its own file, in samples above the same level.
  static size_t Longueur(int n) {
    QFile f(QStringLiteral(":/sounds/%1.wav").arg(n));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    QByteArray d = f.readAll().mid(44);
    const auto *e = reinterpret_cast<const int16_t *>(d.constData());
    size_t premier = 0, dernier = 0;
    for (size_t i = 0; i < static_cast<size_t>(d.size() / 2); i++)
      if (std::abs(e[i]) > 327) (premier ? dernier : premier) = i, dernier = i;
    return dernier - premier;
  }
  std::string fichier;
};

// The same sound twenty times in a row, each time asked while the one
// before has ended: all twenty in the stream, each whole. Then one more
// after the stream has paused (the file stops growing): heard too.
TEST_F(SowFichier, TheTwentiethSoundIsHeardWholeAndAfterAPause) {
  for (int i = 0; i < 20; i++) {
    size_t avant = Taille();
    SowJoue(SON_SERVICE);
    Joue(avant, 150);
  }
  size_t avant = 0;
  ASSERT_TRUE(Attend([&] {
    size_t n = Taille();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    avant = Taille();
    return avant == n;
  })) << "the stream never paused in silence";
  SowJoue(SON_MUR);
  Joue(avant, 100);
  auto sons = Sons(Lit());
  ASSERT_EQ(sons.size(), 21u);
  const size_t service = Longueur(SON_SERVICE), mur = Longueur(SON_MUR);
  for (size_t i = 0; i < sons.size(); i++)
    EXPECT_GE(sons[i].second - sons[i].first + 22, i < 20 ? service : mur) << "sound " << i << " cut short";
}

// Sounds asked for together mix under the limiter: eight loud ones at once
// sum far above any one of them, reach no clamped sample, and the longest
// plays on whole after the others.
TEST_F(SowFichier, OverlappingSoundsMixWithoutClipping) {
  const int ensemble[] = {SON_VIE_PERDUE, SON_CAPSULE + 3, SON_CAPSULE + 5, SON_MISSILE,
                          SON_MUR_X,      SON_FELURE,      SON_RAQUETTE,    SON_SERVICE};
  size_t avant = Taille();
  for (int n : ensemble) SowJoue(n);
  Joue(avant, 300);
  auto v = Lit();
  int crete = 0;
  for (size_t i = avant; i < v.size(); i++) crete = std::max(crete, std::abs(int{v[i]}));
  // One sound peaks at -9 dBFS at most: eight together go well above it.
  EXPECT_GT(crete, 2 * 11627) << "the mix is too soft: not every voice played";
  EXPECT_LT(crete, 32767) << "a sample was clamped: the sum clipped";
  auto sons = Sons(std::vector<int16_t>(v.begin() + static_cast<long>(avant), v.end()));
  ASSERT_EQ(sons.size(), 1u);
  EXPECT_GE(sons[0].second - sons[0].first + 22, Longueur(SON_VIE_PERDUE)) << "the longest sound was cut";
}

}  // namespace
