// The window registry: windows by name, load order, created on first use, unloaded with their
// query-unload handling.
#include "core/ui/window_registry.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace zv {
namespace {

class Registered_Window : public QWidget {
 public:
  explicit Registered_Window(const char* name) {
    setObjectName(QString::fromLatin1(name));
    Window_Loaded(this);
  }
  ~Registered_Window() override { Window_Unloaded(this); }

  int query_unloads = 0;
  bool refuse = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++query_unloads;
    if (refuse) event->ignore();
  }
};

class Results_Window : public Registered_Window {
 public:
  Results_Window() : Registered_Window("Frm_results") {}
};

void Delete_Unloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class Window_Registry_Test : public ::testing::Test {
 protected:
  void TearDown() override {
    for (QWidget* w : Loaded_Windows()) Unload_Window(w);
    Delete_Unloaded();
  }
};

TEST_F(Window_Registry_Test, LoadedWindowsByNameWithoutRegardToCase) {
  Results_Window& results = Form<Results_Window>();
  EXPECT_TRUE(IsLoaded("frm_results"));
  EXPECT_TRUE(IsLoaded("FRM_RESULTS"));
  EXPECT_FALSE(IsLoaded("Frm_result"));
  EXPECT_EQ(Loaded_Window("frm_Results"), &results);
  EXPECT_EQ(&Form<Results_Window>(), &results);

  EXPECT_TRUE(Unload_Window(&results));
  EXPECT_EQ(results.query_unloads, 1);
  EXPECT_FALSE(IsLoaded("frm_results"));
  Delete_Unloaded();
  EXPECT_FALSE(IsLoaded("frm_results"));
}

TEST_F(Window_Registry_Test, UsingAnUnloadedWindowLoadsANewOne) {
  Results_Window* first = &Form<Results_Window>();
  Unload_Window(first);
  // Not yet deleted, but no longer the window: the next use loads a fresh one.
  Results_Window* second = &Form<Results_Window>();
  EXPECT_NE(second, first);
  EXPECT_TRUE(IsLoaded("Frm_results"));
  EXPECT_EQ(second->query_unloads, 0);
}

TEST_F(Window_Registry_Test, LoadOrderAndARefusedUnload) {
  auto* main = new Registered_Window("Frm_kanot_2");
  auto* error = new Registered_Window("QVK_error_form");
  auto* results = new Registered_Window("Frm_results");
  EXPECT_EQ(Loaded_Windows(), (std::vector<QWidget*>{main, error, results}));

  error->refuse = true;
  EXPECT_FALSE(Unload_Window(error));
  EXPECT_TRUE(IsLoaded("QVK_error_form"));
  error->refuse = false;

  EXPECT_TRUE(Unload_Window(main));
  EXPECT_EQ(Loaded_Windows(), (std::vector<QWidget*>{error, results}));
  // A window that loads again joins at the end.
  Window_Unloaded(error);
  Window_Loaded(error);
  EXPECT_EQ(Loaded_Windows(), (std::vector<QWidget*>{results, error}));

  // One that deletes itself when closed goes the same way.
  results->setAttribute(Qt::WA_DeleteOnClose);
  EXPECT_TRUE(Unload_Window(results));
  Delete_Unloaded();
  EXPECT_EQ(Loaded_Windows(), (std::vector<QWidget*>{error}));
}

}  // namespace
}  // namespace zv
