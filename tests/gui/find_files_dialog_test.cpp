#include "platform/find_files_dialog.h"

#include <gtest/gtest.h>
#include <glibmm/datetime.h>
#include <glibmm/miscutils.h>
#include <sys/stat.h>

#include <cstdlib>
#include <set>

#include "file_tree.h"
#include "gui_support.h"
#include "stuck_search.h"
#include "temp_dir.h"

namespace {

using testing_support::run_until;
using testing_support::StuckSearch;
using testing_support::TempDir;
using testing_support::write_file;

constexpr char kTitle[] = "Find Files or Folders";

class FindFilesDialogTest : public ::testing::Test {
 protected:
  FindFilesDialogTest() {
    write_file(tree / "notes.txt", "Meeting at NOON");
    write_file(tree / "other.doc", "noon");
    mkdir((tree / "docs").c_str(), 0755);
    write_file(tree / "docs/manual.txt", "afternoon");
    dialog.set_look_in(tree.path());
    dialog.show();
  }

  // Each row as "name|folder|size", folders given below the tree.
  std::set<std::string> rows() const {
    // A set makes the comparison independent of the order in which the search finds things, but it
    // would also merge equal rows. Cutting off the tree's path leaves an empty folder for
    // notes.txt and "/docs" for manual.txt.
    std::set<std::string> seen;
    for (const auto& row : dialog.result_rows->children()) {
      const std::string folder = Glib::ustring(row[dialog.columns.folder]);
      seen.insert(Glib::ustring(row[dialog.columns.name]) + "|" + folder.substr(tree.path().size()) +
                  "|" + Glib::ustring(row[dialog.columns.size]));
    }
    return seen;
  }

  // The result is false if the wait gives up first, so callers assert it before they read rows or
  // status.
  bool search_ends() {
    return run_until([&] { return !dialog.searching(); });
  }

  // Starts a search that reads a file too large to finish, and waits until it reads it.
  bool start_endless_search() {
    // Widening to off_t before the shift matters: 64 << 30 is 64 GiB, too large for a 32-bit int.
    // The file is sparse, so it takes up hardly any disk space, and the text to look for is what
    // makes the search read contents at all.
    testing_support::write_sparse_file(huge, off_t{64} << 30);
    dialog.containing_field.set_text("needle");
    dialog.find_now.clicked();
    return run_until([&] { return testing_support::is_open_here(huge); });
  }

  // Members are destroyed in reverse order, so the dialog goes before the folder it searches. The
  // tree must also stay above huge, whose initial value is built from it.
  TempDir tree;
  const std::string huge = tree / "huge.bin";
  platform::FindFilesDialog dialog;
};

TEST_F(FindFilesDialogTest, IsAModelessWindowWithItsTitleLookingInTheHomeFolder) {
  platform::FindFilesDialog fresh;
  EXPECT_EQ(fresh.get_title(), kTitle);
  EXPECT_FALSE(fresh.get_modal());
  EXPECT_EQ(fresh.look_in(), Glib::get_home_dir());
  EXPECT_TRUE(fresh.subfolders.get_active());
}

TEST_F(FindFilesDialogTest, SearchFillsTheListAndShowsTheCount) {
  const struct {
    const char* named;
    const char* text;
    bool subfolders;
    std::set<std::string> rows;
    const char* status;
  } cases[] = {
      {"*.txt", "", true, {"notes.txt||15 bytes", "manual.txt|/docs|9 bytes"}, "2 items found"},
      {"*.txt", "", false, {"notes.txt||15 bytes"}, "1 item found"},
      {"", "NOON", true, {"notes.txt||15 bytes", "other.doc||4 bytes", "manual.txt|/docs|9 bytes"},
       "3 items found"},
      {"doc*", "", true, {"docs||"}, "1 item found"},
      {"nothing like it", "", true, {}, "0 items found"},
  };
  // All cases run on the same dialog, so each one also shows that the rows and count of the search
  // before it were replaced. In the third case "NOON" matches "noon" and "afternoon" as well, so
  // the text search ignores case. A folder such as docs has an empty size, and only a count of one
  // takes the singular.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named + std::string(" / ") + c.text);
    dialog.named_field.set_text(c.named);
    dialog.containing_field.set_text(c.text);
    dialog.subfolders.set_active(c.subfolders);
    dialog.find_now.clicked();
    // These two checks come before any wait: the click itself must mark the search as running and
    // disable the button, which keeps a second click from starting another search.
    EXPECT_TRUE(dialog.searching());
    EXPECT_FALSE(dialog.find_now.get_sensitive());
    ASSERT_TRUE(search_ends());
    EXPECT_EQ(rows(), c.rows);
    EXPECT_EQ(dialog.status.get_text(), c.status);
    EXPECT_TRUE(dialog.find_now.get_sensitive());
    EXPECT_FALSE(dialog.stop.get_sensitive());
  }
}

