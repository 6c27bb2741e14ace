// Stored settings in a temporary XDG_CONFIG_HOME: defaults, round trips, the
// caller's buffer size, value names, and files that cannot be used.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "layer/gowvar.h"
#include "reglages.h"

namespace {

const char *const kAppli = "TUILROND";

struct Lu {
  int32_t resultat;
  std::string texte;
};

Lu Lit(const char *nom, const char *defaut, int32_t taille = 8) {
  char buf[64];
  std::memset(buf, '#', sizeof buf);
  int32_t r = GowVarLit(kAppli, nom, defaut, buf, taille);
  return {r, std::string(buf)};
}

class Reglages : public ::testing::Test {
 protected:
  void SetUp() override { EffaceReglages(); }
  void TearDown() override { EffaceReglages(); }
};

TEST_F(Reglages, FirstRunGivesTheDefaultAndLeavesTheFileBehind) {
  GowVarEcrit(kAppli, "SPEED", "2");  // read nowhere but from the file:
  EffaceReglages();                   // once it has gone, so has the value
  ASSERT_FALSE(std::filesystem::exists(FichierReglages()));
  Lu lu = Lit("SPEED", "1");
  EXPECT_EQ(lu.resultat, 2);
  EXPECT_EQ(lu.texte, "1");
  EXPECT_TRUE(std::filesystem::is_regular_file(FichierReglages()));
  EXPECT_EQ(std::filesystem::file_size(FichierReglages()), 0u);  // the key, without values
  EXPECT_EQ(Lit("BSTSCR0", "0").resultat, 2);
}

// What was written, read back into a buffer of the given size.
struct CasLecture {
  const char *ecrit;
  int32_t taille;
  int32_t resultat;
  const char *lu;
};

TEST_F(Reglages, ReadsBackWhatFitsTheBufferElseTheDefault) {
  const CasLecture cas[] = {
      {"1234", 8, 0, "1234"},             // four characters
      {"1234567", 8, 0, "1234567"},       // seven fit with the terminator
      {"12345678", 8, 2, "dft"},          // eight do not: the default, not a cut text
      {"123456789012", 8, 2, "dft"},      // longer still
      {"", 8, 0, ""},                     // the empty text is a value
      {"a b,c=d;e", 16, 0, "a b,c=d;e"},  // separators of the file survive
      {"déjà", 8, 0, "déjà"},             // six bytes of UTF-8
      {"1234", 5, 0, "1234"},             // exactly the room
      {"1234", 4, 2, "dft"},              // no room for the terminator
  };
  for (const CasLecture &c : cas) {
    SCOPED_TRACE(std::string("stored \"") + c.ecrit + "\", buffer " + std::to_string(c.taille));
    EXPECT_EQ(GowVarEcrit(kAppli, "VALEUR", c.ecrit), 0);
    Lu lu = Lit("VALEUR", "dft", c.taille);
    EXPECT_EQ(lu.resultat, c.resultat);
    EXPECT_EQ(lu.texte, c.lu);
  }
}

TEST_F(Reglages, WritingTwiceKeepsTheSecondText) {
  GowVarEcrit(kAppli, "BSTSCR0", "500");
  GowVarEcrit(kAppli, "BSTSCR0", "42");
  Lu lu = Lit("BSTSCR0", "0");
  EXPECT_EQ(lu.resultat, 0);
  EXPECT_EQ(lu.texte, "42");
}

TEST_F(Reglages, ValueNamesKeepTheirCase) {
  GowVarEcrit(kAppli, "SPEED", "2");
  GowVarEcrit(kAppli, "Speed", "0");
  EXPECT_EQ(Lit("SPEED", "1").texte, "2");
  EXPECT_EQ(Lit("Speed", "1").texte, "0");
  EXPECT_EQ(Lit("speed", "1").resultat, 2);
  std::string fichier = LitFichier(FichierReglages());
  EXPECT_NE(fichier.find("\nSPEED=2"), std::string::npos) << fichier;
  EXPECT_NE(fichier.find("\nSpeed=0"), std::string::npos) << fichier;
}

TEST_F(Reglages, ApplicationsAreKeptApart) {
  GowVarEcrit(kAppli, "SPEED", "2");
  char buf[8];
  EXPECT_EQ(GowVarLit("AUTRE", "SPEED", "1", buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "1");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(FichierReglages()).parent_path() / "AUTRE.ini"));
  std::filesystem::remove(std::filesystem::path(FichierReglages()).parent_path() / "AUTRE.ini");
}

