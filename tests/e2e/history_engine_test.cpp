/*
 * Carries a visit history through a restart by running two forms in turn over one settings folder.
 * The first visits three pages and is unloaded; the settings file is then read with GLib alone,
 * and a new store and form load it again. Each visit is waited for before the next begins, which
 * fixes the order that the later checks expect.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "browser/webkit_browser.h"
#include "gui_support.h"
#include "platform/key_file_settings_store.h"
#include "platform/send_keys.h"
#include "temp_dir.h"

namespace {

using testing_support::run_until;

// The form owns the engine, so Brow is valid only as long as form is. The tests declare the store
// before the Window, which makes it outlive the form that was given a reference to it.
struct Window {
  Window(platform::SettingsStore& store, const std::string& app_folder) {
    auto engine = std::make_unique<browser::WebKitBrowser>();
    // Taken before the move, which leaves engine null.
    Brow = engine.get();
    form = std::make_unique<app::Form1>(std::move(engine), store, app_folder);
  }
  bool recorded(const std::string& entry) const {
    return form->cboAddress.list().find(entry).has_value();
  }
  browser::WebKitBrowser* Brow = nullptr;
  std::unique_ptr<app::Form1> form;
};

std::vector<std::string> entries_of(const history::AddressList& list) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < list.size(); ++i) texts.emplace_back(list.text(i));
  return texts;
}

TEST(HistoryEngine, VisitedPagesComeBackInReverseOrderAfterARestart) {
  testing_support::TempDir root;
  const std::string app_folder = root / "app", config = root / "config";
  std::filesystem::create_directories(app_folder);
  // The space in this folder's name shows that an entry keeps the plain path: an escaped one, with
  // %20, would not equal page_a in the final comparison.
  std::filesystem::create_directories(root / "My Pages");
  const std::string page_a = root / "My Pages/a.htm", page_b = root / "b.htm";
  testing_support::write_file(page_a, "<title>Page A</title><p>a");
  testing_support::write_file(page_b, "<title>Page B</title><p>b");
  const std::string start_page = app_folder + "/Blank.htm";

  {
    platform::KeyFileSettingsStore store(config);
    Window first(store, app_folder);
    first.form->Form_Load();
    ASSERT_TRUE(testing_support::show_and_focus(*first.form));
    ASSERT_TRUE(run_until([&] { return first.recorded(start_page); }));
    // One page typed into the address box, one asked for by the program.
    first.form->cboAddress.entry().grab_focus();
    first.form->cboAddress.entry().set_text(page_a);
    platform::SendKeys("{ENTER}");
    ASSERT_TRUE(run_until([&] { return first.recorded(page_a); }));
    first.Brow->Navigate2(page_b);
    ASSERT_TRUE(run_until([&] { return first.recorded(page_b); }));
    // The block ends right after this, so the first form and its store are gone before the file is
    // read.
    first.form->Unload(app::vbFormControlMenu);
  }

  // The file holds the count and one key per entry, the last visit first.
  std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), &g_key_file_free);
  // Parsed without the program's own store, so a mistake made alike in its reading and writing
  // cannot hide.
  ASSERT_TRUE(g_key_file_load_from_file(file.get(), (config + "/Quillmere/settings.ini").c_str(),
                                        G_KEY_FILE_NONE, nullptr));
  gchar** groups = g_key_file_get_groups(file.get(), nullptr);
  EXPECT_EQ(std::vector<std::string>(groups, groups + g_strv_length(groups)),
            std::vector<std::string>{"Settings"});
  g_strfreev(groups);
  gchar** keys = g_key_file_get_keys(file.get(), "Settings", nullptr, nullptr);
  // Equality of the sets also rules out leftover keys: three visits give the indexes 0 to 2, with
  // two spaces before each digit.
  EXPECT_EQ(std::set<std::string>(keys, keys + g_strv_length(keys)),
            (std::set<std::string>{"MRUcount", "MRU  0", "MRU  1", "MRU  2"}));
  g_strfreev(keys);

  platform::KeyFileSettingsStore store(config);
  // The count is stored with a leading space, which has to survive the key file's trimming of
  // values.
  EXPECT_EQ(store.GetSetting("Quillmere", "Settings", "MRUcount", ""), " 3");
  Window second(store, app_folder);
  second.form->Form_Load();
  // Visited as start page, a, b, so they come back as b, a, start page; loading must neither
  // reverse them nor add an entry.
  EXPECT_EQ(entries_of(second.form->cboAddress.list()),
            (std::vector<std::string>{page_b, page_a, start_page}));
  // Row 0 is the latest visit, so the box opens on page_b.
  EXPECT_EQ(second.form->cboAddress.get_active_row_number(), 0);
  EXPECT_EQ(second.form->cboAddress.entry().get_text(), page_b);
  EXPECT_FALSE(second.form->bUpdatingList);
}

}  // namespace
