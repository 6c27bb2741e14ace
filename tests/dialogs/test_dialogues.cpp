// The game's four dialogs, offscreen, with the main window in slot 0: what
// they show, what closes them, and what Options leaves behind.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialogs/apropo.h"
#include "dialogs/bstenreg.h"
#include "dialogs/vitopt.h"
#include "engine/sprdata.h"
#include "fenetre.h"
#include "layer/fow.h"
#include "layer/gowvar.h"
#include "layer/wowdlg.h"
#include "modal.h"
#include "reglages.h"

namespace {

class JeuDialogues : public AvecFenetre {
 protected:
  // The settings file goes before the data is reset, so a test starts with nothing stored; one
  // that needs the stored state calls BestLit itself.
  void SetUp() override {
    AvecFenetre::SetUp();
    EffaceReglages();
    SprDonneesInit();
  }
  void TearDown() override {
    AvecFenetre::TearDown();
    EffaceReglages();
    SprDonneesInit();
  }
};

// Runs a game dialog with action inside it; whether it was still open after
// the action, and the slot it had.
struct Issue {
  // Both defaults stand if the action never found a dialog; a slot of -1 means the dialog was in
  // none.
  bool reste_ouvert = false;
  int32_t slot = -1;
};

// The call to montre blocks in the dialog's own loop, so the action has to be queued first. It
// then runs inside that loop, and montre returns once the dialog has closed, with issue filled in.
Issue Montre(const std::function<int32_t()> &montre, const std::function<void(QDialog *)> &action) {
  Issue issue;
  Garde garde;
  Pendant([&] {
    QDialog *d = DialogueOuvert();
    // A failed ASSERT here leaves only the lambda, not the test, so the caller still gets an
    // Issue.
    ASSERT_NE(d, nullptr);
    // The slot is looked up before the action, which may close the dialog and free it.
    for (int s = 0; s < WOW_NBFENETRE; s++)
      if (WOWFENETREEVNT[s].hwnd == d) issue.slot = s;
    action(d);
    Traite();
    // Comparing the pointers first matters: d may be gone once closed, so it is used only while it
    // is still the active modal widget. A dialog left open is closed here, or montre would block
    // until the guard ended it with a failure.
    issue.reste_ouvert = DialogueOuvert() == d && d->isVisible();
    if (issue.reste_ouvert) d->close();  // every game dialog closes with its close box
  });
  EXPECT_EQ(montre(), 0);
  return issue;
}

// The four dialogs as the menu shows them.
struct Jeu {
  const char *nom;
  std::function<int32_t()> montre;
};
const Jeu kJeux[] = {
    {"Best score", [] { return BestScore(0); }},
    {"Options", [] { return VitesseOption(0); }},
    {"About", [] { return APropos(0); }},
    {"How to play", [] { return AProposWithID(0, 1030); }},
};

TEST_F(JeuDialogues, EachClosesWithItsButtonAndItsCloseBoxButNotWithEscape) {
  const std::pair<const char *, std::function<void(QDialog *)>> facons[] = {
      {"button 32", [](QDialog *) { Controle<QPushButton>(32)->click(); }},
      {"close box", [](QDialog *d) { d->close(); }},
      {"Escape", [](QDialog *d) { Echappe(d); }},
      {"Return", [](QDialog *d) { Touche(d, Qt::Key_Return); }},  // the default or focused button
  };
  // Four dialogs by four ways make 16 runs, each with a new dialog.
  for (const Jeu &j : kJeux) {
    for (const auto &[facon, action] : facons) {
      SCOPED_TRACE(std::string(j.nom) + ", " + facon);
      Issue issue = Montre(j.montre, action);
      // The main window holds slot 0, so the dialog is expected in the next one.
      EXPECT_EQ(issue.slot, 1);
      // The name is made a std::string so that the text is compared and not the pointers. Escape
      // alone must leave the dialog open.
      EXPECT_EQ(issue.reste_ouvert, std::string(facon) == "Escape");
      // Montre has returned by now, so this also holds for Escape, where Montre closed the dialog
      // itself.
      EXPECT_EQ(WOWFENETREEVNT[1].id, -1);  // freed
    }
  }
}

// Texts of the controls numbered ids.
std::vector<std::string> Textes(std::initializer_list<int> ids) {
  std::vector<std::string> t;
  for (int id : ids) {
    QLabel *l = Controle<QLabel>(id);
    // A control that is absent gives a text that fails the comparison, where using the null
    // pointer would crash. This works only while a dialog is up, since Controle searches the
    // active one.
    t.push_back(l ? l->text().toStdString() : "(missing)");
  }
  return t;
}

TEST_F(JeuDialogues, BestScoreShowsTheTableInMemoryBeforeAnythingIsWritten) {
  BestLit();  // nothing stored
  std::vector<std::string> scores, niveaux;
  // The texts are copied while the dialog is up, and each run overwrites those of the run before.
  // Closing is left to Montre.
  auto lit = [&](QDialog *) {
    scores = Textes({1001, 1002, 1003});
    niveaux = Textes({1004, 1005, 1006});
  };
  Montre([] { return BestScore(0); }, lit);
  // Scores are padded with zeros to seven digits and levels to three, so 1234 at level 5 shows
  // below as 0001234 and 005.
  EXPECT_EQ(scores, (std::vector<std::string>{"0000000", "0000000", "0000000"}));
  EXPECT_EQ(niveaux, (std::vector<std::string>{"000", "000", "000"}));

  BestMaj(1234, 5);  // a game over
  Montre([] { return BestScore(0); }, lit);
  EXPECT_EQ(scores, (std::vector<std::string>{"0001234", "0000000", "0000000"}));
  EXPECT_EQ(niveaux, (std::vector<std::string>{"005", "000", "000"}));
  char buf[8];
  // The result 2 tells that the name is not stored, where a stored one gives 0: BestMaj has
  // changed only the table in memory.
  EXPECT_EQ(GowVarLit("TUILROND", "BSTSCR0", "0", buf, sizeof buf), 2) << "stored only at exit";

  // Seven digits are a minimum width, not a limit; this score also beats 1234 and so takes the
  // first line.
  BestMaj(12345678, 40);  // eight digits show whole
  Montre([] { return BestScore(0); }, lit);
  EXPECT_EQ(scores[0], "12345678");
}

struct CasOptions {
  const char *nom;
  // 0 is Slow, 1 Normal and 2 Turbo, matching the radio buttons 1012, 1013 and 1014.
  int32_t idelai;  // at opening
  int choisi;      // button clicked, 0 for none
  bool par_ok;     // closed with OK, else with the close box
  int32_t apres;
};

// Where a dialog's top left corner is while it runs.
QPoint Coin(const std::function<int32_t()> &montre) {
  // The position is read inside the run, while the dialog is still shown.
  QPoint coin;
  Montre(montre, [&](QDialog *d) {
    coin = d->pos();
    d->close();
  });
  return coin;
}

TEST_F(JeuDialogues, OptionsFollowsTheMainWindowAndBestScoreKeepsToTheScreen) {
  QPoint options1 = Coin([] { return VitesseOption(0); });
  QPoint meilleurs1 = Coin([] { return BestScore(0); });
  // SetUp put the window at (20, 20), so this moves it by (50, 30). Options must shift by just
  // that much and Best score not at all.
  WowFenetrePosition(0, 70, 50);
  Traite();
  QPoint options2 = Coin([] { return VitesseOption(0); });
  QPoint meilleurs2 = Coin([] { return BestScore(0); });
  EXPECT_EQ(options2 - options1, QPoint(50, 30));
  EXPECT_EQ(meilleurs2, meilleurs1);
  // The offset of Options is measured from the central widget, mapped to the screen, because the
  // window's own corner leaves out whatever lies above the client area.
  QWidget *client = static_cast<QMainWindow *>(WOWFENETREEVNT[0].hwnd)->centralWidget();
  QPoint origine = client->mapToGlobal(QPoint(0, 0));
  EXPECT_GT(options2.x(), origine.x());  // (48, 42) dialog units into the client area
  EXPECT_GT(options2.y(), origine.y());
}

TEST_F(JeuDialogues, OptionsOpensOnTheSpeedAndAppliesTheChoiceOnClosing) {
  const CasOptions cas[] = {
      {"Normal, OK", 1, 0, true, 1},
      {"Normal to Turbo, OK", 1, 1014, true, 2},
      {"Normal to Slow, close box", 1, 1012, false, 0},
      {"Slow to Normal, close box", 0, 1013, false, 1},
      {"Turbo, close box", 2, 0, false, 2},
  };
  for (const CasOptions &c : cas) {
    SCOPED_TRACE(c.nom);
    SprMotSeg.idelai = c.idelai;
    // No button has the index -1, so the check below fails if the action never ran.
    int ouvert_sur = -1;
    Montre([] { return VitesseOption(0); },
           [&](QDialog *d) {
             // The choice is read before the click and comes back as an index from 0 in the three
             // buttons that start at 1012, which is why it compares directly with idelai.
             ouvert_sur = WowBoutonListeChoisi(1, 1012, 3);
             if (c.choisi) Controle<QRadioButton>(c.choisi)->click();
             // Both ways out must keep the choice: Normal to Slow ends at 0 although only the
             // close box was used.
             if (c.par_ok) Controle<QPushButton>(32)->click();
             else d->close();
           });
    EXPECT_EQ(ouvert_sur, c.idelai);
    EXPECT_EQ(SprMotSeg.idelai, c.apres);
    // The delays by speed, the shorter the faster: choosing Turbo must make delai[2], which is 8,
    // the one in use.
    const int32_t attente[] = {20, 10, 8};
    EXPECT_EQ(SprMotSeg.delai[SprMotSeg.idelai], attente[c.apres]);
  }
}

TEST_F(JeuDialogues, OptionsOpensOnNormalFirstAndOnSlowAfterSlowWasStored) {
  BestLit();
  int ouvert_sur = -1;
  // One action serves both runs. It notes the button found chosen before it clicks Slow, or it
  // would only see its own click.
  auto choisit_lent = [&](QDialog *) {
    ouvert_sur = WowBoutonListeChoisi(1, 1012, 3);
    Controle<QRadioButton>(1012)->click();
    Controle<QPushButton>(32)->click();
  };
  Montre([] { return VitesseOption(0); }, choisit_lent);
  EXPECT_EQ(ouvert_sur, 1);
  BestEcrit();  // a normal exit
  char buf[8];
  // The fallback passed here is "1", so reading "0" proves that the value came from the file.
  EXPECT_EQ(GowVarLit("TUILROND", "SPEED", "1", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "0");
  // Resetting the data in memory means that the Slow seen next has come through the file.
  SprDonneesInit();  // the next start
  BestLit();
  Montre([] { return VitesseOption(0); }, choisit_lent);
  EXPECT_EQ(ouvert_sur, 0);
}

TEST_F(JeuDialogues, AboutShowsTheNameAndVersionUnderItsCaption) {
  QString titre;
  std::vector<std::string> textes;
  Montre([] { return APropos(0); },
         [&](QDialog *d) {
           titre = d->windowTitle();
           textes = Textes({1021, 1022});
         });
  EXPECT_EQ(titre, "About Tuilerondo");
  EXPECT_EQ(textes, (std::vector<std::string>{"Tuilerondo", "Version 1.0"}));
}

// About names the settings file where the settings really are (here in a
// temporary XDG_CONFIG_HOME), from ~ when it lies under the home folder; a
// path too long for its line keeps both ends in view and is whole in the
// tool tip.
// About names the level file in use: the one of the usual name, or the
// one the command line gave in its place, a long path shortened in its
// middle within the dialog.
TEST_F(JeuDialogues, AboutNamesTheLevelFileInUse) {
  // This makes 130 characters, too long for the line, so both its start and its end must survive
  // the shortening.
  const std::string longue = "/" + std::string(120, 'd') + "/mine.DEC";
  struct Cas {
    const char *donne;  // --levels ("" none)
    std::string debut, fin;
  } cas[] = {
      {"", "Levels: the file VEZODAZO.DEC", "VEZODAZO.DEC"},
      {"mes niveaux.DEC", "Levels: the file mes niveaux.DEC", "mes niveaux.DEC"},
      {longue.c_str(), "Levels: the file /ddd", "ddd/mine.DEC"},
  };
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.donne);
    // An empty name leaves the usual one in use, as the first case expects.
    FowNomAssigne("VEZODAZO.DEC", c.donne);
    std::string texte;
    bool dedans = false;
    Montre([] { return APropos(0); },
           [&](QDialog *d) {
             // The line is found by how its text starts, so the test does not depend on a control
             // number.
             for (QLabel *l : d->findChildren<QLabel *>())
               if (l->text().startsWith("Levels:")) {
                 texte = l->text().toStdString();
                 // right() is the last column the label covers, counted in the dialog, so it must
                 // be below the width.
                 dedans = l->geometry().right() < d->width();
               }
           });
    EXPECT_EQ(texte.rfind(c.debut, 0), 0u) << texte;
    // The length is checked first, because a text shorter than the ending would make the
    // subtraction wrap around and compare throw.
    EXPECT_TRUE(texte.size() >= c.fin.size() &&
                texte.compare(texte.size() - c.fin.size(), c.fin.size(), c.fin) == 0)
        << texte;
    EXPECT_TRUE(dedans) << "the line runs out of the dialog";
  }
  // The name outlasts the test, so the last case's long path must not stay for later ones.
  FowNomAssigne("VEZODAZO.DEC", nullptr);
}