TEST_F(Reglages, AValueThatIsNotTextReadsAsMissing) {
  EcritFichier(FichierReglages(), "[General]\nSPEED=0, 2\nBSTSCR0=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n");
  EXPECT_EQ(Lit("SPEED", "1").resultat, 2);  // a list, not one text
  EXPECT_EQ(Lit("SPEED", "1").texte, "1");
  EXPECT_EQ(Lit("BSTSCR0", "0").resultat, 2);  // a number in Qt's own form
}

TEST_F(Reglages, AValueInQtsTypedFormIsNeverRebuiltAndIsKeptAsItStands) {
  // A string whose stored length asks for 2 GiB: rebuilding it would allocate that.
  const std::string typee = "\"@Variant(\\0\\0\\0\\n\\x7f\\xff\\xff\\xf0)\"";
  EcritFichier(FichierReglages(), "[General]\nBSTSCR0=500\nBSTSCR1=" + typee + "\n");
  EXPECT_EQ(Lit("BSTSCR1", "0").resultat, 2);
  EXPECT_EQ(Lit("BSTSCR0", "0").texte, "500");
  GowVarEcrit(kAppli, "SPEED", "2");
  EXPECT_EQ(Lit("BSTSCR0", "0").texte, "500");
  EXPECT_EQ(Lit("SPEED", "1").texte, "2");
  EXPECT_NE(LitFichier(FichierReglages()).find("\nBSTSCR1=" + typee + "\n"), std::string::npos)
      << LitFichier(FichierReglages());
}

// Values edited by hand, each beside BSTSCR0=500: what the value reads as,
// and that writing other values neither changes it nor loses BSTSCR0.
struct CasFichier {
  const char *ligne;
  int32_t resultat;
  const char *lu;
};

TEST_F(Reglages, HandEditedValuesReadAsTheirTextAndSurviveLaterWrites) {
  const CasFichier cas[] = {
      {"V=@Va\\Triant(\\0\\0S\\0", 2, "dft"},  // an unknown escape: not a text
      {"V=@Variant(\\0\\0S\\0", 2, "dft"},     // Qt's typed form, even unfinished
      {"V=\\x40Variant(x)", 2, "dft"},         // the same with its '@' escaped
      {"V=@@Variant(x)", 0, "@Variant(x)"},    // Qt's spelling of a text starting with '@'
      {"V=\"a, b\"", 0, "a, b"},               // quoted
      {"V=a, b", 2, "dft"},                    // a list
      {"V=\"a\" b", 2, "dft"},                 // text after the closing quote
      {"V = \"  7 \" ", 0, "  7 "},            // blanks inside the quotes count
      {"V=tab\\there\\\\", 0, "tab\there\\"},  // escapes
      {"V=\\x0", 2, "dft"},                    // a hexadecimal escape cut short
  };
  for (const CasFichier &c : cas) {
    SCOPED_TRACE(c.ligne);
    EcritFichier(FichierReglages(), std::string("[General]\nBSTSCR0=500\n") + c.ligne + "\n");
    Lu avant = Lit("V", "dft", 16);
    EXPECT_EQ(avant.resultat, c.resultat);
    EXPECT_EQ(avant.texte, c.lu);
    GowVarEcrit(kAppli, "SPEED", "2");
    GowVarEcrit(kAppli, "BSTSCR1", "300");
    Lu apres = Lit("V", "dft", 16);
    EXPECT_EQ(apres.resultat, avant.resultat);
    EXPECT_EQ(apres.texte, avant.texte);
    EXPECT_EQ(Lit("BSTSCR0", "0").texte, "500");
    EXPECT_EQ(Lit("SPEED", "1").texte, "2");
    EXPECT_EQ(Lit("BSTSCR1", "0").texte, "300");
  }
}

TEST_F(Reglages, TextsOfAnyCharactersReadBackAsWritten) {
  const char *const textes[] = {
      "@",   "@@x", " lead", "trail ", "a,b", "\"q\"", "back\\slash", "line\nbreak\r", "\x01\x1f\x7f",
      "[x]", ";x",  "=",     "#"};
  for (const char *t : textes) {
    SCOPED_TRACE(t);
    GowVarEcrit(kAppli, "V", t);
    GowVarEcrit(kAppli, "SPEED", "0");
    EXPECT_EQ(Lit("V", "dft", 32).texte, t);
    EXPECT_EQ(Lit("SPEED", "1").texte, "0");
  }
}

TEST_F(Reglages, OtherSectionsAndCommentsOfTheFileAreKept) {
  EcritFichier(FichierReglages(), "; mine\n[Autre]\nBSTSCR0=9\n[General]\nBSTSCR0=500\n");
  EXPECT_EQ(Lit("BSTSCR0", "0").texte, "500");
  GowVarEcrit(kAppli, "SPEED", "2");
  EXPECT_EQ(Lit("BSTSCR0", "0").texte, "500");
  const std::string fichier = LitFichier(FichierReglages());
  EXPECT_NE(fichier.find("[Autre]\nBSTSCR0=9\n"), std::string::npos) << fichier;
  EXPECT_EQ(fichier.rfind("[General]\n", 0), 0u) << fichier;
}