TEST_F(FindFilesDialogTest, ManyResultsAllReachTheList) {
  mkdir((tree / "many").c_str(), 0755);
  for (int i = 0; i < 1700; ++i) write_file(tree / ("many/" + std::to_string(i) + ".log"), "");
  dialog.named_field.set_text("*.log");
  dialog.find_now.clicked();
  ASSERT_TRUE(search_ends());
  // The rows are counted directly and compared with the status as well, so a shortfall in either
  // one shows, whether finds were lost on the way to the list or left out of the count.
  EXPECT_EQ(dialog.result_rows->children().size(), 1700u);
  EXPECT_EQ(dialog.status.get_text(), "1700 items found");
}

TEST_F(FindFilesDialogTest, SearchesTheFolderChosenWithTheButton) {
  dialog.look_in_button.set_filename(tree / "docs");  // as picking it from the button's list does
  dialog.named_field.set_text("*.txt");
  dialog.find_now.clicked();
  ASSERT_TRUE(search_ends());
  // The folder still reads "/docs" although the search began there, because rows() cuts off the
  // tree's path and not the look-in folder. The absence of notes.txt shows that the button's
  // choice replaced the tree.
  EXPECT_EQ(rows(), std::set<std::string>{"manual.txt|/docs|9 bytes"});
}

TEST_F(FindFilesDialogTest, ShowsWhenEachResultWasModified) {
  // The first stamp is the access time and the second the modification time; utimensat takes them
  // in that order.
  const timespec stamps[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (tree / "notes.txt").c_str(), stamps, 0), 0);
  dialog.named_field.set_text("notes.txt");
  dialog.find_now.clicked();
  ASSERT_TRUE(search_ends());
  ASSERT_EQ(dialog.result_rows->children().size(), 1u);
  const auto row = *dialog.result_rows->children().begin();
  EXPECT_EQ(row[dialog.columns.modified_seconds], 1700000000);
  // The expected text is formatted in local time too, so the test holds in whatever time zone it
  // runs.
  EXPECT_EQ(Glib::ustring(row[dialog.columns.modified]),
            Glib::DateTime::create_now_local(int64_t{1700000000}).format("%Y-%m-%d %H:%M"));
}

TEST_F(FindFilesDialogTest, StopEndsTheSearchAndKeepsWhatWasFound) {
  ASSERT_TRUE(start_endless_search());
  EXPECT_EQ(dialog.status.get_text().substr(0, 10), "Searching:");
  EXPECT_TRUE(dialog.stop.get_sensitive());
  dialog.stop.clicked();
  ASSERT_TRUE(search_ends());
  // Once searching() turns false the file must already be closed, so after Stop the dialog counts
  // as searching until the reading has really ended.
  EXPECT_FALSE(testing_support::is_open_here(huge));
  // Building the text from the list's own row count makes the message and the list agree, with the
  // plural for zero.
  EXPECT_EQ(dialog.status.get_text(),
            "Search stopped: " + std::to_string(dialog.result_rows->children().size()) +
                (dialog.result_rows->children().size() == 1 ? " item found" : " items found"));
  EXPECT_TRUE(dialog.find_now.get_sensitive());
  EXPECT_FALSE(dialog.stop.get_sensitive());
}

