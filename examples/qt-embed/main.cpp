// A folder tree and a file list in a Qt program of one's own.
#include <QApplication>

#include "BrowserWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  BrowserWindow window;
  window.show();
  return QApplication::exec();
}
