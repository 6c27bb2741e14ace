// A main window in slot 0, as the game has while its dialogs run.
#pragma once
#include <gtest/gtest.h>

#include "layer/prive/wowslots.h"
#include "layer/wow.h"

class AvecFenetre : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
