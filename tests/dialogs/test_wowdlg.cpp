// The window layer's dialogs, controls and alerts, offscreen: slots, what
// closes a dialog, check states, and the alert's kinds and formatting.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <string>
#include <vector>

#include "fenetre.h"
#include "layer/wowdlg.h"
#include "modal.h"

namespace {

// What the recording table saw: event (or control number for commands) and slot.
struct Vu {
  int32_t quoi;
  HFEN slot;
  // Comparing all members lets whole recordings be checked with one EXPECT_EQ on vectors, so a
  // missing, extra or misplaced event fails the test.
  bool operator==(const Vu &) const = default;
};
// Shared by all the handlers below, which are plain functions given only a slot and so have
// nowhere else to record. A test must clear it before each dialog it runs, or events of the
// previous one would be counted again.
std::vector<Vu> vus;

int32_t VuInit(HFEN h) {
  vus.push_back({WOW_INIT_DIALOGUE, h});
  return 0;
}
// Records first, then ends the dialog with result 0: the close box closes the dialog only because
// this handler asks for it.
int32_t VuFerme(HFEN h) {
  vus.push_back({WOW_FERME, h});
  WowDialogTermine(h, 0);
  return 0;
}
int32_t VuOk(HFEN h) {
  vus.push_back({32, h});
  WowDialogTermine(h, 0);
  return 0;
}
// Does not call WowDialogTermine, so the dialog stays open after the cancel command and whoever
// runs it must end it another way.
int32_t VuAnnule(HFEN h) {
  vus.push_back({2, h});
  return 0;
}
int32_t VuUser(HFEN h) {
  vus.push_back({WOW_USER + 5, h});
  return 0;
}

// clang-format off
const WOW_EVNTFONCTION Enregistre[] = {
  {WOW_INIT_DIALOGUE, 0,  VuInit},    // opening
  {WOW_FERME,         0,  VuFerme},   // close box: ends
  {WOW_COMMANDE,      32, VuOk},      // button 32: ends
  {WOW_COMMANDE,      2,  VuAnnule},  // the cancel command: recorded only
  {WOW_USER + 5,      0,  VuUser},    // an application message
};
// clang-format on

// A table that only opens: nothing ends the dialog but the test.
const WOW_EVNTFONCTION Rien[] = {{WOW_INIT_DIALOGUE, 0, nullptr}};

// Goes through a real button click, so the command travels the same path as the player's and
// reaches VuOk when the Enregistre table is in use.
void Clique32() { Controle<QPushButton>(32)->click(); }

using Dialogues = AvecFenetre;

TEST_F(Dialogues, TheFirstDialogTakesSlot1AndFreesItWhenItCloses) {
  Garde garde;
  // The second turn proves the slot was given back: if the first dialog still held slot 1, the
  // same registration could not be found there again.
  for (int fois = 0; fois < 2; fois++) {
    vus.clear();
    ASSERT_EQ(WowDialogTableReponse(1000, 5, Enregistre, nullptr), 0);
    ASSERT_EQ(WowDialogIFromId(1000), 1);
    QWidget *pendant = nullptr;
    // The action has to be handed over before WowDialogExecute, which returns only once the dialog
    // has ended; it runs while the dialog is open.
    Pendant([&] {
      // Read during the dialog, since the slot's window pointer is null again afterwards. The
      // pointer is only compared later, not followed.
      pendant = WOWFENETREEVNT[1].hwnd;
      Clique32();
    });
    EXPECT_EQ(WowDialogExecute(0, 1000), 0);
    EXPECT_NE(pendant, nullptr);
    EXPECT_EQ(vus, (std::vector<Vu>{{WOW_INIT_DIALOGUE, 1}, {32, 1}}));
    EXPECT_EQ(WOWFENETREEVNT[1].id, -1);
    EXPECT_EQ(WOWFENETREEVNT[1].hwnd, nullptr);
    EXPECT_EQ(DialogueOuvert(), nullptr);
  }
}

// Ends the dialog from inside its own opening event, before it has been shown.
int32_t FinDesLOuverture(HFEN h) {
  WowDialogTermine(h, 0);
  return 0;
}
const WOW_EVNTFONCTION FinImmediate[] = {{WOW_INIT_DIALOGUE, 0, FinDesLOuverture}};

TEST_F(Dialogues, ADialogEndedAtItsOpeningIsNeverShownAndFreesItsSlot) {
  Garde garde;
  bool montre = false;
  ASSERT_EQ(WowDialogTableReponse(1020, 1, FinImmediate, nullptr), 0);
  Pendant([&] { montre = DialogueOuvert() != nullptr; });
  EXPECT_EQ(WowDialogExecute(0, 1020), 0);
  // Lets the pending action run before the check. It holds a reference to the local variable
  // montre, so it must not be left waiting when the test returns.
  Traite();
  EXPECT_FALSE(montre);
  EXPECT_EQ(WOWFENETREEVNT[1].id, -1);
}

TEST_F(Dialogues, AnUnregisteredDialogShowsNothing) {
  bool montre = false;
  Pendant([&] { montre = DialogueOuvert() != nullptr; });
  // An identifier without a registered table gives 1, where a dialog that ran to its end with
  // result 0 gives 0.
  EXPECT_EQ(WowDialogExecute(0, 1010), 1);
  Traite();
  EXPECT_FALSE(montre);
}

TEST_F(Dialogues, NoFreeSlotGivesThreeAndChangesNothing) {
  // Fills slots 1 to 4 with dialogs 1000, 1010, 1020 and 1030; slot 0 belongs to the main window.
  for (int i = 0; i < 4; i++) ASSERT_EQ(WowDialogTableReponse(1000 + 10 * i, 0, Rien, nullptr), 0);
  // Dialog 1030 already sits in slot 4, yet registering it once more still gives 3, and the loop
  // below checks that every slot keeps its identifier.
  EXPECT_EQ(WowDialogTableReponse(1030, 1, Rien, nullptr), 3);
  for (int s = 1; s < 5; s++) EXPECT_EQ(WOWFENETREEVNT[s].id, 1000 + 10 * (s - 1));
}

struct CasFin {
  const char *nom;
  std::function<void(QDialog *)> action;
  std::vector<Vu> attendus;  // events after the opening
  // When true, the action must leave the dialog open; the test then ends it with button 32, which
  // adds one more event to the recording.
  bool reste_ouvert;
};

TEST_F(Dialogues, OnlyButton32AndTheCloseBoxEndADialog) {
  const CasFin cas[] = {
      {"button 32", [](QDialog *) { Clique32(); }, {{32, 1}}, false},
      {"close box", [](QDialog *d) { d->close(); }, {{WOW_FERME, 1}}, false},
      {"posted close", [](QDialog *) { WowMsgPosteSansParam(1, WOW_FERME); }, {{WOW_FERME, 1}}, false},
      {"Escape", [](QDialog *d) { Echappe(d); }, {{2, 1}}, true},
      {"application message",
       [](QDialog *) { WowMsgPosteSansParam(1, WOW_USER + 5); },
       {{WOW_USER + 5, 1}},
       true},
      {"another code below 1024", [](QDialog *) { WowMsgPosteSansParam(1, 600); }, {}, true},
  };
  Garde garde;
  for (const CasFin &c : cas) {
    SCOPED_TRACE(c.nom);
    vus.clear();
    ASSERT_EQ(WowDialogTableReponse(1000, 5, Enregistre, nullptr), 0);
    bool ouvert = false;
    Pendant([&] {
      QDialog *d = DialogueOuvert();
      ASSERT_NE(d, nullptr);
      c.action(d);
      // Posted messages are delivered only when events are processed, so without this the check
      // below would look too early.
      Traite();
      // The pointer comparison comes first: d is followed only if it is still the open dialog.
      ouvert = DialogueOuvert() == d && d->isVisible();
      if (ouvert) Clique32();
    });
    WowDialogExecute(0, 1000);
    // The expected recording is built as opening, then the case's events, then the test's own
    // click if needed. Escape gives {opening, 2, 32}, button 32 gives {opening, 32}, and code 600,
    // which has no handler, gives {opening, 32}.
    std::vector<Vu> attendus{{WOW_INIT_DIALOGUE, 1}};
    attendus.insert(attendus.end(), c.attendus.begin(), c.attendus.end());
    if (c.reste_ouvert) attendus.push_back({32, 1});
    EXPECT_EQ(ouvert, c.reste_ouvert);
    EXPECT_EQ(vus, attendus);
  }
}

TEST_F(Dialogues, TheListGivesTheFirstSetButtonOrTheCount) {
  ASSERT_EQ(WowDialogTableReponse(1010, 1, Rien, nullptr), 0);
  Garde garde;
  Pendant([] {
    EXPECT_EQ(WowBoutonListeChoisi(1, 1012, 3), 3);  // none set
    WowBoutonCoche(1, 1013, 1);
    // The result is an offset from the first control, not a control number: 1013 - 1012 = 1. With
    // none set it is the count, here 3.
    EXPECT_EQ(WowBoutonListeChoisi(1, 1012, 3), 1);
    EXPECT_EQ(WowBoutonEstIlCoche(1, 1013), 1);
    EXPECT_EQ(WowBoutonEstIlCoche(1, 1012), 0);
    // By default a Qt radio button ignores setChecked(false) while it is the checked one of its
    // group, so the 3 read next shows that the layer gets past that rule.
    WowBoutonCoche(1, 1013, 0);  // the program may clear a radio button
    EXPECT_EQ(WowBoutonListeChoisi(1, 1012, 3), 3);
    WowBoutonCoche(1, 1014, 1);
    EXPECT_EQ(WowBoutonListeChoisi(1, 1012, 3), 2);
    Controle<QRadioButton>(1012)->click();  // the player's click clears the others
    EXPECT_EQ(WowBoutonListeChoisi(1, 1012, 3), 0);
    EXPECT_EQ(WowBoutonEstIlCoche(1, 1014), 0);
    // Controls that are not check boxes, or do not exist, read as clear.
    EXPECT_EQ(WowBoutonEstIlCoche(1, 32), 0);
    EXPECT_EQ(WowBoutonEstIlCoche(1, 1011), 0);
    EXPECT_EQ(WowBoutonEstIlCoche(1, 4242), 0);
    // Writing to a control that does not exist must do nothing, neither crash nor disturb the
    // buttons.
    WowBoutonCoche(1, 4242, 1);
    WowTextForceTexte(1, 4242, "nowhere");
    // With a count of 0 no button is looked at, so the result is the count itself even though 1012
    // is set.
    EXPECT_EQ(WowBoutonListeChoisi(1, 1012, 0), 0);
    // The Rien table has no handler that ends the dialog, so it is closed directly; otherwise
    // WowDialogExecute would not return.
    DialogueOuvert()->done(0);
  });
  WowDialogExecute(0, 1010);
}

TEST_F(Dialogues, TextGoesToLabelsButtonsAndFrames) {
  ASSERT_EQ(WowDialogTableReponse(1010, 1, Rien, nullptr), 0);
  Garde garde;
  Pendant([] {
    WowTextForceTexte(1, 32, "Fine");
    WowTextForceTexte(1, 1011, "Pace");
    WowTextForceTexte(1, 1013, "Médium");
    EXPECT_EQ(Controle<QPushButton>(32)->text(), "Fine");
    EXPECT_EQ(Controle<QGroupBox>(1011)->title(), "Pace");
    EXPECT_EQ(Controle<QRadioButton>(1013)->text(), QString::fromUtf8("Médium"));
    DialogueOuvert()->done(0);
  });
  WowDialogExecute(0, 1010);
  ASSERT_EQ(WowDialogTableReponse(1000, 1, Rien, nullptr), 0);
  Pendant([] {
    WowTextForceTexte(1, 1001, "<b>0001234</b>");  // shown as it stands
    EXPECT_EQ(Controle<QLabel>(1001)->text(), "<b>0001234</b>");
    EXPECT_EQ(Controle<QLabel>(1001)->textFormat(), Qt::PlainText);
    DialogueOuvert()->done(0);
  });
  WowDialogExecute(0, 1000);
}

// What an alert showed, and how it was answered.
struct Boite {
  QString titre, texte;
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  QMessageBox::StandardButtons boutons;
  QWidget *proprietaire = nullptr;
};

// Runs one alert from start to end: the pending action copies what the box shows, then presses the
// wanted button, and WowAlarm's result goes out through resultat.
Boite Alerte(int32_t numero, WOW_VALEUR v1, WOW_VALEUR v2, signed char genre,
             QMessageBox::StandardButton reponse, int32_t *resultat) {
  Boite b;
  Pendant([&] {
    QMessageBox *m = qobject_cast<QMessageBox *>(DialogueOuvert());
    ASSERT_NE(m, nullptr);
    // Copied before the click, because the box is not to be relied on once it has been answered.
    b = {m->windowTitle(), m->text(), m->icon(), m->standardButtons(), m->parentWidget()};
    QAbstractButton *bouton = m->button(reponse);
    if (!bouton) {
      ADD_FAILURE() << "the box has no such button";
      // Any button will do here: the failure is already noted, and the box must still be answered
      // for WowAlarm to return.
      bouton = m->buttons().front();
    }
    bouton->click();
  });
  *resultat = WowAlarm(0, numero, v1, v2, genre);
  return b;
}

struct CasAlerte {
  signed char genre;
  const char *titre;
  QMessageBox::Icon icone;
  QMessageBox::StandardButtons boutons;
  QMessageBox::StandardButton reponse;
  // Only Cancel gives 0; each box with a lone OK gives 1.
  int32_t resultat;
};

TEST_F(Dialogues, EachAlertKindHasItsCaptionIconButtonsAndResult) {
  const auto ok = QMessageBox::Ok, annule = QMessageBox::Cancel;
  const auto stop = QMessageBox::Critical, info = QMessageBox::Information;
  const CasAlerte cas[] = {
      {'C', "Attention", stop, ok | annule, ok, 1},
      {'C', "Attention", stop, ok | annule, annule, 0},
      {'c', "Attention", stop, ok | annule, annule, 0},
      {'E', "Erreur", stop, ok, ok, 1},
      {'e', "Erreur", stop, ok, ok, 1},
      {'I', "Information", info, ok, ok, 1},
      {'i', "Information", info, ok, ok, 1},
      {'W', "Attention", stop, ok, ok, 1},
      {'w', "Attention", stop, ok, ok, 1},
      {'z', "Attention", stop, ok, ok, 1},  // a letter outside the four
      {0, "Attention", stop, ok, ok, 1},
      {static_cast<signed char>(0xE9), "Attention", stop, ok, ok, 1},  // beyond ASCII
  };
  Garde garde;
  const char *nom = "VEZODAZO.DEC";
  for (const CasAlerte &c : cas) {
    // The kind is printed as a number, 67 for 'C', so that 0 and the value beyond ASCII stay
    // readable in a failure message.
    SCOPED_TRACE(std::string("kind ") + std::to_string(c.genre) + " answered " + std::to_string(c.reponse));
    // Starts at a value no case expects, so a result that was never set cannot pass.
    int32_t r = -1;
    Boite b = Alerte(1061, nom, 0, c.genre, c.reponse, &r);
    EXPECT_EQ(b.titre, c.titre);
    EXPECT_EQ(b.icone, c.icone);
    EXPECT_EQ(b.boutons, c.boutons);
    EXPECT_EQ(b.texte, "Impossbile d'ouvir le fichier VEZODAZO.DEC");
    EXPECT_EQ(b.proprietaire, WOWFENETREEVNT[0].hwnd);
    EXPECT_EQ(r, c.resultat);
  }
}

TEST_F(Dialogues, AlertTextsStayWithinTheirRoom) {
  Garde garde;
  int32_t r;
  EXPECT_EQ(Alerte(9999, 0, 0, 'E', QMessageBox::Ok, &r).texte, "");  // no such string
  EXPECT_EQ(Alerte(1061, 0, 0, 'E', QMessageBox::Ok, &r).texte, "Impossbile d'ouvir le fichier ");
  std::string long_nom(400, 'n');
  QString t = Alerte(1061, long_nom.c_str(), 0, 'E', QMessageBox::Ok, &r).texte;
  // The fixed text takes 30 characters, which leaves room for 121 of the 400 letters: 30 + 121 =
  // 151.
  EXPECT_EQ(t.size(), 151);
  EXPECT_TRUE(t.startsWith("Impossbile d'ouvir le fichier nnnn"));
}

struct CasFormat {
  const char *format;
  WOW_VALEUR v1, v2;
  // Null when only the length is checked, which must then be exactly 151.
  const char *attendu;
};

TEST(FormateAlarme, NeverWritesPastTheMessageWhateverTheFormat) {
  static const char abc[] = "abc", de[] = "de";
  const WOW_VALEUR a = abc, d = de;
  // These strings must outlive the table below, which keeps only their c_str() pointers.
  const std::string x200(200, 'x'), x151(151, 'x');
  // Makes "%99999d", which would ask for 99999 characters to print the value 1.
  const std::string f_large = "%" + std::string("99999") + "d";
  const CasFormat cas[] = {
      {"file %s", a, 0, "file abc"},
      {"%s and %d", a, 42, "abc and 42"},
      {"%d%%", 5, 0, "5%"},
      {"%s%s%s", a, d, "abcde"},  // a third conversion has no value
      {"%d %d %d", 1, 2, "1 2 0"},
      {"%n%p", a, d, "%n%p"},  // unknown conversions stand as they are
      {"end %", 0, 0, "end %"},
      {"%05d|%-4s|", 42, d, "00042|de  |"},
      {"%.2s", a, 0, "ab"},
      {"%0s %#d", a, 7, "abc 7"},  // flags the letter does not define are dropped
      {"%x %X %o %u", 255, 255, "ff FF 0 0"},
      {"%c", 'A', 0, "A"},
      {"%ld", -7, 0, "-7"},
      {"%s", 0, 0, ""},  // a null text
      {x200.c_str(), 0, 0, x151.c_str()},
      {f_large.c_str(), 1, 0, nullptr},  // a huge width: cut to the room
      {"%s", x200.c_str(), 0, x151.c_str()},
  };
  for (const CasFormat &c : cas) {
    SCOPED_TRACE(c.format);
    // The 16 extra bytes are a guard zone: filled with '#', they show any write past
    // WOW_TAILLE_MESSAGE.
    char tampon[WOW_TAILLE_MESSAGE + 16];
    std::memset(tampon, '#', sizeof tampon);
    Wow_FormateAlarme(tampon, c.format, c.v1, c.v2);
    EXPECT_LE(std::strlen(tampon), 151u);
    if (c.attendu) EXPECT_STREQ(tampon, c.attendu);
    else EXPECT_EQ(std::strlen(tampon), 151u);
    // Stops at the first guard byte that changed and prints its index, which tells how far the
    // write went.
    for (size_t i = WOW_TAILLE_MESSAGE; i < sizeof tampon; i++) ASSERT_EQ(tampon[i], '#') << i;
  }
}

}  // namespace
