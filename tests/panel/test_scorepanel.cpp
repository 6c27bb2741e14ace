// The dot font and the status panel as drawn: read back from the surfaces'
// pixels, characters decoded dot by dot through the font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/sprdata.h"
#include "layer/gow.h"
#include "score/scoreaff.h"
#include "support/monde.h"
#include "support/points.h"

namespace {

constexpr int LARGEUR = 580;
constexpr int HAUTEUR = 384;

class Panneau : public ::testing::Test {
 protected:
  void SetUp() override {
    MondeDebut({"1111111111111111111\n"});
    std::memset(&ScoreAffSeg, 0, sizeof ScoreAffSeg);
    const SSPRMOTSEG &m = SprMotSeg;
    allume = ImageSprite(m.idsprite, 107, 6, 6);
    fond = ImageSprite(m.idsprite, 108, 6, 6);
    ASSERT_EQ(allume.tx, 6);
    ASSERT_NE(allume.px, fond.px) << "the lit dot and the background must differ";
  }
  void TearDown() override {
    std::memset(&ScoreAffSeg, 0, sizeof ScoreAffSeg);
    MondeFin();
    SprDonneesInit();
  }

  // Fills surface s with the brick picture, as a play field full of bricks.
  static void Briques(short s) {
    for (int y = 0; y < HAUTEUR; y += 16)
      for (int x = 0; x < LARGEUR; x += 20) GowAfficheSprite(s, SprMotSeg.idsprite, 73, x, y, 1);
  }

  // A level start and its repaint, with the panel's texts not yet written.
  static void DebutDeNiveau() {
    const SSPRMOTSEG &m = SprMotSeg;
    Briques(m.idmemoire);
    ASSERT_EQ(ScoreAfficheInit("%05d", 380, 0, 200, 384, 107, 107, 108), 0);
    ScoreDessinMemoireInit();
    GowTransfertBit(m.idmemoire, m.iddessin, 0, 0, LARGEUR, HAUTEUR, 0, 0, 1);
  }

  static Image Ecran() { return ImageSurface(SprMotSeg.iddessin); }

  // Pixels of image a and b that differ inside the rectangle whose top-left
  // pixel is (x, ligne).
  static int Differences(const Image &a, const Image &b, int x, int ligne, int tx, int ty) {
    int n = 0;
    for (int l = ligne; l < ligne + ty; l++)
      for (int c = x; c < x + tx; c++)
        if (a.At(c, l) != b.At(c, l)) n++;
    return n;
  }

  Image allume;
  Image fond;
};

}  // namespace

TEST_F(Panneau, NothingIsDrawnBeforeTheFirstLayout) {
  const SSPRMOTSEG &m = SprMotSeg;
  Briques(m.idmemoire);
  // The window shows something else than the off-screen image, so a dot
  // restored from it would show.
  for (int x = 0; x < LARGEUR; x += 8)
    for (int y = 0; y < HAUTEUR; y += 8) GowAfficheSprite(m.iddessin, m.idsprite, 78, x, y, 1);
  Image ecran = Ecran();
  Image memoire = ImageSurface(m.idmemoire);

  ScorePrint("SCORE", 410, 54);
  ScorePrint("TRY AGAIN", 95, 192);
  EXPECT_EQ(CarDessine('8', 100, 100), 0);
  ScoreAfficheTableau();
  ScoreAfficheStatus();
  ScoreDessinMemoireInit();
  ScoreDessinInit(m.iddessin);

  EXPECT_EQ(Ecran().px, ecran.px);
  EXPECT_EQ(ImageSurface(m.idmemoire).px, memoire.px);
}

TEST_F(Panneau, ALayoutWithoutItsBackgroundPicturePaintsNothingAndReturns) {
  const SSPRMOTSEG &m = SprMotSeg;
  Briques(m.idmemoire);
  Image memoire = ImageSurface(m.idmemoire);
  // The background picture is missing, so its step stays 0.
  ASSERT_EQ(ScoreAfficheInit("%05d", 380, 0, 200, 384, 107, 107, 110), 4);
  ScoreDessinMemoireInit();
  EXPECT_EQ(ImageSurface(m.idmemoire).px, memoire.px);
}

