#pragma once
// Small pieces the marathon windows share: controls placed in twips as the windows were
// designed, named by their objectName, and the fonts and colours of the design.

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QStyle>
#include <string>

#include "platform/twips.h"

namespace zv::marathon_ui {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

inline void Place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(Twips_To_Pixels(left), Twips_To_Pixels(top), Twips_To_Pixels(width),
                       Twips_To_Pixels(height));
}

inline QFont Font(const char* family, double points, bool bold = false) {
  QFont font{QString::fromLatin1(family)};
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

inline QLabel* Make_Label(QWidget* parent, const QString& name, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  return label;
}

// A label that keeps its whole text (text() gives it) and shows, when it is too long for the
// label, its start and its end with an ellipsis between them, so a long path keeps its drive
// and its last folders in sight.
class Elided_Label final : public QLabel {
 public:
  using QLabel::QLabel;
  // What the label shows at its present width.
  QString Shown_Text() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), Shown_Text(), foregroundRole());
  }
};

inline QGroupBox* Make_Frame(QWidget* parent, const char* name, const QString& caption) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QString::fromLatin1(name));
  return frame;
}

inline QLineEdit* Make_Text(QWidget* parent, const QString& name, const QString& text = {}) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(name);
  return box;
}

inline void Set_Text_Colour(QWidget* control, const QColor& colour) {
  QPalette palette = control->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  control->setPalette(palette);
}

inline void Set_Back_Colour(QWidget* control, const QColor& colour) {
  QPalette palette = control->palette();
  palette.setColor(QPalette::Base, colour);
  control->setPalette(palette);
}

}  // namespace zv::marathon_ui