TEST_F(JeuDialogues, AboutNamesTheSettingsFileWhereItReallyIs) {
  BestLit();  // the start's read
  const std::string fichier = FichierReglages();
  // Cutting the file's path before /Quintavell/ gives the temporary folder, and cutting that at
  // its last slash gives its parent. With HOME at the parent, the path must show as ~ and the
  // rest.
  const std::string dossier = fichier.substr(0, fichier.find("/Quintavell/"));
  const std::string parent = dossier.substr(0, dossier.rfind('/'));
  const char *avant = std::getenv("HOME");
  // The value is copied because setenv may make the pointer from getenv invalid; afterwards avant
  // only tells whether HOME was set.
  const std::string home = avant ? avant : "";
  struct Cas {
    std::string home, montre;
  };
  const Cas cas[] = {
      {"/nulle-part", fichier},
      {parent, "~" + fichier.substr(parent.size())},
      {parent + "/", "~" + fichier.substr(parent.size())},
      {dossier + "-x", fichier},  // a folder whose name only starts the same
  };
  for (const Cas &c : cas) {
    SCOPED_TRACE("HOME=" + c.home);
    setenv("HOME", c.home.c_str(), 1);
    std::string infobulle, texte;
    bool dedans = false;
    Montre([] { return APropos(0); },
           [&](QDialog *d) {
             // The label wanted is the one with a tool tip, which holds the whole path even when
             // the text is shortened.
             for (QLabel *l : d->findChildren<QLabel *>())
               if (!l->toolTip().isEmpty()) {
                 infobulle = l->toolTip().toStdString();
                 texte = l->text().toStdString();
                 dedans = l->geometry().right() < d->width();
               }
           });
    EXPECT_EQ(infobulle, c.montre);
    EXPECT_TRUE(dedans) << "the line runs out of the dialog";
    // An ellipsis marks a shortened path. What stands before it must begin the full path and what
    // follows must end it, with the file's name uncut; without an ellipsis the text must be the
    // full path.
    size_t coupe = texte.find("\u2026");
    if (coupe == std::string::npos) {
      EXPECT_EQ(texte, c.montre);
    } else {
      // The ellipsis takes several bytes in UTF-8, so its own length is skipped and not one
      // character.
      std::string fin = texte.substr(coupe + std::string("\u2026").size());
      EXPECT_EQ(c.montre.rfind(texte.substr(0, coupe), 0), 0u) << texte;
      EXPECT_TRUE(c.montre.size() > fin.size() &&
                  c.montre.compare(c.montre.size() - fin.size(), fin.size(), fin) == 0)
          << texte;
      EXPECT_NE(fin.find("TUILROND.ini"), std::string::npos) << "the file's name is cut: " << texte;
    }
  }
  // Later tests see the same environment, so a HOME that was not set is removed again and not left
  // empty.
  if (avant) setenv("HOME", home.c_str(), 1);
  else unsetenv("HOME");
}

