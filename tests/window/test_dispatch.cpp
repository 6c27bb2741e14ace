// The window layer over Qt, offscreen: slots, the first-match dispatch with
// its signed 16-bit comparison, key codes and the X11 repeat pairing,
// posting from another thread, the menu, placement and quitting.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "layer/prive/wowsignal.h"
#include "layer/prive/wowslots.h"
#include "layer/wow.h"
#include "support/attente.h"

namespace {

// Checks the window layer by what its handlers write. A test registers a table of rows, usually
// makes a window for it, then sends, posts or triggers events and compares this journal with the
// entries expected. An entry such as "80@0" gives the handler's number, then the slot it was
// called with. The fixture starts each test with fresh slots and an empty journal, and removes the
// windows afterwards. The journal has no lock, so the handlers must run on the thread that reads
// it.
std::vector<std::string> journal;
std::thread::id fil_du_handler;

// The table holds plain function pointers, so the number is a template argument: each N makes a
// separate function that can name its row in the journal. Negative numbers mark key releases.
template <int N>
int32_t Note(HFEN h) {
  journal.push_back(std::to_string(N) + "@" + std::to_string(h));
  return 0;
}

int32_t NotePeint(HFEN h) {
  fil_du_handler = std::this_thread::get_id();
  journal.push_back("peint@" + std::to_string(h));
  return 0;
}

// Answers a close request by ending the loop and does not destroy the window, which is why the
// tests using it still find the window afterwards.
int32_t QuitteSurFerme(HFEN h) {
  journal.push_back("ferme");
  WowMsgPosteMessageQuit(h);
  return 0;
}

// The post is only queued, so "cree" is in the journal before the handler for WOW_USER can add its
// own entry.
int32_t PosteUser(HFEN h) {
  journal.push_back("cree");
  WowMsgPosteSansParam(h, WOW_USER);
  return 0;
}

int32_t UserPuisQuitte(HFEN h) {
  journal.push_back("user");
  WowMsgPosteMessageQuit(h);
  return 0;
}

// Gives null once the slot's window is gone. The slot number is not checked, so h must be a valid
// slot.
QMainWindow *Fenetre(HFEN h) { return qobject_cast<QMainWindow *>(WOWFENETREEVNT[h].hwnd); }

// Every test begins at slot 0, which the "@0" in the expected entries relies on; a slot kept from
// an earlier test would shift them.
class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    WowSystemeInit();
    journal.clear();
  }
  void TearDown() override {
    Wow_FenetresFin();
    // Events still queued are run here, while they belong to this test, so that they cannot add
    // entries to the next test's journal.
    QCoreApplication::processEvents();
  }
  // Registers table t for number id and makes its window.
  HFEN Cree(int16_t id, const WOW_EVNTFONCTION *t, int16_t n) {
    EXPECT_EQ(WowFenetreTableReponse(id, n, t, nullptr), 0);
    // The value 99 is no slot number the tests expect, so it shows whether the call writes h at
    // all. EXPECT_EQ takes its arguments by reference, so h is read after the call has filled it.
    HFEN h = 99;
    EXPECT_EQ(WowFenetreStandardCree(id, "essai", &h, 2), h);
    return h;
  }
};

// ---- the table scan -------------------------------------------------------

const WOW_EVNTFONCTION TableScan[] = {
    {WOW_TOUCHE_PRESSEE, 80, Note<1>},    // P
    {WOW_TOUCHE_PRESSEE, 80, Note<2>},    // P again: never reached
    {WOW_TOUCHE_PRESSEE, 4098, Note<3>},  // left arrow
    {WOW_MENU, -1, Note<4>},              // command 0xFFFF read as -1
    {WOW_MENU, 1040, Note<5>},            // Game, New
    {WOW_MENU, 65535, Note<6>},           // can never match: ids are 16-bit signed
    {WOW_PEINT, 123, Note<7>},            // id not compared for repaint
    {WOW_USER, 0, Note<8>},               // application code
    {WOW_USER + 1, 0, Note<9>},           // beyond the registered row count
};

