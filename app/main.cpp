#include <QApplication>
#include <QLabel>

#include "core/globals.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Zevarine replay — photo-finish timing of regattas.\n"
                               "The main window is not built yet."));
  window.setWindowTitle(QString::fromUtf8(zv::Program_Title));
  window.setMargin(24);
  window.show();
  return app.exec();
}