TEST_F(JeuDialogues, HowToPlayShowsTheSixBonusPicturesUnderTheAboutCaption) {
  QString titre;
  std::vector<QImage> images;
  std::vector<std::string> textes;
  Montre([] { return AProposWithID(0, 1030); },
         [&](QDialog *d) {
           titre = d->windowTitle();
           QList<QLabel *> labels = d->findChildren<QLabel *>();
           // The children are sorted from top to bottom, since findChildren does not promise the
           // order on the screen and the checks below go by it.
           std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
           for (QLabel *l : labels) {
             if (!l->pixmap().isNull()) images.push_back(l->pixmap().toImage());
             else textes.push_back(l->text().toStdString());
           }
         });
  EXPECT_EQ(titre, "About Tuilerondo");
  const int bonus[] = {81, 90, 102, 93, 84, 87};  // life, bomb, super ball, missile, points, brake
  // The count is asserted, not just expected, because the loop indexes images up to 5.
  ASSERT_EQ(images.size(), 6u);
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(bonus[i]);
    QImage attendue = QPixmap(QStringLiteral(":/bitmaps/%1.xpm").arg(bonus[i])).toImage();
    ASSERT_FALSE(attendue.isNull());
    EXPECT_EQ(images[i].size(), QSize(20, 16));
    // Both sides are brought to one pixel format without alpha, so only the colours shown are
    // compared and not how each image is stored.
    EXPECT_EQ(images[i].convertToFormat(QImage::Format_RGB32),
              attendue.convertToFormat(QImage::Format_RGB32));
  }
  ASSERT_GE(textes.size(), 3u);
  EXPECT_EQ(textes[0], "Letf and right arrow keys to move or end pause");
  EXPECT_EQ(textes[1], "Touches curseur droite et gauche pour déplacer / annuler pause");
  EXPECT_EQ(textes[2], "P for pause");
}