TEST_F(FindFilesDialogTest, NewSearchStopsTheSearchAndClearsTheListAndTheFields) {
  // Filling this field, as the helper fills the other one, gives New Search something to clear.
  dialog.named_field.set_text("*");
  ASSERT_TRUE(start_endless_search());
  dialog.new_search.clicked();
  // Unlike Stop, New Search is checked without a wait: the dialog gives up the old search at once,
  // even while its file is still open.
  EXPECT_FALSE(dialog.searching());
  // The search stops by itself, and what it handed over on its way out stays out of the list.
  ASSERT_TRUE(run_until([&] { return !testing_support::is_open_here(huge); }));
  // Events still queued by the old search are handled here. Without this, the list could look
  // empty merely because they had not arrived yet.
  testing_support::pump();
  EXPECT_EQ(dialog.result_rows->children().size(), 0u);
  EXPECT_EQ(dialog.named_field.get_text(), "");
  EXPECT_EQ(dialog.containing_field.get_text(), "");
  EXPECT_EQ(dialog.status.get_text(), "");
  EXPECT_TRUE(dialog.find_now.get_sensitive());
  EXPECT_FALSE(dialog.stop.get_sensitive());
}

// A search stuck in a read of a hung file system holds up neither New Search nor the window,
// and what it finds once it comes back is shown nowhere.
TEST(FindFilesDialogStuckSearch, NewSearchDoesNotWaitForItNorShowsWhatItFindsLater) {
  // Declared before the dialog so that it is destroyed after it.
  StuckSearch search;
  platform::FindFilesDialog dialog(search.search());
  dialog.show();
  dialog.find_now.clicked();
  // The row proves that the first find was delivered, and the next wait that the search is now
  // blocked, so the click below falls squarely within the blocked read.
  ASSERT_TRUE(run_until([&] { return dialog.result_rows->children().size() == 1; }));
  ASSERT_TRUE(search.wait_until_stuck());
  dialog.new_search.clicked();
  // Only let_go() further down frees the search, so finding it still stuck here shows that the
  // click returned without waiting for it.
  EXPECT_TRUE(search.stuck()) << "New Search waited for the search";
  EXPECT_FALSE(dialog.searching());
  EXPECT_TRUE(dialog.find_now.get_sensitive());
  search.let_go();
  ASSERT_TRUE(run_until([&] { return search.thread_ended(); }));
  testing_support::pump();
  EXPECT_EQ(dialog.result_rows->children().size(), 0u);
  EXPECT_EQ(dialog.status.get_text(), "");
}

TEST(FindFilesDialogStuckSearch, TheDialogGoesWithoutWaitingForIt) {
  StuckSearch search;
  auto dialog = std::make_unique<platform::FindFilesDialog>(search.search());
  dialog->show();
  dialog->find_now.clicked();
  // Once the first find is taken, the search's next one would wake the dialog again.
  ASSERT_TRUE(run_until([&] { return dialog->result_rows->children().size() == 1; }));
  ASSERT_TRUE(search.wait_until_stuck());
  // The dialog is destroyed while its search is blocked. A destructor that joined the search would
  // hang here, since let_go() comes later.
  dialog.reset();
  EXPECT_TRUE(search.stuck()) << "the dialog waited for its search as it went";
  // Coming back, the search finds and ends with nothing of the dialog left to reach.
  search.let_go();
  ASSERT_TRUE(run_until([&] { return search.thread_ended(); }));
  // Runs whatever the search queued as it ended, which would bring out a callback still aimed at
  // the destroyed dialog.
  testing_support::pump();
}

TEST_F(FindFilesDialogTest, ClosingTheDialogStopsItsSearch) {
  ASSERT_TRUE(start_endless_search());
  dialog.close();
  ASSERT_TRUE(run_until([&] { return !dialog.get_visible(); }));
  ASSERT_TRUE(search_ends());
  EXPECT_FALSE(testing_support::is_open_here(huge));
}