TEST_F(Panneau, ScoreStandsAtItsDotColumnsAndTouchesNothingAround) {
  DebutDeNiveau();
  Image avant = Ecran();
  ScorePrint("SCORE", 410, 54);
  Image apres = Ecran();

  EXPECT_EQ(LitTexte(apres, allume, 410, 54, 5), "SCORE");
  // The top row of both S and E is lit across; the rows run 24 to 53.
  for (int x : {416, 422, 428, 512, 518, 524}) {
    EXPECT_TRUE(PointAllume(apres, allume, x, 24)) << x;
    EXPECT_TRUE(PointAllume(apres, allume, x, 48)) << x;
  }
  // E's middle and right column of its second row are unlit.
  EXPECT_FALSE(PointAllume(apres, allume, 518, 30));
  EXPECT_FALSE(PointAllume(apres, allume, 524, 30));
  // Outside the dots: the strip before each character, the rows above and
  // below, and everything past the last character stay as they were.
  for (int i = 0; i < 5; i++) EXPECT_EQ(Differences(avant, apres, 410 + 24 * i, 24, 6, 30), 0) << i;
  EXPECT_EQ(Differences(avant, apres, 0, 0, LARGEUR, 24), 0);
  EXPECT_EQ(Differences(avant, apres, 0, 54, LARGEUR, HAUTEUR - 54), 0);
  EXPECT_EQ(Differences(avant, apres, 0, 24, 416, 30), 0);
  EXPECT_EQ(Differences(avant, apres, 530, 24, LARGEUR - 530, 30), 0);
}

TEST_F(Panneau, ACharacterDrawnOverAnotherLeavesOnlyTheNewOne) {
  struct Cas {
    const char *ancien;
    const char *nouveau;
  };
  const Cas cas[] = {
      {"8", "1"}, {"0", "7"}, {"4", "2"}, {"88888", "01234"}, {"!", "M"},
  };
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.nouveau);
    DebutDeNiveau();
    ScorePrint(c.nouveau, 410, 108);
    Image seul = Ecran();
    DebutDeNiveau();
    ScorePrint(c.ancien, 410, 108);
    ScorePrint(c.nouveau, 410, 108);
    Image dessus = Ecran();
    EXPECT_EQ(LitTexte(dessus, allume, 410, 108, static_cast<int>(std::strlen(c.nouveau)), "0123456789!M"),
              c.nouveau);
    EXPECT_EQ(dessus.px, seul.px);
  }
}

TEST_F(Panneau, TheBlankOfTryAgainKeepsWhatIsBehindIt) {
  DebutDeNiveau();
  const SSPRMOTSEG &m = SprMotSeg;
  // A ball on the window alone, where the blank falls: a restored dot
  // would put the off-screen bricks in its place.
  const int blanc = 95 + 3 * 24;
  for (int x = blanc; x < blanc + 24; x += 8)
    for (int y = HAUTEUR - 192; y < HAUTEUR - 162; y += 8)
      GowAfficheSprite(m.iddessin, m.idsprite, 78, x, y, 1);
  Image avant = Ecran();
  ScorePrint("TRY AGAIN", 95, 192);
  Image apres = Ecran();

  EXPECT_EQ(LitTexte(apres, allume, 95, 192, 3), "TRY");
  EXPECT_EQ(LitTexte(apres, allume, 95 + 4 * 24, 192, 5), "AGAIN");
  EXPECT_EQ(Differences(avant, apres, blanc, 162, 24, 30), 0);
  // The unlit dots of the letters show the bricks of the off-screen image.
  Image memoire = ImageSurface(m.idmemoire);
  EXPECT_EQ(Differences(memoire, apres, 95 + 6, 162 + 6, 6, 24), 0);  // T, left of its stem
}