// A damaged file: what BSTSCR0 reads as before any write (nullptr for the
// default), the file kept whole beside the new one at the first write, and
// what could be read kept in the new one.
using namespace std::string_literals;

struct CasAbime {
  std::string contenu;
  const char *bstscr0;
};

TEST_F(Reglages, ADamagedFileGivesWhatCanBeReadAndIsKeptAsideWhole) {
  const CasAbime cas[] = {
      {"\xff\xd8\x00\x01[[[\nBSTSCR0=500\n\x00\xfe garbage\n"s, "500"},
      {"[General]\nBSTSCR0=500\nV=a\0b\n"s, "500"},
      {"BSTSCR0=5\xff\n", nullptr},  // not UTF-8: the line is not read
      {"[General]\nBSTSCR0=500\n; " + std::string(70000, 'x') + "\n", nullptr},  // far too large
  };
  for (const CasAbime &c : cas) {
    SCOPED_TRACE(c.contenu.substr(0, 30));
    EcritFichier(FichierReglages(), c.contenu);
    Lu lu = Lit("BSTSCR0", "dft");
    EXPECT_EQ(lu.resultat, c.bstscr0 ? 0 : 2);
    EXPECT_EQ(lu.texte, c.bstscr0 ? c.bstscr0 : "dft");
    EXPECT_EQ(LitFichier(FichierReglages()), c.contenu) << "a read changed the file";
    GowVarEcrit(kAppli, "SPEED", "2");
    EXPECT_EQ(LitFichier(FichierReglages() + ".corrompu"), c.contenu) << "the old file is kept whole";
    GowVarEcrit(kAppli, "BSTSCR1", "777");
    EXPECT_EQ(Lit("BSTSCR0", "dft").texte, c.bstscr0 ? c.bstscr0 : "dft");
    EXPECT_EQ(Lit("SPEED", "1").texte, "2");
    EXPECT_EQ(Lit("BSTSCR1", "0").texte, "777");
    EXPECT_EQ(LitFichier(FichierReglages() + ".corrompu"), c.contenu) << "kept aside once only";
    std::filesystem::remove(FichierReglages() + ".corrompu");
  }
}

TEST_F(Reglages, ADefaultLongerThanTheBufferIsCutToFit) {
  Lu lu = Lit("ABSENT", "123456789", 4);
  EXPECT_EQ(lu.resultat, 2);
  EXPECT_EQ(lu.texte, "123");
}

