#pragma once
// Frm_Zevarine_Marathon_settime: the marathon set-time window, in which the operator records each
// competitor's finish. It exists once and is created on first use; its entries come with the
// marathon work.

#include <QWidget>

namespace zv {

class Frm_Zevarine_Marathon_settime final : public QWidget {
 public:
  Frm_Zevarine_Marathon_settime();
  ~Frm_Zevarine_Marathon_settime() override;
};

}  // namespace zv