// Calls the table scan directly for slot 0, with no window and no Qt event. The id is cut to 16
// bits and read as signed: 0xFFFF becomes -1 and finds the row with -1, while 0x10410 keeps
// 0x0410, which is 1040. A row holding 65535 cannot match, since the largest id read this way is
// 32767.
TEST_F(Dispatch, FirstMatchingRowRunsWithItsIdReadAsSigned16Bits) {
  struct Cas {
    const char *quoi;
    int32_t evnt;
    uint32_t id;
    int avecid;
    const char *attendu;  // the handler run, "" for none
  };
  const Cas cas[] = {
      {"two rows match: the first wins", WOW_TOUCHE_PRESSEE, 80, 1, "1@0"},
      {"a later row matches by id", WOW_TOUCHE_PRESSEE, 4098, 1, "3@0"},
      {"key with no row", WOW_TOUCHE_PRESSEE, 81, 1, ""},
      {"release has no row although press has", WOW_TOUCHE_RELACHEE, 80, 1, ""},
      {"command 0xFFFF is -1", WOW_MENU, 0xFFFF, 1, "4@0"},
      {"high bits of a command are dropped", WOW_MENU, 0x10410, 1, "5@0"},
      {"command 1045 has no row", WOW_MENU, 1045, 1, ""},
      {"repaint matches whatever the row's id", WOW_PEINT, 0, 0, "7@0"},
      {"application code", WOW_USER, 0, 0, "8@0"},
      {"row past the count is not scanned", WOW_USER + 1, 0, 0, ""},
  };
  ASSERT_EQ(WowFenetreTableReponse(100, 8, TableScan, nullptr), 0);
  for (const Cas &c : cas) {
    journal.clear();
    int32_t ran = Wow_TableAppelle(0, c.evnt, c.id, c.avecid, nullptr);
    std::string vu = journal.empty() ? "" : journal[0];
    EXPECT_EQ(vu, c.attendu) << c.quoi;
    // A second entry would mean that the scan went on after its first match.
    EXPECT_LE(journal.size(), 1u) << c.quoi;
    // The scan returns 1 when a handler ran and 0 when none did; an empty attendu starts with the
    // terminating zero and so stands for 0.
    EXPECT_EQ(ran, *c.attendu ? 1 : 0) << c.quoi;
  }
}

// ---- slots ------------------------------------------------------------------

const WOW_EVNTFONCTION TableDetruit[] = {
    {WOW_DETRUIT, 0, Note<50>},  // destroyed
};

// Registration alone takes a slot, so no window is needed to fill them. The extra registration
// must return 3, and every slot is then compared by number and by table, so that an overwritten
// entry would show even if the return value were right.
TEST_F(Dispatch, SixthRegistrationIsRefusedAndChangesNothing) {
  for (int i = 0; i < WOW_NBFENETRE; i++)
    ASSERT_EQ(WowFenetreTableReponse(static_cast<int16_t>(200 + i), 1, TableDetruit, nullptr), 0);
  EXPECT_EQ(WowFenetreTableReponse(300, 1, TableScan, nullptr), 3);
  for (int i = 0; i < WOW_NBFENETRE; i++) {
    EXPECT_EQ(WOWFENETREEVNT[i].id, 200 + i);
    EXPECT_EQ(WOWFENETREEVNT[i].tabevnt, TableDetruit);
  }
  EXPECT_EQ(WowDialogIFromId(300), -1);
}

// The registrations take slots 0, 1 and 2 in that order, and number 100 is in both 1 and 2. The
// lookup gives 1, so it goes upwards and stops at the first match.
TEST_F(Dispatch, NumberRegisteredTwiceIsFoundInItsLowerSlot) {
  ASSERT_EQ(WowFenetreTableReponse(7, 1, TableDetruit, nullptr), 0);
  ASSERT_EQ(WowFenetreTableReponse(100, 1, TableDetruit, nullptr), 0);
  ASSERT_EQ(WowFenetreTableReponse(100, 1, TableScan, nullptr), 0);
  EXPECT_EQ(WowDialogIFromId(100), 1);
  EXPECT_EQ(WowDialogIFromId(7), 0);
  // Free slots carry the number -1, so looking that up gives the first free one, here slot 3.
  EXPECT_EQ(WowDialogIFromId(-1), 3);  // the free slots
}

