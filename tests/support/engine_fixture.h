// A main window with the real engine, an in-memory settings store and an application
// folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "browser/webkit_browser.h"
#include "gui_support.h"
#include "memory_settings_store.h"
#include "temp_dir.h"

namespace testing_support {

class EngineFormTest : public ::testing::Test {
 protected:
  EngineFormTest() {
    auto browser = std::make_unique<browser::WebKitBrowser>();
    Brow = browser.get();
    form = std::make_unique<app::Form1>(std::move(browser), settings, folder.path());
  }

  // Starts the window as the program does and waits until the start page is shown.
  bool load_and_show() {
    form->Form_Load();
    form->show();
    return run_until([&] { return Brow->LocationName() == "Quillmere"; });
  }

  TempDir folder;
  MemorySettingsStore settings;
  browser::WebKitBrowser* Brow = nullptr;
  std::unique_ptr<app::Form1> form;
};

}  // namespace testing_support
