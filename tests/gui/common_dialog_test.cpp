/*
 * Puts an open-file dialog through its paces with scripted answers in place of a user: one
 * ShowOpen call takes one prepared answer, and the answerer records the title, filters and folder
 * it was offered. A test sets up its answerer first, then opens the dialog, then compares FileName
 * and the record. The two folders let a test tell where the dialog reopened.
 */
#include "platform/common_dialog.h"

#include <gtest/gtest.h>

#include "file_chooser_answerer.h"
#include "gui_support.h"
#include "temp_dir.h"

namespace {

using testing_support::FileChooserAnswerer;
using testing_support::filter_passes;
using testing_support::TempDir;

class ToolkitOpenDialogTest : public ::testing::Test {
 protected:
  ToolkitOpenDialogTest() : dialog(&owner) {
    dialog.DialogTitle = "Open Local Web Page";
    dialog.CancelError = true;
    dialog.Filter = "Web Pages (*.htm;*.html)|*.htm;*.html|All files (*.*)|*.*";
    testing_support::write_file(first / "page.htm", "<p>");
    testing_support::write_file(first / "README", "");
    testing_support::write_file(second / "other.HTML", "<p>");
    owner.show();
  }
  Gtk::Window owner;
  platform::CommonDialog dialog;
  TempDir first, second;
};

TEST_F(ToolkitOpenDialogTest, OffersTheFiltersAndReturnsTheChosenPath) {
  FileChooserAnswerer answerer({{first / "page.htm"}});
  dialog.ShowOpen();
  EXPECT_EQ(dialog.FileName, first / "page.htm");
  ASSERT_EQ(answerer.seen().size(), 1u);
  const auto& seen = answerer.seen()[0];
  EXPECT_EQ(seen.title, "Open Local Web Page");
  ASSERT_EQ(seen.filters.size(), 2u);
  EXPECT_EQ(seen.filters[0]->get_name(), "Web Pages (*.htm;*.html)");
  EXPECT_EQ(seen.filters[1]->get_name(), "All files (*.*)");
  EXPECT_EQ(seen.filter_index, 0);
  const struct {
    int filter;
    std::string name;
    bool passes;
  } cases[] = {
      {0, "page.htm", true}, {0, "PAGE.HTM", true}, {0, "a.Html", true},    {0, "notes.txt", false},
      {0, "README", false},  {1, "README", true},   {1, "notes.txt", true},
  };
  // PAGE.HTM and a.Html pass filter 0, so its patterns ignore case. README has no dot yet passes
  // filter 1, so *.* must admit names without an extension.
  for (const auto& c : cases)
    EXPECT_EQ(filter_passes(seen.filters[c.filter], c.name), c.passes) << c.filter << " " << c.name;
}

TEST_F(ToolkitOpenDialogTest, OpensAgainWhereItWasLeft) {
  FileChooserAnswerer answerer({{first / "README", 1}, {second / "other.HTML"}, {}});
  dialog.ShowOpen();
  dialog.ShowOpen();
  EXPECT_EQ(dialog.FileName, second / "other.HTML");
  // The third answer is empty, which counts as cancelling. With CancelError set that comes out as
  // an exception, and FileName keeps the second choice.
  EXPECT_THROW(dialog.ShowOpen(), platform::CommonDialogError);
  EXPECT_EQ(dialog.FileName, second / "other.HTML");
  ASSERT_EQ(answerer.seen().size(), 3u);
  EXPECT_EQ(answerer.seen()[1].folder, first.path());
  EXPECT_EQ(answerer.seen()[1].filter_index, 1);
  EXPECT_EQ(answerer.seen()[2].folder, second.path());
}

}  // namespace