TEST_F(Dispatch, DestroyedWindowFreesItsSlotAfterItsDestroyEvent) {
  HFEN h = Cree(100, TableDetruit, 1);
  ASSERT_EQ(h, 0u);
  ASSERT_NE(Fenetre(h), nullptr);
  // Deleting the window runs its destroy row at once: the next check finds "50@0" without the
  // event loop having run. The slot must still hold its table at that moment, and is emptied only
  // afterwards.
  delete Fenetre(h);
  EXPECT_EQ(journal, std::vector<std::string>{"50@0"});
  EXPECT_EQ(WOWFENETREEVNT[0].id, -1);
  EXPECT_EQ(WOWFENETREEVNT[0].hwnd, nullptr);
  // The next registration takes the slot again, and posting to the old
  // window's slot meanwhile is harmless.
  WowMsgPosteSansParam(0, WOW_PEINT);
  QCoreApplication::processEvents();
  EXPECT_EQ(WowFenetreTableReponse(101, 1, TableScan, nullptr), 0);
  EXPECT_EQ(WowDialogIFromId(101), 0);
}

TEST_F(Dispatch, UnregisteredNumberMakesNoWindow) {
  int avant = QApplication::topLevelWidgets().size();
  // The start value 7 differs from the expected -1, so the check on h proves that the failed call
  // overwrote it. HFEN is unsigned, hence the casts.
  HFEN h = 7;
  EXPECT_EQ(WowFenetreStandardCree(555, "rien", &h, 2), static_cast<HFEN>(-1));
  EXPECT_EQ(h, static_cast<HFEN>(-1));
  // Compares the count of top-level widgets with the one taken before, so even a window made but
  // never shown would be noticed.
  EXPECT_EQ(QApplication::topLevelWidgets().size(), avant);
}

// ---- keys -------------------------------------------------------------------

const WOW_EVNTFONCTION TableTouches[] = {
    {WOW_TOUCHE_PRESSEE, 4096, Note<4096>},    // up
    {WOW_TOUCHE_PRESSEE, 4097, Note<4097>},    // down
    {WOW_TOUCHE_PRESSEE, 4098, Note<4098>},    // left
    {WOW_TOUCHE_PRESSEE, 4099, Note<4099>},    // right
    {WOW_TOUCHE_PRESSEE, 80, Note<80>},        // P
    {WOW_TOUCHE_PRESSEE, 65, Note<65>},        // A
    {WOW_TOUCHE_PRESSEE, 48, Note<48>},        // 0
    {WOW_TOUCHE_PRESSEE, 96, Note<96>},        // keypad 0
    {WOW_TOUCHE_PRESSEE, 112, Note<112>},      // F1
    {WOW_TOUCHE_PRESSEE, 123, Note<123>},      // F12
    {WOW_TOUCHE_PRESSEE, 32, Note<32>},        // space
    {WOW_TOUCHE_PRESSEE, 13, Note<13>},        // return
    {WOW_TOUCHE_PRESSEE, 27, Note<27>},        // escape
    {WOW_TOUCHE_RELACHEE, 4098, Note<-4098>},  // left up
    {WOW_TOUCHE_RELACHEE, 80, Note<-80>},      // P up
    {WOW_FERME, 0, Note<511>},                 // close box
};

// sendEvent calls the window's event handling before it returns, so handlers that run at once have
// written to the journal by then. The timestamp is set by hand because the pairing of releases and
// presses depends on it; the default of 0 marks an event that is never paired.
void Envoie(QWidget *w, QEvent::Type t, int cle, Qt::KeyboardModifiers mod = Qt::NoModifier,
            const QString &texte = QString(), bool repete = false, quint64 horodatage = 0) {
  QKeyEvent e(t, cle, mod, texte, repete);
  e.setTimestamp(horodatage);
  QCoreApplication::sendEvent(w, &e);
}

