#pragma once
// Form_Zevarine_marathon: the marathon heat registration window. It exists once, is created on
// first use and is reached by its name; its grid, clock and plan file come with the marathon
// work.

#include <QWidget>

namespace zv {

class Form_Zevarine_marathon final : public QWidget {
 public:
  Form_Zevarine_marathon();
  ~Form_Zevarine_marathon() override;
};

}  // namespace zv
