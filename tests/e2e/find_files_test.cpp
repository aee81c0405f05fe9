/*
 * Sends the engine's Find command from a loaded form and follows it to the dialog it brings up,
 * then to the rows a search leaves there. Both tests reach that dialog through GTK's list of
 * toplevel windows, then set its fields and press its button directly. A search goes on while the
 * main loop runs, so the rows are read only after searching() has turned false.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/find_files_dialog.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::run_until;

// GTK lists hidden toplevels too, so a dialog that was closed but not destroyed still counts here.
std::vector<platform::FindFilesDialog*> find_files_dialogs() {
  std::vector<platform::FindFilesDialog*> found;
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* dialog = dynamic_cast<platform::FindFilesDialog*>(window)) found.push_back(dialog);
  return found;
}

TEST_F(EngineFormTest, FindCommandShowsOneFindFilesDialogOverTheWindow) {
  ASSERT_TRUE(load_and_show());
  EXPECT_TRUE(find_files_dialogs().empty());
  Brow->ExecWB(browser::OLECMDID_FIND, browser::OLECMDEXECOPT_DONTPROMPTUSER);
  ASSERT_EQ(find_files_dialogs().size(), 1u);
  platform::FindFilesDialog& dialog = *find_files_dialogs()[0];
  ASSERT_TRUE(run_until([&] { return dialog.get_mapped(); }));
  EXPECT_EQ(dialog.get_title(), "Find Files or Folders");
  EXPECT_EQ(dialog.get_transient_for(), form.get());

  // Closed and asked for again, the same dialog comes back.
  dialog.close();
  // Without this wait, the later get_mapped() could still be answered by the first showing.
  ASSERT_TRUE(run_until([&] { return !dialog.get_visible(); }));
  Brow->ExecWB(browser::OLECMDID_FIND, browser::OLECMDEXECOPT_DONTPROMPTUSER);
  // Comparing whole vectors checks count and identity at once: a second dialog beside the hidden
  // one would fail.
  EXPECT_EQ(find_files_dialogs(), std::vector<platform::FindFilesDialog*>{&dialog});
  EXPECT_TRUE(run_until([&] { return dialog.get_mapped(); }));

  // It searches while the page stays live.
  testing_support::write_file(folder / "found.txt", "");
  dialog.set_look_in(folder.path());
  // The pattern is in capitals and the file's name is not, so a match shows that case is ignored.
  dialog.named_field.set_text("*.TXT");
  dialog.find_now.clicked();
  ASSERT_TRUE(run_until([&] { return !dialog.searching(); }));
  ASSERT_EQ(dialog.result_rows->children().size(), 1u);
  const auto row = *dialog.result_rows->children().begin();
  EXPECT_EQ(Glib::ustring(row[dialog.columns.name]), "found.txt");
}

TEST_F(EngineFormTest, StarDotStarFindsEveryNameFoldersWithoutADotToo) {
  ASSERT_TRUE(load_and_show());
  const std::string tree = folder / "tree";
  // mkdir makes one level at a time, so parents stand before their children; "" makes the tree's
  // own folder.
  for (const char* made : {"", "/src", "/src/lib", "/src/lib.d", "/docs"})
    ASSERT_EQ(mkdir((tree + made).c_str(), 0755), 0) << made;
  testing_support::write_file(tree + "/src/Makefile", "");
  testing_support::write_file(tree + "/docs/guide.txt", "");
  Brow->ExecWB(browser::OLECMDID_FIND, browser::OLECMDEXECOPT_DONTPROMPTUSER);
  ASSERT_EQ(find_files_dialogs().size(), 1u);
  platform::FindFilesDialog& dialog = *find_files_dialogs()[0];
  dialog.set_look_in(tree);
  dialog.named_field.set_text("*.*");
  dialog.find_now.clicked();
  ASSERT_TRUE(run_until([&] { return !dialog.searching(); }));
  std::set<std::string> found;
  // Each row becomes a path below the tree: folder tree + "/src" with name "lib" gives "/src/lib",
  // and a row directly in the tree gives "" + "/src".
  for (const auto& row : dialog.result_rows->children())
    found.insert(Glib::ustring(row[dialog.columns.folder]).substr(tree.size()) + "/" +
                 Glib::ustring(row[dialog.columns.name]));
  EXPECT_EQ(found, (std::set<std::string>{"/src", "/src/lib", "/src/lib.d", "/src/Makefile",
                                          "/docs", "/docs/guide.txt"}));
}

}  // namespace