// One letter gives one code with or without Shift, while the digit 0 gives 48 from the main keys
// and 96 from the keypad: only KeypadModifier tells these two apart.
TEST_F(Dispatch, QtKeysArriveAsTheGamesKeyCodes) {
  struct Cas {
    int cle;
    Qt::KeyboardModifiers mod;
    const char *texte;
    const char *attendu;
  };
  const Cas cas[] = {
      {Qt::Key_Up, Qt::NoModifier, "", "4096@0"},
      {Qt::Key_Down, Qt::NoModifier, "", "4097@0"},
      {Qt::Key_Left, Qt::NoModifier, "", "4098@0"},
      {Qt::Key_Right, Qt::NoModifier, "", "4099@0"},
      {Qt::Key_P, Qt::NoModifier, "p", "80@0"},
      {Qt::Key_P, Qt::ShiftModifier, "P", "80@0"},
      {Qt::Key_A, Qt::NoModifier, "a", "65@0"},
      {Qt::Key_0, Qt::NoModifier, "0", "48@0"},
      {Qt::Key_0, Qt::KeypadModifier, "0", "96@0"},
      {Qt::Key_F1, Qt::NoModifier, "", "112@0"},
      {Qt::Key_F12, Qt::NoModifier, "", "123@0"},
      {Qt::Key_Space, Qt::NoModifier, " ", "32@0"},
      {Qt::Key_Return, Qt::NoModifier, "\r", "13@0"},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", "13@0"},
      {Qt::Key_Escape, Qt::NoModifier, "", "27@0"},
      {Qt::Key_Q, Qt::NoModifier, "q", ""},  // no row: nothing at all
  };
  HFEN h = Cree(100, TableTouches, 16);
  for (const Cas &c : cas) {
    journal.clear();
    Envoie(Fenetre(h), QEvent::KeyPress, c.cle, c.mod, QString::fromUtf8(c.texte));
    std::string vu = journal.empty() ? "" : journal[0];
    EXPECT_EQ(vu, c.attendu) << "key " << c.cle;
    EXPECT_LE(journal.size(), 1u);
  }
  journal.clear();
  // The timestamp is 0, so this release is not held back and the journal can be read without
  // waiting.
  Envoie(Fenetre(h), QEvent::KeyRelease, Qt::Key_Left);
  EXPECT_EQ(journal, std::vector<std::string>{"-4098@0"});
}

// Key events as X11 delivers them, and what the game must see.
TEST_F(Dispatch, X11RepeatPairsReachTheGameAsRepeatedPressesOnly) {
  struct Evt {
    QEvent::Type t;
    int cle;
    bool repete;
    quint64 horodatage;
  };
  const QEvent::Type P = QEvent::KeyPress, R = QEvent::KeyRelease;
  struct Cas {
    const char *quoi;
    std::vector<Evt> evts;
    std::vector<std::string> attendu;
  };
  // G and Gr are the entries for the left arrow's press and release, Pp and Pr those for P.
  const std::string G = "4098@0", Gr = "-4098@0", Pp = "80@0", Pr = "-80@0";
  // An unmarked release with a timestamp is held back until the next event decides. When a press
  // of the same key follows with the same time, 350 and 350, the release is dropped and the press
  // counts as a repeat: G, G, then Gr from the release at 500. At 350 and 351 both are real: G,
  // Gr, G, Gr. A release marked as a repeat is dropped without looking at times.
  const Cas cas[] = {
      {"marked pairs are repeats; the real release comes once",
       {{P, Qt::Key_Left, false, 100},
        {R, Qt::Key_Left, true, 350},
        {P, Qt::Key_Left, true, 350},
        {R, Qt::Key_Left, true, 383},
        {P, Qt::Key_Left, true, 383},
        {R, Qt::Key_Left, false, 400}},
       {G, G, G, Gr}},
      {"a marked release is dropped whatever the next press's timestamp",
       {{P, Qt::Key_Left, false, 100},
        {R, Qt::Key_Left, true, 350},
        {P, Qt::Key_Left, true, 352},
        {R, Qt::Key_Left, false, 400}},
       {G, G, Gr}},
      {"an unmarked pair sharing a timestamp is a repeat",
       {{P, Qt::Key_Left, false, 100},
        {R, Qt::Key_Left, false, 350},
        {P, Qt::Key_Left, false, 350},
        {R, Qt::Key_Left, false, 500}},
       {G, G, Gr}},
      {"a release then a later press of the same key are both real",
       {{P, Qt::Key_Left, false, 100},
        {R, Qt::Key_Left, false, 350},
        {P, Qt::Key_Left, false, 351},
        {R, Qt::Key_Left, false, 500}},
       {G, Gr, G, Gr}},
      {"a held-back release goes before another key's press",
       {{P, Qt::Key_Left, false, 100},
        {R, Qt::Key_Left, false, 350},
        {P, Qt::Key_P, false, 350},
        {R, Qt::Key_P, false, 360}},
       {G, Gr, Pp, Pr}},
      {"synthetic events (timestamp 0) are never paired",
       {{P, Qt::Key_Left, false, 0},
        {R, Qt::Key_Left, false, 0},
        {P, Qt::Key_Left, false, 0},
        {R, Qt::Key_Left, false, 0}},
       {G, Gr, G, Gr}},
  };
  // One window serves all the cases, so each sequence ends with its keys released and the wait
  // below lets the last release out before the next case starts.
  HFEN h = Cree(100, TableTouches, 16);
  for (const Cas &c : cas) {
    journal.clear();
    // The events are sent back to back, so the times in the table are only labels: the pairing
    // must work from the timestamps and repeat marks.
    for (const Evt &e : c.evts)
      Envoie(Fenetre(h), e.t, e.cle, Qt::NoModifier, QString(), e.repete, e.horodatage);
    // The last release is held back for a moment before it is delivered.
    // Once the events expected are in, a short while more would show an
    // extra one (load can only hide it, never add one).
    AttendQt([&] { return journal.size() >= c.attendu.size(); });
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 40) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(journal, c.attendu) << c.quoi;
  }
}

