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
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../dialogs/reglages.h"
#include "layer/gowvar.h"
#include "layer/prive/wowargs.h"
#include "layer/sow.h"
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

}  // namespace
