// Entry of the end-to-end tests. No application object exists here: each
// test starts the program, which makes its own as it always does.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "joueur.h"

void JoueurApplicationCree();  // joueur.cpp

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qAddPreRoutine(JoueurApplicationCree);  // called as each application is made
  return RUN_ALL_TESTS();
}
