// The command line as main reads it: each row a command line, the status it
// gives and what it leaves in Wow_Args and in the file layer's name mapping.
// Rows run one after the other in one process, as the end-to-end tests start
// the program again and again: a row without an option must find none left
// from the row before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layer/fow.h"
#include "layer/prive/wowargs.h"

namespace {

struct Ligne {
  std::vector<std::string> args;  // after the program's name
  int statut;                     // -1: the program goes on
  int zoom;
  bool plein;
  const char *niveaux;  // also where VEZODAZO.DEC is mapped ("" none)
  bool muet;
  const char *rejoue;
  const char *verifie;
};

int Lit(std::vector<std::string> args) {
  args.insert(args.begin(), "tuilerondo");
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return Wow_ArgsLit(static_cast<int>(args.size()), argv.data());
}

TEST(WowArgs, EachCommandLineGivesItsStatusAndItsOptions) {
  // clang-format off
  const Ligne lignes[] = {
    // args                                                  statut zoom plein  niveaux     muet   rejoue   verifie
    {{},                                                       -1,  0, false, "",         false, "",      ""},
    {{"--zoom", "3", "--fullscreen"},                          -1,  3, true,  "",         false, "",      ""},
    {{"--zoom=2"},                                             -1,  2, false, "",         false, "",      ""},
    {{"--levels", "mine.DEC"},                                 -1,  0, false, "mine.DEC", false, "",      ""},
    {{},                                                       -1,  0, false, "",         false, "",      ""},
    {{"--levels=/x/y z.DEC", "--zoom", "1"},                   -1,  1, false, "/x/y z.DEC", false, "",    ""},
    {{"--mute", "--replay", "r.txt"},                          -1,  0, false, "",         true,  "r.txt", ""},
    {{"--verify", "v.txt"},                                    -1,  0, false, "",         false, "",      "v.txt"},
    // File names are bytes: one that is not UTF-8 comes through unchanged.
    {{"--levels", "\xe9t\xe9.DEC", "--replay", "r\xff.replay"},   -1,  0, false, "\xe9t\xe9.DEC", false, "r\xff.replay", ""},
    {{"--verify", "\x80v"},                                    -1,  0, false, "",         false, "",      "\x80v"},
    // Qt's own options are left to the application, with their values.
    {{"-platform", "offscreen", "--zoom", "4"},                -1,  4, false, "",         false, "",      ""},
    {{"--display", ":7", "-style=fusion", "-reverse", "--fullscreen"}, -1, 0, true, "",   false, "",      ""},
    {{"-name", "mine", "--mute"},                              -1,  0, false, "",         true,  "",      ""},
    // The help and the version end the program at once, and win.
    {{"--help"},                                                0,  0, false, "",         false, "",      ""},
    {{"-h"},                                                    0,  0, false, "",         false, "",      ""},
    {{"--version"},                                             0,  0, false, "",         false, "",      ""},
    {{"-v"},                                                    0,  0, false, "",         false, "",      ""},
    {{"--zoom", "9", "--help"},                                 0,  0, false, "",         false, "",      ""},
    // Usage errors.
    {{"--bogus"},                                               2,  0, false, "",         false, "",      ""},
    {{"-x"},                                                    2,  0, false, "",         false, "",      ""},
    {{"--version", "--bogus"},                                  2,  0, false, "",         false, "",      ""},
    {{"--zoom", "9"},                                           2,  0, false, "",         false, "",      ""},
    {{"--zoom", "0"},                                           2,  0, false, "",         false, "",      ""},
    {{"--zoom", "x"},                                           2,  0, false, "",         false, "",      ""},
    {{"--zoom", "2.5"},                                         2,  0, false, "",         false, "",      ""},
    {{"--zoom"},                                                2,  0, false, "",         false, "",      ""},
    {{"--levels", ""},                                          2,  0, false, "",         false, "",      ""},
    {{"--levels"},                                              2,  0, false, "",         false, "",      ""},
    {{"stray"},                                                 2,  0, false, "",         false, "",      ""},
    {{"--", "--zoom"},                                          2,  0, false, "",         false, "",      ""},
    {{"-platform", "offscreen", "--levels"},                    2,  0, false, "",         false, "",      ""},
    {{"--replay", "r.txt", "--verify", "v.txt"},                2,  0, false, "",         false, "",      ""},  // one or the other
  };
  // clang-format on
  for (const Ligne &l : lignes) {
    std::string trace;
    for (const std::string &a : l.args) trace += "[" + a + "] ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(Lit(l.args), l.statut);
    if (l.statut != -1) continue;  // the program ends: nothing else is used
    EXPECT_EQ(Wow_Args.zoom, l.zoom);
    EXPECT_EQ(Wow_Args.pleinEcran, l.plein);
    EXPECT_EQ(Wow_Args.niveaux, l.niveaux);
    EXPECT_EQ(Wow_Args.muet, l.muet);
    EXPECT_EQ(Wow_Args.rejoue, l.rejoue);
    EXPECT_EQ(Wow_Args.verifie, l.verifie);
    EXPECT_STREQ(FowNomChemin("VEZODAZO.DEC"), *l.niveaux ? l.niveaux : "VEZODAZO.DEC");
    EXPECT_STREQ(FowNomChemin("AUTRE.DEC"), "AUTRE.DEC");  // only the level file is mapped
  }
  Lit({});
}

// --start-level N takes a level number from 1 (the level file's count is
// checked once it is open), for a new game only.
TEST(WowArgs, StartLevelTakesALevelNumberForANewGame) {
  struct Cas {
    std::vector<std::string> args;
    int statut, niveau;
  };
  const Cas cas[] = {
      {{"--start-level", "3"}, -1, 3},
      {{"--start-level=1", "--mute"}, -1, 1},
      {{}, -1, 0},
      {{"--start-level", "0"}, 2, 0},
      {{"--start-level", "-2"}, 2, 0},
      {{"--start-level", "x"}, 2, 0},
      {{"--start-level"}, 2, 0},
      {{"--start-level", "99999999999"}, 2, 0},
      {{"--start-level", "2", "--replay", "r"}, 2, 0},
      {{"--verify", "v", "--start-level", "2"}, 2, 0},
  };
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)")
                                : c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    EXPECT_EQ(Lit(c.args), c.statut);
    if (c.statut == -1) {
      EXPECT_EQ(Wow_Args.niveauDepart, c.niveau);
    }
  }
  Lit({});
}

}  // namespace
