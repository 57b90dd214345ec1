#pragma once
// frm_dualentry: the duplicate-entry dialog. "Set time" for a competitor who already has an entry
// in the heat stores nothing and shows this dialog modally: the operator can look at the earlier
// entry's field, go back to the current one, keep the earlier entry or replace it with the
// current one. It acts only through the set-time window's operations.

#include <QDialog>

class QPushButton;

namespace zv {

class frm_dualentry final : public QDialog {
 public:
  frm_dualentry();
  ~frm_dualentry() override;

  // Opens with "Show earlier entry" enabled and returns when the dialog is hidden.
  void Show_Modal();

  void Command_show_old_Click();
  void Command_show_current_Click();
  void CancelButton_Click();
  void Override_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // "Show earlier entry" enabled while the earlier entry is not on screen, "Show current
  // position" while it is.
  void Show_View_Buttons(bool previous_shown);

  QPushButton* Command_show_current_ = nullptr;
  QPushButton* Command_show_old_ = nullptr;
  QPushButton* CancelButton_ = nullptr;
  QPushButton* Override_ = nullptr;
};

}  // namespace zv
