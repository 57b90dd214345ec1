/*
 * Registers the font substitutes first, as they need no application object, and then sets the
 * widget style, which does.
 */
#include "platform/ui/design_look.h"

#include <QApplication>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <cstdlib>

namespace zv {

void Install_Design_Look() {
  const QString face = QStringLiteral("Liberation Sans");
  for (const char* design : {"MS Sans Serif", "Microsoft Sans Serif"}) {
    const QString name = QString::fromLatin1(design);
    if (!QFont::substitutes(name).contains(face)) QFont::insertSubstitution(name, face);
  }
  // Without a widgets application there is no style to set, yet the substitutes registered above
  // stay in force.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  // A variable set to empty text counts as not set.
  if (const char* chosen = std::getenv("QT_STYLE_OVERRIDE"); chosen && *chosen) return;
  const QString classic = QStringLiteral("Windows");
  if (QApplication::style()->name().compare(classic, Qt::CaseInsensitive) == 0) return;
  if (QStyle* style = QStyleFactory::create(classic)) QApplication::setStyle(style);
}

}  // namespace zv