// The room a control needs to show its whole text or picture.
QSize Besoin(QWidget *w) {
  QFontMetrics fm(w->font());
  if (auto *l = qobject_cast<QLabel *>(w)) {
    // A label with a picture needs the picture's size, whatever its text.
    if (!l->pixmap().isNull()) return l->pixmap().size();
    QMargins m = l->contentsMargins();
    return {fm.horizontalAdvance(l->text()) + m.left() + m.right(), fm.height()};
  }
  if (auto *g = qobject_cast<QGroupBox *>(w)) return {fm.horizontalAdvance(g->title()) + 16, 0};
  // This has to come after the label check, since a QLabel is a QFrame too and would be let off
  // with no need at all.
  if (qobject_cast<QFrame *>(w)) return {0, 0};
  // What is left is taken to be a button: a new kind of control in a dialog needs a branch above,
  // or b is null here.
  auto *b = qobject_cast<QAbstractButton *>(w);
  int marque = qobject_cast<QRadioButton *>(w) ? 20 : 8;  // the radio's circle, a button's edges
  return {fm.horizontalAdvance(b->text()) + marque, fm.height()};
}

TEST_F(JeuDialogues, NoTextIsCutOffAndEveryControlLiesInsideItsDialog) {
  BestMaj(12345678, 999);  // the widest numbers the table shows
  for (const Jeu &j : kJeux) {
    SCOPED_TRACE(j.nom);
    Montre(j.montre, [&](QDialog *d) {
      // QFontInfo tells the font really used, not the one asked for. The widths measured below
      // depend on it, so a substitute font is reported by name.
      EXPECT_EQ(QFontInfo(d->font()).family(), "Liberation Sans");
      // Only direct children are taken, because geometry() is relative to the parent and could not
      // be held against the dialog's rectangle for deeper ones.
      for (QWidget *w : d->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
        EXPECT_TRUE(d->rect().contains(w->geometry())) << "outside the dialog";
        QSize besoin = Besoin(w);
        EXPECT_LE(besoin.width(), w->width()) << "text cut off";
        EXPECT_LE(besoin.height(), w->height()) << "text cut off";
      }
      Controle<QPushButton>(32)->click();
    });
  }
}

}  // namespace