TEST_F(Dispatch, WindowWithoutACloseRowStaysOpen) {
  HFEN h = Cree(100, TableScan, 8);
  QCoreApplication::processEvents();  // the first repaint
  // The first repaint has run the WOW_PEINT row and left an entry, which would make the final
  // check for an empty journal fail.
  journal.clear();
  Fenetre(h)->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Fenetre(h)->isVisible());
  EXPECT_TRUE(journal.empty());
}

// ---- posting and the loop ---------------------------------------------------

const WOW_EVNTFONCTION TableDemarrage[] = {
    {WOW_CREE, 0, PosteUser},       // created
    {WOW_USER, 0, UserPuisQuitte},  // start-up from the loop
    {WOW_DETRUIT, 0, Note<50>},     // destroyed
};

// Start-up work posted from the create handler must wait until creation has returned. The handler
// for WOW_USER also asks for the quit, and without it Wow_Boucle would not return here. The
// journal shows no "50@0" because the window is still alive when the loop ends.
TEST_F(Dispatch, UserPostedAtCreationRunsFromTheLoopAfterCreation) {
  HFEN h = Cree(100, TableDemarrage, 3);
  EXPECT_EQ(journal, std::vector<std::string>{"cree"});  // not yet: creation has just returned
  EXPECT_EQ(Wow_Boucle(), 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"cree", "user"}));
  EXPECT_NE(Fenetre(h), nullptr);
}

const WOW_EVNTFONCTION TablePostes[] = {
    {WOW_PEINT, 0, NotePeint},      // repaint
    {WOW_USER + 5, 0, Note<1029>},  // an application code
    {600, 0, Note<600>},            // below 1024: posted, it has no event
    {WOW_FERME, 0, Note<511>},      // close request
};