TEST_F(Panneau, BackgroundHasItsBorderAndBackgroundCellsWhereTheyBelong) {
  const SSPRMOTSEG &m = SprMotSeg;
  Briques(m.idmemoire);
  ASSERT_EQ(ScoreAfficheInit("%05d", 380, 0, 200, 384, 107, 107, 108), 0);
  Image avant = ImageSurface(m.idmemoire);
  ScoreDessinMemoireInit();
  Image p = ImageSurface(m.idmemoire);

  // The play field beside the panel is left alone.
  EXPECT_EQ(Differences(avant, p, 0, 0, 380, HAUTEUR), 0);
  // The top and bottom rows are border cells all across, the last one cut
  // by the surface's edge.
  for (int ligne : {0, HAUTEUR - 6}) {
    for (int x = 380; x + 6 <= LARGEUR; x += 6) EXPECT_TRUE(PointAllume(p, allume, x, ligne)) << x;
    for (int l = 0; l < 6; l++)
      for (int c = 0; c < 2; c++) EXPECT_EQ(p.At(578 + c, ligne + l), allume.At(c, l));
  }
  // Every middle row: the left border at 380, the right border at 568,
  // background cells between and in the strip from 574 (cut at 580).
  for (int ligne = 6; ligne < HAUTEUR - 6; ligne += 6) {
    SCOPED_TRACE(ligne);
    EXPECT_TRUE(PointAllume(p, allume, 380, ligne));
    EXPECT_TRUE(PointAllume(p, allume, 568, ligne));
    for (int x = 386; x + 6 <= 568; x += 6) EXPECT_TRUE(PointAllume(p, fond, x, ligne)) << x;
    for (int l = 0; l < 6; l++) {
      for (int c = 574; c < 578; c++) EXPECT_EQ(p.At(c, ligne + l), fond.At(c - 572, l));
      for (int c = 578; c < 580; c++) EXPECT_EQ(p.At(c, ligne + l), fond.At(c - 578, l));
    }
  }
}

TEST_F(Panneau, ValuesStandAtTheirPlacesAndComeBackAfterARepaint) {
  struct Cas {
    int32_t score, nbvie, itableau;
    const char *vscore, *vvie, *vniveau;
  };
  const Cas cas[] = {
      {0, 3, 0, "00000", "003", "001"},
      {1234, 3, 0, "01234", "003", "001"},
      {100000, 3, 0, "100000", "003", "001"},
      {987654, 12, 99, "987654", "012", "100"},
  };
  const SSPRMOTSEG &m = SprMotSeg;
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.vscore);
    DebutDeNiveau();
    SprMotSeg.score = c.score;
    SprMotSeg.nbvie = c.nbvie;
    SprMotSeg.itableau = c.itableau;
    // Twice: the repaint copies an image without text, then writes it all.
    for (int fois = 0; fois < 2; fois++) {
      GowTransfertBit(m.idmemoire, m.iddessin, 0, 0, LARGEUR, HAUTEUR, 0, 0, 1);
      ScoreAfficheTableau();
      Image e = Ecran();
      EXPECT_EQ(LitTexte(e, allume, 410, 54, 5), "SCORE");
      EXPECT_EQ(LitTexte(e, allume, 410, 162, 4), "LIFE");
      EXPECT_EQ(LitTexte(e, allume, 410, 270, 5), "LEVEL");
      // Each value ends where the panel's background begins again.
      EXPECT_EQ(LitTexte(e, allume, 430, 216, 4, "0123456789"), std::string(c.vvie) + " ");
      EXPECT_EQ(LitTexte(e, allume, 430, 324, 4, "0123456789"), std::string(c.vniveau) + " ");
      ValeursPanneau v = LitValeursPanneau(e, allume);
      EXPECT_EQ(v.score, c.vscore);
      EXPECT_EQ(v.vies, c.vvie);
      EXPECT_EQ(v.niveau, c.vniveau);
    }
  }
}

TEST_F(Panneau, ValuesRedrawnAfterAChangeShowTheNewOnesOnly) {
  DebutDeNiveau();
  SprMotSeg.score = 1234;
  SprMotSeg.nbvie = 3;
  ScoreAfficheTableau();
  SprMotSeg.score = 1290;
  SprMotSeg.nbvie = 4;
  ScoreAfficheStatus();
  Image une = Ecran();
  ScoreAfficheStatus();
  EXPECT_EQ(Ecran().px, une.px);
  EXPECT_EQ(LitChiffres(une, allume, 410, 108, 7), "01290");
  EXPECT_EQ(LitTexte(une, allume, 430, 216, 3, "0123456789"), "004");
  EXPECT_EQ(LitTexte(une, allume, 410, 54, 5), "SCORE");
}
