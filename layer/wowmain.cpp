// Program entry: the start and end order of the window layer.
#include <QApplication>

#include "layer/dow.h"
#include "layer/gow.h"
#include "layer/wow.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  GowSystemeInit();
  WowSystemeInit();
  WowAppliInit();
  int code = app.exec();
  WowAppliTermine();
  DowArretToutes();
  return code;
}