TEST_F(Dispatch, PostFromAnotherThreadRunsOnTheWindowThread) {
  HFEN h = Cree(100, TablePostes, 4);
  // The first repaint must be over before the journal is cleared, or its "peint@0" would be
  // counted with the posted ones.
  AttendQt([] { return !journal.empty(); });  // the first repaint, once shown
  journal.clear();
  // A default thread id equals that of no running thread, so the last check cannot pass on the
  // value left by the first repaint.
  fil_du_handler = {};
  std::thread engine([h] {
    WowMsgPosteSansParam(h, WOW_PEINT);
    WowMsgPosteSansParam(h, 600);
    WowMsgPosteSansParam(h, WOW_USER + 5);
    WowMsgPosteSansParam(h, WOW_FERME);
    WowMsgPosteSansParam(3, WOW_PEINT);   // a slot with no window
    WowMsgPosteSansParam(42, WOW_PEINT);  // no such slot
  });
  // Joining before the journal is read means the posting thread has finished, and that all six
  // posts were made before the first one is handled.
  engine.join();
  EXPECT_TRUE(journal.empty());  // queued, not run on the posting thread
  // Six posts give three entries: code 600 has no event, slot 3 has no window and slot 42 does not
  // exist. The extra processEvents gives a wrong fourth entry the chance to appear before the
  // comparison, which also checks that the order of posting is kept.
  ASSERT_TRUE(AttendQt([] { return journal.size() >= 3; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(journal, (std::vector<std::string>{"peint@0", "1029@0", "511@0"}));
  EXPECT_EQ(fil_du_handler, std::this_thread::get_id());
}

const WOW_EVNTFONCTION TableQuitte[] = {
    {WOW_FERME, 0, QuitteSurFerme},  // close box
    {WOW_DETRUIT, 0, Note<50>},      // destroyed
};

TEST_F(Dispatch, CloseAnsweredByQuitEndsTheLoopWithTheWindowAlive) {
  HFEN h = Cree(100, TableQuitte, 2);
  // The zero delay runs the close from inside the loop started on the next line, as a click on the
  // close box would.
  QTimer::singleShot(0, [h] { Fenetre(h)->close(); });
  EXPECT_EQ(Wow_Boucle(), 0);
  EXPECT_EQ(journal, std::vector<std::string>{"ferme"});  // no destroy event
  ASSERT_NE(Fenetre(h), nullptr);
  EXPECT_TRUE(Fenetre(h)->isVisible());
}

// The quit is asked for when no loop is running, so the request and its code 1 must be remembered
// until Wow_Boucle starts. No window exists here to end the loop in another way.
TEST_F(Dispatch, QuitAskedBeforeTheLoopEndsItAtOnceWithItsCode) {
  WowMsgPosteMessageQuitCode(0, 1);
  EXPECT_EQ(Wow_Boucle(), 1);
}

TEST_F(Dispatch, TerminationSignalIsACloseRequest) {
  // This must come before raise: the default action of SIGTERM would end the test program.
  Wow_SignauxInstalle();
  HFEN h = Cree(100, TableQuitte, 2);
  // raise returns only after the signal's handler has run, so the signal arrives before the loop
  // starts. The close request has to wait for the loop, which then runs the WOW_FERME row.
  std::raise(SIGTERM);
  EXPECT_EQ(Wow_Boucle(), 0);
  EXPECT_EQ(journal, std::vector<std::string>{"ferme"});
  EXPECT_NE(Fenetre(h), nullptr);
}

// An X server that has ended leaves its socket closed: a write to it is an
// error the program sees, not a SIGPIPE that kills it before it can store.
TEST_F(Dispatch, AWriteToAClosedConnectionFailsWithoutEndingTheProgram) {
  // The same call that prepares for SIGTERM also keeps SIGPIPE from ending the process, and then
  // write reports the error itself.
  Wow_SignauxInstalle();
  int paire[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, paire), 0);
  close(paire[1]);
  const char octet = 0;
  // Cleared so that the EPIPE checked below can only come from after this point.
  errno = 0;
  EXPECT_EQ(write(paire[0], &octet, 1), -1);  // without the handler the test ends here
  EXPECT_EQ(errno, EPIPE);
  close(paire[0]);
}

// ---- the menu and the window's shape ----------------------------------------

const WOW_EVNTFONCTION TableMenu[] = {
    {WOW_MENU, 1040, Note<1040>},  // Game, New
    {WOW_MENU, 1041, Note<1041>},  // Game, Quit
    {WOW_MENU, 1042, Note<1042>},  // Options
    {WOW_MENU, 1043, Note<1043>},  // Info, Best of
    {WOW_MENU, 1044, Note<1044>},  // Info, About
    {WOW_MENU, 1046, Note<1046>},  // Info, How to play
};

TEST_F(Dispatch, MenuOneHundredDeliversItsCommands) {
  HFEN h = Cree(100, TableMenu, 6);
  struct Cas {
    const char *menu;  // null: on the menu bar itself
    const char *item;
    const char *attendu;
  };
  const Cas cas[] = {
      {"&Game", "&New", "1040@0"},     {"&Game", "&Quit", "1041@0"},  {nullptr, "&Options", "1042@0"},
      {"&Info", "&Best of", "1043@0"}, {"&Info", "&About", "1044@0"}, {"&Info", "How to &play", "1046@0"},
  };
  QMenuBar *barre = Fenetre(h)->menuBar();
  QStringList titres;
  for (QAction *a : barre->actions()) titres << a->text();
  EXPECT_EQ(titres, (QStringList{"&Game", "&Options", "&Info"}));
  // The texts are compared with their & marks, as the actions keep them. An entry with a null menu
  // must be on the bar and have no submenu of its own, which separates the Options command from
  // the two titles that open a menu.
  for (const Cas &c : cas) {
    QAction *trouve = nullptr;
    for (QAction *a : barre->actions()) {
      if (c.menu && a->text() == c.menu && a->menu()) {
        for (QAction *b : a->menu()->actions())
          if (b->text() == c.item) trouve = b;
      } else if (!c.menu && a->text() == c.item && !a->menu()) {
        trouve = a;
      }
    }
    // Stops the test on a missing item, since trigger below would be called through a null
    // pointer.
    ASSERT_NE(trouve, nullptr) << c.item;
    journal.clear();
    // trigger runs the command's handler before it returns, so the journal can be compared at
    // once.
    trouve->trigger();
    EXPECT_EQ(journal, std::vector<std::string>{c.attendu}) << c.item;
  }
  // Game holds New, a separator and Quit.
  QMenu *jeu = barre->actions()[0]->menu();
  // An assertion that stops the test, because the next line reads the second action by its index.
  ASSERT_EQ(jeu->actions().size(), 3);
  EXPECT_TRUE(jeu->actions()[1]->isSeparator());
}

TEST_F(Dispatch, ClientAreaIsFixedBelowTheMenuBarAndPlacementMovesOnly) {
  HFEN h = Cree(100, TableMenu, 6);
  QMainWindow *f = Fenetre(h);
  QCoreApplication::processEvents();
  QWidget *client = Wow_ClientDuSlot(h);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->size(), QSize(580, 384));
  // QRect's bottom is the last row inside the rectangle, top + height - 1, so the first row below
  // the menu bar is one more.
  EXPECT_EQ(client->geometry().top(), f->menuBar()->geometry().bottom() + 1);
  EXPECT_EQ(f->height(), f->menuBar()->height() + 384);
  // Equal minimum and maximum sizes are what keep the window from being resized.
  EXPECT_EQ(f->minimumSize(), f->maximumSize());  // cannot be resized
  EXPECT_EQ(f->windowTitle(), "essai");
  QSize taille = f->size();
  // The pair is passed by address and must come back unchanged. WowFenetreTaille is then given the
  // height 424 although the client area is 384 high, and the size saved in taille must stay as it
  // was.
  int32_t tx = 580, ty = 424;
  EXPECT_EQ(WowXYFenetreDeGraphic(h, &tx, &ty), 0);
  EXPECT_EQ(tx, 580);
  EXPECT_EQ(ty, 424);
  WowFenetreTaille(h, tx, ty);
  WowFenetrePosition(h, 20, 20);
  QCoreApplication::processEvents();
  // frameGeometry includes any window frame, so the position asked for is that of the outer corner
  // and not of the client area.
  EXPECT_EQ(f->frameGeometry().topLeft(), QPoint(20, 20));
  EXPECT_EQ(f->size(), taille);
  WowFenAssignTexte(h, "Tuilerondo");
  EXPECT_EQ(f->windowTitle(), "Tuilerondo");
  EXPECT_FALSE(f->windowIcon().isNull());
}

}  // namespace
