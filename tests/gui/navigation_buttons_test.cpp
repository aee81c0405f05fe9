/*
 * Clicks the navigation buttons against a fake browser and checks two things each time: which
 * operation the browser was asked for, and where the focus ended up. The four cmdNav buttons hand
 * the focus to the page when their operation succeeds, while cmdRUR keeps it. The set-up reports
 * Back and Forward as possible first, since they cannot be clicked before that.
 */
#include <gtest/gtest.h>
#include <glibmm/exceptionhandler.h>

#include <string>

#include "browser/browser_control.h"
#include "commands/navigation_buttons.h"
#include "config.h"
#include "form_fixture.h"

namespace {

using testing_support::FakeBrowser;
using testing_support::FormTest;

class NavigationButtonsTest : public FormTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::show_and_focus(*form));
    // Back and Forward can be clicked once the control reports them possible.
    Brow->CommandStateChange.emit(browser::CSC_NAVIGATEBACK, true);
    Brow->CommandStateChange.emit(browser::CSC_NAVIGATEFORWARD, true);
  }
  // Clicks the button as the user does, from the button itself holding the focus.
  void click(Gtk::Button& button) {
    button.grab_focus();
    // A failed ASSERT returns from click only, so the calling test goes on without the click.
    ASSERT_TRUE(button.has_focus());
    button.clicked();
  }
};

TEST_F(NavigationButtonsTest, EachButtonCallsItsOperationAndHandsTheFocusToThePage) {
  const char* operations[] = {"GoBack", "GoForward", "Stop", "Refresh"};
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(operations[index]);
    Brow->calls.clear();
    click(form->cmdNav[index]);
    EXPECT_EQ(Brow->calls, (std::vector<FakeBrowser::Call>{{operations[index]}}));
    EXPECT_TRUE(Brow->widget().has_focus());
  }
}

TEST_F(NavigationButtonsTest, AnIndexOutsideTheArrayOnlyMovesTheFocus) {
  // One past the last button, one before the first, and the largest int16_t. No button sends
  // these, so the handler is called directly.
  for (int16_t Index : {4, -1, 32767}) {
    SCOPED_TRACE(Index);
    // Takes the focus off the page again, or the second and third rounds would find it there
    // already.
    form->cmdNav[2].grab_focus();
    commands::on_cmdNav_Click(*Brow, Index);
    EXPECT_TRUE(Brow->calls.empty());
    EXPECT_TRUE(Brow->widget().has_focus());
  }
}

TEST_F(NavigationButtonsTest, RurOpensTheSiteShortcutAndKeepsTheFocus) {
  click(form->cmdRUR);
  const std::string address =
      "http://" + std::string(config::kSiteShortcutHost) +
      "/vb/scripts/BrowseCategoryOrSearchResults.asp?grpCategories=-1&optSort=DateDescending"
      "&txtMaxNumberOfEntriesPerPage=10&blnNewestCode=TRUE&blnResetAllVariables=TRUE&lngWId=1";
  EXPECT_EQ(Brow->calls, (std::vector<FakeBrowser::Call>{{"Navigate", address}}));
  EXPECT_TRUE(form->cmdRUR.has_focus());
}

TEST_F(NavigationButtonsTest, AFailingOperationIsReportedAndLeavesTheFocus) {
  std::vector<std::string> reported;
  // glibmm catches what a signal handler throws and passes it to the handlers registered here, so
  // the exception never comes back through clicked(). The bare throw raises the current exception
  // again to get at its text.
  sigc::connection boundary = Glib::add_exception_handler([&] {
    try {
      throw;
    } catch (const std::exception& failure) {
      reported.push_back(failure.what());
    }
  });
  for (const char* member : {"GoBack", "Refresh"}) {
    SCOPED_TRACE(member);
    Brow->failing = {member};
    Gtk::Button& button = form->cmdNav[std::string(member) == "GoBack" ? 0 : 3];
    click(button);
    EXPECT_TRUE(button.has_focus());
  }
  // The handler refers to the local list, so it must be gone before the test returns.
  boundary.disconnect();
  EXPECT_EQ(reported, (std::vector<std::string>{"GoBack failed", "Refresh failed"}));
}

}  // namespace
