// Stored settings in a temporary XDG_CONFIG_HOME: defaults, round trips, the
// caller's buffer size, value names, and files that cannot be used.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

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
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(FichierReglages()).parent_path() /
                                      "AUTRE.ini"));
  std::filesystem::remove(std::filesystem::path(FichierReglages()).parent_path() / "AUTRE.ini");
}

TEST_F(Reglages, AValueThatIsNotTextReadsAsMissing) {
  EcritFichier(FichierReglages(), "[General]\nSPEED=0, 2\nBSTSCR0=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n");
  EXPECT_EQ(Lit("SPEED", "1").resultat, 2);  // a list, not one text
  EXPECT_EQ(Lit("SPEED", "1").texte, "1");
  EXPECT_EQ(Lit("BSTSCR0", "0").resultat, 2);  // a number in Qt's own form
}

TEST_F(Reglages, AValueInQtsTypedFormIsNeverParsedAndTheNextWriteKeepsTheFileAside) {
  // A string whose stored length asks for 2 GiB: parsing it would allocate that.
  const std::string hostile =
      "[General]\nBSTSCR0=500\nBSTSCR1=\"@Variant(\\0\\0\\0\\n\\x7f\\xff\\xff\\xf0)\"\n";
  EcritFichier(FichierReglages(), hostile);
  Lu lu = Lit("BSTSCR0", "0");
  EXPECT_EQ(lu.resultat, 2);
  EXPECT_EQ(lu.texte, "0");
  EXPECT_EQ(LitFichier(FichierReglages()), hostile) << "a read changed the file";
  GowVarEcrit(kAppli, "BSTSCR0", "777");
  GowVarEcrit(kAppli, "SPEED", "2");
  EXPECT_EQ(Lit("BSTSCR0", "0").texte, "777");
  EXPECT_EQ(Lit("SPEED", "1").texte, "2");
  EXPECT_EQ(LitFichier(FichierReglages() + ".corrompu"), hostile) << "the old file is kept whole";
  std::filesystem::remove(FichierReglages() + ".corrompu");
}

TEST_F(Reglages, ADefaultLongerThanTheBufferIsCutToFit) {
  Lu lu = Lit("ABSENT", "123456789", 4);
  EXPECT_EQ(lu.resultat, 2);
  EXPECT_EQ(lu.texte, "123");
}

TEST_F(Reglages, ACorruptFileReadsAsMissingAndTheNextWriteLeavesItReadable) {
  const std::string corrompu = std::string("\xff\xd8\x00\x01[[[\n", 9) + "SPEED=2\n\x00\xfe garbage\n";
  EcritFichier(FichierReglages(), corrompu);
  Lu lu = Lit("SPEED", "1");
  EXPECT_EQ(lu.resultat, 2);
  EXPECT_EQ(lu.texte, "1");
  EXPECT_EQ(LitFichier(FichierReglages()), corrompu) << "a read changed the file";

  GowVarEcrit(kAppli, "BSTSCR0", "777");
  lu = Lit("BSTSCR0", "0");
  EXPECT_EQ(lu.resultat, 0);
  EXPECT_EQ(lu.texte, "777");
  GowVarEcrit(kAppli, "SPEED", "0");
  EXPECT_EQ(Lit("SPEED", "1").texte, "0");
  EXPECT_EQ(Lit("BSTSCR0", "0").texte, "777");  // the first write was not lost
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

}  // namespace