TEST_F(Reglages, AFileThatCannotBeReadGivesDefaultsAndIsLeftAlone) {
  GowVarEcrit(kAppli, "SPEED", "1");  // the file was there, then
  EffaceReglages();
  // a folder where the file should be cannot be read or replaced by a file.
  std::filesystem::create_directories(FichierReglages());
  EcritFichier(FichierReglages() + "/dedans", "x");
  Lu lu = Lit("SPEED", "1");
  EXPECT_EQ(lu.resultat, 2);
  EXPECT_EQ(lu.texte, "1");
  EXPECT_EQ(GowVarEcrit(kAppli, "SPEED", "2"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(FichierReglages()));
  EXPECT_EQ(LitFichier(FichierReglages() + "/dedans"), "x");
  EXPECT_EQ(Lit("SPEED", "1").resultat, 2);
  // The write that could not be made is not made later either.
  EffaceReglages();
  EXPECT_EQ(Lit("SPEED", "1").resultat, 2);
  EXPECT_EQ(std::filesystem::file_size(FichierReglages()), 0u);
}

// A FIFO or a device where the file should be: a read gives the defaults
// at once instead of waiting for a writer, and a write leaves it alone.
TEST_F(Reglages, AFifoInPlaceOfTheFileGivesDefaultsAtOnceAndIsLeftAlone) {
  std::filesystem::create_directories(std::filesystem::path(FichierReglages()).parent_path());
  ASSERT_EQ(mkfifo(FichierReglages().c_str(), 0600), 0);
  Lu lu = Lit("SPEED", "1");
  EXPECT_EQ(lu.resultat, 2);
  EXPECT_EQ(lu.texte, "1");
  char t[8];
  SGOWVAR v = {"SPEED", "1", t, sizeof t};
  EXPECT_EQ(GowVarEcritLot(kAppli, &v, 1, nullptr), 1);
  EXPECT_EQ(GowVarEcrit(kAppli, "SPEED", "2"), 0);
  EXPECT_TRUE(std::filesystem::is_fifo(FichierReglages()));
}

// The batch: all its values in one new file, the file's other values and
// sections kept, and the layer's own registered values with them.
TEST_F(Reglages, ABatchWritesAllItsValuesInOneNewFileWithTheLayersOwn) {
  EcritFichier(FichierReglages(), "[General]\nAUTRE=garde\nBSTSCR0=1\n[Ailleurs]\nX=y\n");
  struct stat avant;
  ASSERT_EQ(stat(FichierReglages().c_str(), &avant), 0);
  GowVar_AjouteAuLot("ZOOM", "3");
  GowVar_AjouteAuLot("SOUND", "1");
  GowVar_AjouteAuLot("SOUND", "0");  // the later text replaces the earlier
  char a[8] = "500", b[8] = "7", c[8] = "2";
  SGOWVAR lot[] = {{"BSTSCR0", "0", a, 8}, {"BSTLVL0", "0", b, 8}, {"SPEED", "1", c, 8}};
  EXPECT_EQ(GowVarEcritLot(kAppli, lot, 3, nullptr), 0);
  GowVar_AjouteAuLot("ZOOM", nullptr);
  GowVar_AjouteAuLot("SOUND", nullptr);
  struct stat apres;
  ASSERT_EQ(stat(FichierReglages().c_str(), &apres), 0);
  EXPECT_NE(apres.st_ino, avant.st_ino) << "the file is replaced, not rewritten in place";
  EXPECT_EQ(LitFichier(FichierReglages()),
            "[General]\nAUTRE=garde\nBSTLVL0=7\nBSTSCR0=500\nSOUND=0\nSPEED=2\nZOOM=3\n\n[Ailleurs]\nX=y\n");
  // Read back together; taken out, the layer's values go into no later write.
  char x[8], y[8], z[8];
  SGOWVAR lus[] = {{"BSTSCR0", "0", x, 8}, {"ABSENT", "dft", y, 8}, {"AUTRE", "0", z, 8}};
  EXPECT_EQ(GowVarLitLot(kAppli, lus, 3), 2);
  EXPECT_STREQ(x, "500");
  EXPECT_STREQ(y, "dft");
  EXPECT_STREQ(z, "garde");
  EffaceReglages();
  GowVarEcrit(kAppli, "SPEED", "1");
  EXPECT_EQ(LitFichier(FichierReglages()), "[General]\nSPEED=1\n");
}

// Called under the lock with the stored count: one more.
void Incremente(SGOWVAR *v, int32_t) { std::snprintf(v->texte, v->taille, "%d", std::atoi(v->texte) + 1); }

// Writers at the same moment, each reading the stored value again under the
// lock and adding one: none is lost, whatever the order they come in.
TEST_F(Reglages, WritersAtTheSameMomentEachSeeTheOthersValues) {
  const int kFils = 6, kFois = 20;
  std::vector<std::thread> fils;
  for (int f = 0; f < kFils; f++)
    fils.emplace_back([] {
      for (int i = 0; i < kFois; i++) {
        char t[16];
        SGOWVAR v = {"COMPTE", "0", t, sizeof t};
        GowVarEcritLot(kAppli, &v, 1, Incremente);
      }
    });
  for (std::thread &f : fils) f.join();
  EXPECT_EQ(Lit("COMPTE", "0").texte, std::to_string(kFils * kFois));
}

// A path under the home folder is shown from ~; only a whole folder of it
// counts, and a home folder of / or none changes nothing.
TEST(CheminMontre, AHomeFolderAtTheStartIsShownAsTilde) {
  struct Cas {
    const char *chemin, *home, *montre;
  };
  const Cas cas[] = {
      {"/home/ann/.config/Q/T.ini", "/home/ann", "~/.config/Q/T.ini"},
      {"/home/ann/.config/Q/T.ini", "/home/ann/", "~/.config/Q/T.ini"},
      {"/home/ann", "/home/ann", "~"},
      {"/home/anna/.config/Q/T.ini", "/home/ann", "/home/anna/.config/Q/T.ini"},
      {"/tmp/cfg/Q/T.ini", "/home/ann", "/tmp/cfg/Q/T.ini"},
      {"/srv/home/ann/Q/T.ini", "/home/ann", "/srv/home/ann/Q/T.ini"},
      {"/etc/Q/T.ini", "/", "/etc/Q/T.ini"},
      {"/etc/Q/T.ini", "", "/etc/Q/T.ini"},
  };
  for (const Cas &c : cas) {
    SCOPED_TRACE(std::string(c.chemin) + " under " + c.home);
    EXPECT_EQ(Gow_CheminMontre(c.chemin, c.home), c.montre);
  }
}

}  // namespace
