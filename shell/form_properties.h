#pragma once
// Form_properties ("Zevarine File properties"): the open recording's facts as an editable text,
// one labelled fact per line, under the recording's full path; "Print" prints both as they stand,
// edits included. The Extras item "File properties" fills and shows it; "OK" unloads it.

#include <QWidget>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zv {

class Form_properties final : public QWidget {
 public:
  static constexpr const char* Form_Name = "Form_properties";

  Form_properties();
  ~Form_properties() override;

  // Fills the window: the path above, the facts in the text box.
  void Fill(const std::string& file_name, const std::string& properties);

  void Command_OK_Click();
  void Command_Print_Click();

 private:
  QLabel* Label_FileName_ = nullptr;
  QPlainTextEdit* Text_properties_ = nullptr;
  QPushButton* Command_OK_ = nullptr;
  QPushButton* Command_Print_ = nullptr;
};

}  // namespace zv
