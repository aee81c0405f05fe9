// A main window with a fake browser control, an in-memory settings store and an
// application folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "fake_browser.h"
#include "gui_support.h"
#include "memory_settings_store.h"
#include "temp_dir.h"

namespace testing_support {

class FormTest : public ::testing::Test {
 protected:
  FormTest() {
    auto browser = std::make_unique<FakeBrowser>();
    Brow = browser.get();
    form = std::make_unique<app::Form1>(std::move(browser), settings, folder.path());
  }

  TempDir folder;
  MemorySettingsStore settings;
  FakeBrowser* Brow = nullptr;
  std::unique_ptr<app::Form1> form;
};

}  // namespace testing_support
