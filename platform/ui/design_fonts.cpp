/*
 * Registers Liberation Sans as Qt's substitute for the two design face names; the contains test
 * keeps repeated calls from adding it twice.
 */
#include "platform/ui/design_fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace zv {

void Install_Design_Fonts() {
  const QString face = QStringLiteral("Liberation Sans");
  for (const char* design : {"MS Sans Serif", "Microsoft Sans Serif"}) {
    const QString name = QString::fromLatin1(design);
    if (!QFont::substitutes(name).contains(face)) QFont::insertSubstitution(name, face);
  }
}

}  // namespace zv