TEST_F(FindFilesDialogTest, FailuresAreShownInAMessageBox) {
  // One answerer serves both failures and its record grows, so the second message is at index 1.
  testing_support::MessageBoxAnswerer answerer;
  // A look-in folder that is gone.
  dialog.set_look_in(tree / "gone");
  dialog.find_now.clicked();
  ASSERT_TRUE(run_until([&] { return answerer.seen().size() == 1; }));
  EXPECT_EQ(answerer.seen()[0].title, kTitle);
  EXPECT_EQ(answerer.seen()[0].text,
            "Cannot search in " + (tree / "gone") + ": No such file or directory");
  EXPECT_FALSE(dialog.searching());

  // A result removed since it was found.
  dialog.set_look_in(tree.path());
  dialog.named_field.set_text("notes.txt");
  dialog.find_now.clicked();
  ASSERT_TRUE(search_ends());
  ASSERT_EQ(dialog.result_rows->children().size(), 1u);
  std::remove((tree / "notes.txt").c_str());
  dialog.results.row_activated(Gtk::TreePath("0"), *dialog.results.get_column(0));
  ASSERT_TRUE(run_until([&] { return answerer.seen().size() == 2; }));
  EXPECT_EQ(answerer.seen()[1].title, kTitle);
  // Calling rfind with position 0 tests for a prefix, which leaves the reason after the colon
  // open.
  EXPECT_EQ(answerer.seen()[1].text.rfind("Cannot open " + (tree / "notes.txt") + ": ", 0), 0u)
      << answerer.seen()[1].text;
}

// The desktop's default application for plain text is, here, a script that notes what it
// was asked to open. GIO reads the applications once, so this wants a process of its own, as
// CTest gives every test.
TEST(FindFilesDialogOpening, ActivatingAResultOpensItWithTheDefaultApplication) {
  testing_support::MessageBoxAnswerer answerer;
  TempDir home;
  const std::string marker = home / "opened";
  mkdir((home / "data").c_str(), 0755);
  mkdir((home / "data/applications").c_str(), 0755);
  mkdir((home / "config").c_str(), 0755);
  // The script prints its argument without a newline, so the marker file holds exactly the path it
  // was given.
  write_file(home / "opener", "#!/bin/sh\nprintf '%s' \"$1\" > '" + marker + "'\n");
  chmod((home / "opener").c_str(), 0755);
  write_file(home / "data/applications/quillmere-test-opener.desktop",
             "[Desktop Entry]\nType=Application\nName=Opener\nExec=" + (home / "opener") +
                 " %f\nMimeType=text/plain;\n");
  write_file(home / "config/mimeapps.list",
             "[Default Applications]\ntext/plain=quillmere-test-opener.desktop\n");
  // Both must be set before GIO first looks up applications: the data folder holds the desktop
  // entry, and the config folder names it as the default for text/plain.
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);

  TempDir tree;
  write_file(tree / "notes.txt", "Meeting at noon");
  platform::FindFilesDialog dialog;
  dialog.set_look_in(tree.path());
  dialog.named_field.set_text("notes.txt");
  dialog.show();
  dialog.find_now.clicked();
  ASSERT_TRUE(run_until([&] { return !dialog.searching(); }));
  ASSERT_EQ(dialog.result_rows->children().size(), 1u);
  dialog.results.row_activated(Gtk::TreePath("0"), *dialog.results.get_column(0));
  // The opener is a separate process that may write after the activation returns, hence the
  // polling.
  EXPECT_TRUE(run_until([&] { return testing_support::read_file(marker) == tree / "notes.txt"; }))
      << testing_support::read_file(marker);
  // The message after << is evaluated only when the check fails, so seen()[0] is not read from an
  // empty record.
  EXPECT_TRUE(answerer.seen().empty()) << answerer.seen()[0].text;
}

}  // namespace
