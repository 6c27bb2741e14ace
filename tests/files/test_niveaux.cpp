// The level tool's checks and conversions, held against the game's own reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "playfield/cblitdec.h"
#include "support/monde.h"
#include "tools/niveaux.h"

namespace {

namespace fs = std::filesystem;

// Puts level pictures, packed level files and file names through the level tool and compares the
// outcome with fixed expectations or with the grids KbLitDec loads from the same bytes. Verifie
// converts a picture and then checks it, gathering the messages of both steps in one list.
// LuParLeJeu writes raw bytes to OUTIL.DEC, opens that file by its bare name and returns one
// 456-cell string per level asked for, so tool and reader are compared as plain strings. It makes
// the temporary folder the process's current one and leaves it so.
std::vector<std::string> Verifie(const std::string &texte) {
  std::vector<std::string> messages;
  std::string cellules = NiveauDepuisTexte("t.txt", 4, texte, messages);
  VerifieNiveau("t.txt", 4, true, cellules, messages);
  return messages;
}

std::string Lignes(int n, const std::string &ligne) {
  std::string s;
  for (int i = 0; i < n; i++) s += ligne + "\n";
  return s;
}

// Positions count from 1 with the top line first. The ball comes from below, so a 5 over a full
// row of 19 walls is out of reach, while one gap in that row lets it through.
TEST(OutilNiveaux, ChecksWhatKeepsALevelFromPlay) {
  struct Cas {
    const char *quoi;
    std::string texte;
    std::string attendu;  // "" for a level without a problem
  } cas[] = {
      {"a plain level", "..123..\n.VPSBMR\n4567X\n", ""},
      {"short lines, CR LF ends and blank lines at the end", "1\r\n\r\n..2\r\n\n\n", ""},
      {"unknown character", "111\n11Q\n", "t.txt:2:3: level 4: unknown character 'Q'"},
      {"a byte that is no character", "1\n\x01", "t.txt:2:1: level 4: unknown character 0x01"},
      {"line longer than 19", std::string(20, '1') + "\n",
       "t.txt:1:20: level 4: line of 20 cells, longer than 19"},
      {"more than 24 lines", "1\n" + Lignes(24, "."), "t.txt:25:1: level 4: more than 24 lines"},
      {"no brick at all", "...\n", "t.txt: level 4: empty level: no brick to break"},
      {"walls only", "XXXX\n", "empty level"},
      {"nothing", "", "empty level"},
      {"a brick walled in", "...\n.XXX\n.X1X\n.XXX\n",
       "t.txt:3:3: level 4: brick '1' cannot be reached by the ball"},
      {"walls touching at corners hold the ball", "X1X\n.X.\n",
       "t.txt:1:2: level 4: brick '1' cannot be reached"},
      {"a brick above a wall across the field", "5\n" + std::string(19, 'X'),
       "t.txt:1:1: level 4: brick '5'"},
      {"bricks walled in are reached once the bricks before them break", "XXX\nX7X\nX3X\n", ""},
      {"a gap in the wall lets the ball through", "5\n" + std::string(9, 'X') + "." + std::string(9, 'X'),
       ""},
      {"a brick in the paddle's lines", Lignes(20, ".") + "..1",
       "t.txt:21:3: level 4: the paddle's lines (21 to 24) must stay empty"},
      {"a wall in the last line", "1\n" + Lignes(22, ".") + "X", "t.txt:24:1: level 4: the paddle's lines"},
  };
  for (const Cas &c : cas) {
    std::vector<std::string> m = Verifie(c.texte);
    if (c.attendu.empty()) {
      EXPECT_TRUE(m.empty()) << c.quoi << ": " << (m.empty() ? "" : m[0]);
    } else {
      // A fatal check, because the failure text further down reads m[0].
      ASSERT_FALSE(m.empty()) << c.quoi;
      bool trouve = false;
      // A match inside one message is enough, wherever it stands in the list, so an expectation
      // such as "empty level" leaves the position open.
      for (const std::string &s : m) trouve = trouve || s.find(c.attendu) != std::string::npos;
      EXPECT_TRUE(trouve) << c.quoi << ": got " << m[0];
    }
  }
}

// A folder's levels come in the order of the numbers in their names, whatever
// order they are listed in and however long the numbers are.
TEST(OutilNiveaux, OrdersLevelFilesByTheNumbersInTheirNames) {
  // Numbers compare by value, at the start of a name or inside it, and the two names beyond 64
  // bits rule out parsing into an integer. 01.txt and 1.txt hold the same number but still need a
  // fixed order, or the sorted list would depend on the shuffle.
  const std::vector<std::string> ordre = {
      "01.txt",
      "1.txt",
      "02.txt",
      "9.txt",
      "10.txt",
      "99.txt",
      "100.txt",
      "99999999999999999999.txt",
      "100000000000000000000.txt",  // beyond 64 bits
      "a.txt",
      "a2.txt",
      "a10.txt",
      "level1b.txt",
      "level2.txt",
      "level10.txt",
      "level10a.txt",
  };
  std::vector<std::string> melange = ordre;
  std::mt19937 hasard(7);
  for (int essai = 0; essai < 20; essai++) {
    std::shuffle(melange.begin(), melange.end(), hasard);
    std::vector<std::string> trie = melange;
    std::sort(trie.begin(), trie.end(), AvantParNumero);
    ASSERT_EQ(trie, ordre);
  }
  // std::sort needs a strict order, in which no name comes before itself.
  for (const std::string &a : ordre) EXPECT_FALSE(AvantParNumero(a, a)) << a;
}

// Writes bytes as a level file and reads every level with the game's reader.
std::vector<std::string> LuParLeJeu(const std::string &octets, int n) {
  fs::current_path(DossierTemporaire());
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the reader opens it.
  std::ofstream("OUTIL.DEC", std::ios::binary | std::ios::trunc) << octets;
  std::vector<std::string> niveaux;
  SKBFICDECORS *dec = KbLitInitDec("OUTIL.DEC");
  if (!dec) return niveaux;
  for (int k = 0; k < n; k++) {
    // Cells start as NUL, so one the reader leaves unwritten differs from an empty cell, which is
    // '.'.
    std::string g(456, '\0');
    EXPECT_EQ(KbLitDec(dec, g.data(), k), 0);
    niveaux.push_back(g);
  }
  KbFreeDec(dec);
  return niveaux;
}

TEST(OutilNiveaux, TheGameReadsWhatTheToolWrites) {
  // A record is made of pairs of count and character. Twenty rows of 3 make 380 equal cells, which
  // take at least three runs of up to 127; the alternating rows make 380 runs of one cell, 760
  // bytes before the empty tail.
  std::vector<std::string> textes = {
      "1",
      std::string(19, 'X') + "\n" + std::string(19, '7'),
      Lignes(20, std::string(19, '3')),   // runs longer than 127 cells
      Lignes(20, "1.2.3.4.5.6.7.V.P.S"),  // the longest records
      "...................\n.........B",
  };
  std::vector<std::string> cellules;
  for (const std::string &t : textes) {
    std::vector<std::string> m;
    cellules.push_back(NiveauDepuisTexte("t.txt", 1, t, m));
    ASSERT_TRUE(m.empty()) << m[0];
  }
  std::string octets = FichierDepuisNiveaux(cellules);
  EXPECT_EQ(LuParLeJeu(octets, static_cast<int>(cellules.size())), cellules);
  // The test world writes the same records.
  EXPECT_EQ(octets.substr(30), OctetsFichierNiveaux(textes).substr(30));
}

TEST(OutilNiveaux, ReadsBrokenFilesAsTheGameDoes) {
  // Lowest byte first: -4 becomes fc ff ff ff. The cast to unsigned keeps the shift on the plain
  // bit pattern.
  auto le32 = [](int32_t v) {
    std::string s;
    for (int i = 0; i < 4; i++) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
    return s;
  };
  std::string entete(36, '\0');
  // The level count starts at byte 30 and the records follow the 36-byte header; 3 matches the
  // number of levels read back below.
  entete[30] = 3;
  // 2100 pairs make the 4200 bytes announced by the record's length. Two counts in three are 0, so
  // the pairs give 700 cells, more than a grid holds. The braces build a string of exactly two
  // bytes; parentheses would repeat the character instead.
  std::string long_runs;
  for (int i = 0; i < 2100; i++)
    long_runs += std::string{static_cast<char>(i % 3 ? 0 : 1), static_cast<char>('1' + i % 5)};
  // The runs beyond the grid are four of 127 cells, 508 in all against 456. In the odd length of
  // 3, the last byte is a count without its character.
  struct Cas {
    const char *quoi;
    std::string octets;
  } cas[] = {
      {"negative length", entete + le32(-4) + le32(2) + "\x03\x35" + le32(0)},
      {"odd length", entete + le32(3) + "\x02X\x05" + le32(2) + "\x7f\x31" + le32(1) + "\x04"},
      {"record longer than the buffer", entete + le32(4200) + long_runs + le32(2) + "\x01\x32" + le32(0)},
      {"records missing", entete + le32(2) + "\x05V"},
      {"file ends inside a record", entete + le32(100) + "\x05P\x06S"},
      {"runs beyond the grid", entete + le32(8) + "\x7f\x31\x7f\x32\x7f\x33\x7f\x34" + le32(0) + le32(0)},
  };
  for (const Cas &c : cas) {
    std::vector<std::string> messages;
    std::vector<std::string> outil = NiveauxDepuisFichier("f.DEC", c.octets, messages);
    EXPECT_FALSE(messages.empty()) << c.quoi;
    std::vector<std::string> jeu = LuParLeJeu(c.octets, 3);
    // The tool stops at the first record the file lacks; the game shows such
    // levels empty.
    ASSERT_LE(outil.size(), jeu.size()) << c.quoi;
    for (size_t k = 0; k < outil.size(); k++) EXPECT_EQ(outil[k], jeu[k]) << c.quoi << ", level " << k + 1;
    for (size_t k = outil.size(); k < jeu.size(); k++) EXPECT_EQ(jeu[k], std::string(456, '.')) << c.quoi;
  }
}

TEST(OutilNiveaux, AnyBytesAreReadWithoutHarm) {
  std::string bon = FichierDepuisNiveaux({std::string(456, '1'), std::string(456, '.')});
  std::mt19937 hasard(12345);
  std::vector<std::string> entrees;
  for (size_t n = 0; n <= bon.size(); n += 7) entrees.push_back(bon.substr(0, n));
  for (int i = 0; i < 200; i++) {
    std::string s = bon;
    // Overwrites up to six bytes, as positions may repeat, and keeps the length; the shortened
    // copies above cover files that end early.
    for (int j = 0; j < 6; j++) s[hasard() % s.size()] = static_cast<char>(hasard());
    entrees.push_back(s);
  }
  for (const std::string &e : entrees) {
    std::vector<std::string> messages;
    std::vector<std::string> niveaux = NiveauxDepuisFichier("f.DEC", e, messages);
    // Without a whole header no level comes out and a message must say so; the cuts at 0, 7, 14,
    // 21, 28 and 35 bytes fall here.
    if (e.size() < 36) {
      EXPECT_TRUE(niveaux.empty());
      EXPECT_FALSE(messages.empty());
    }
    for (const std::string &n : niveaux) {
      ASSERT_EQ(n.size(), 456u);
      // What dump writes reads back as the same cells, but for bytes that
      // are no printable character.
      std::vector<std::string> m;
      std::string relu = NiveauDepuisTexte("d.txt", 1, TexteDepuisNiveau(n), m);
      // Conversion alone raises no message for a printable character that stands for no cell type;
      // VerifieNiveau judges those.
      EXPECT_TRUE(m.empty());
      for (size_t i = 0; i < 456; i++) {
        unsigned char u = static_cast<unsigned char>(n[i]);
        EXPECT_EQ(relu[i], u >= 0x20 && u < 0x7f ? n[i] : '?');
      }
    }
  }
}

TEST(OutilNiveaux, TheShippedFileHoldsTheShippedLevels) {
  std::vector<fs::path> sources;
  for (const auto &e : fs::directory_iterator(TUILERONDO_LEVELS_DIR)) sources.push_back(e.path());
  // Paths sort as text, so this equals the order of the numbers only while they have the same
  // width: "10.txt" would come before "2.txt".
  std::sort(sources.begin(), sources.end());
  ASSERT_FALSE(sources.empty());
  std::vector<std::string> attendus;
  for (const fs::path &p : sources) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> m;
    attendus.push_back(
        NiveauDepuisTexte(p.string(), 1, std::string(std::istreambuf_iterator<char>(in), {}), m));
  }
  std::ifstream in(TUILERONDO_LEVEL_FILE, std::ios::binary);
  ASSERT_TRUE(in) << TUILERONDO_LEVEL_FILE;
  std::string octets(std::istreambuf_iterator<char>(in), {});
  // Every level once, in order, then the first again.
  std::vector<std::string> lus = LuParLeJeu(octets, static_cast<int>(attendus.size()) + 1);
  // The list is empty when the reader refuses the file; stopping here protects the indexing and
  // back() below.
  ASSERT_EQ(lus.size(), attendus.size() + 1);
  for (size_t k = 0; k < attendus.size(); k++) EXPECT_EQ(lus[k], attendus[k]) << sources[k];
  // Asking for the level after the last wraps to the first, which also shows that the file holds
  // no level beyond the sources.
  EXPECT_EQ(lus.back(), attendus.front());
}

}  // namespace
