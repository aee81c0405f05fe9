// Downloads with the real engine: what the view cannot show, or what a site sends as an
// attachment, is saved where the save dialog says, and only there.
#include <gtest/gtest.h>
#include <glibmm/main.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/messagedialog.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "browser/downloads.h"
#include "browser/save_location.h"
#include "config.h"
#include "engine_fixture.h"
#include "http_server.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::read_file;
using testing_support::run_until;
using testing_support::TempDir;
using testing_support::write_file;

// Answers the save dialog's question in its place, a moment later, as a user would.
class FakeChooser : public browser::SaveLocationChooser, public sigc::trackable {
 public:
  void choose(Gtk::Window* parent, const std::string& suggested_name, Answer answer) override {
    asked.push_back(suggested_name);
    had_parent = parent != nullptr;
    answer_ = std::move(answer);
    Glib::signal_idle().connect_once(sigc::mem_fun(*this, &FakeChooser::reply));
  }

  std::deque<std::optional<std::string>> replies;  // a path, or nothing for Cancel
  std::vector<std::string> asked;
  bool had_parent = false;

 private:
  void reply() {
    std::optional<std::string> path;
    if (!replies.empty()) {
      path = replies.front();
      replies.pop_front();
    }
    answer_(path);
  }
  Answer answer_;
};

bool ends_download(const std::string& status) {
  return status.starts_with(config::kStatusDownloadSaved) ||
         status.starts_with(config::kStatusDownloadFailed) ||
         status.starts_with(config::kStatusDownloadCancelled);
}

template <typename Dialog>
Dialog* visible_dialog() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* found = dynamic_cast<Dialog*>(window); found && found->get_visible()) return found;
  return nullptr;
}

class DownloadTest : public EngineFormTest {
 protected:
  void SetUp() override {
    // The file dialog keeps its settings in memory, not in the user's own store by way of the
    // test's private bus, which would end the test process when the bus goes.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    ASSERT_TRUE(load_and_show());
    Brow->StatusTextChange.connect([this](const std::string& text) { statuses.push_back(text); });
    Brow->ProgressChange.connect([this](int32_t progress, int32_t) { progress_seen.push_back(progress); });
    server.add("/files/archive.zip", {archive, "application/zip"});
    server.add("/notes", {"Notes of the day", "text/plain", 200,
                          {{"Content-Disposition", "attachment; filename=\"notes.txt\""}}});
  }
  // The window goes before what its handlers here write to.
  void TearDown() override { form.reset(); }

  void use(std::unique_ptr<browser::SaveLocationChooser> chooser) {
    Brow->downloads().set_chooser(std::move(chooser));
  }
  bool download_ended() {
    return run_until([&] { return !statuses.empty() && ends_download(statuses.back()); },
                     std::chrono::seconds(20));
  }

  // The start page's own "Done" may come after the test has begun.
  long dones_since_opening() const {
    const auto opening = std::find_if(statuses.begin(), statuses.end(), [](const auto& text) {
      return text.starts_with(config::kStatusOpening);
    });
    return std::count(opening, statuses.end(), config::kStatusDone);
  }

  const std::string archive = std::string(300000, 'z') + "end";
  HttpServer server;
  TempDir downloads;
  std::vector<std::string> statuses;
  std::vector<int32_t> progress_seen;
};

TEST_F(DownloadTest, SavedWhereTheDialogSaysAndNowhereElse) {
  const struct {
    const char* what;
    std::string path;
    std::string name;     // offered in the dialog
    std::string content;  // served
    std::string before;   // in the chosen file beforehand, if any
  } cases[] = {
      {"a type the view cannot show", "/files/archive.zip", "archive.zip", archive, ""},
      {"an attachment the view could show", "/notes", "notes.txt", "Notes of the day", ""},
      {"over a file the user chose to replace", "/files/archive.zip", "archive.zip", archive,
       "older"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    const std::string target = folder / "chosen name";
    if (!c.before.empty()) write_file(target, c.before);
    auto chooser = std::make_unique<FakeChooser>();
    FakeChooser& fake = *chooser;
    fake.replies.push_back(target);
    use(std::move(chooser));
    statuses.clear();
    progress_seen.clear();

    Brow->Navigate(server.url(c.path));
    ASSERT_TRUE(download_ended());
    EXPECT_EQ(fake.asked, std::vector<std::string>{c.name});
    EXPECT_TRUE(fake.had_parent) << "the dialog belongs to the window";
    EXPECT_EQ(statuses.back(), std::string(config::kStatusDownloadSaved) + target);
    EXPECT_EQ(dones_since_opening(), 0) << ::testing::PrintToString(statuses);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(),
                        std::string(config::kStatusDownloading) + c.name + "\u2026"),
              statuses.end());
    ASSERT_FALSE(progress_seen.empty());
    EXPECT_EQ(progress_seen.back(), -1);
    EXPECT_EQ(read_file(target), c.content);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    // The page shown stays.
    EXPECT_EQ(Brow->LocationName(), "Quillmere");
  }
}

TEST_F(DownloadTest, CancelledOrFailedDownloadLeavesNothing) {
  const struct {
    const char* what;
    std::optional<std::string> reply;
    std::string status_start;
  } cases[] = {
      {"cancelled in the dialog", std::nullopt,
       std::string(config::kStatusDownloadCancelled) + "archive.zip"},
      {"a folder that is not there", downloads / "gone/archive.zip",
       std::string(config::kStatusDownloadFailed) + "archive.zip: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto chooser = std::make_unique<FakeChooser>();
    FakeChooser& fake = *chooser;
    fake.replies.push_back(c.reply);
    use(std::move(chooser));
    statuses.clear();
    Brow->Navigate(server.url("/files/archive.zip"));
    ASSERT_TRUE(download_ended());
    EXPECT_EQ(fake.asked.size(), 1u);
    EXPECT_TRUE(statuses.back().starts_with(c.status_start)) << statuses.back();
    // The load that became the download ends sooner or later than the download; it says
    // nothing over what the download says.
    EXPECT_EQ(dones_since_opening(), 0) << ::testing::PrintToString(statuses);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(downloads.path()), {}), 0);
  }
}

// The real save dialog, answered as a user would: a file that is there already is only
// replaced once the user has confirmed it.
TEST_F(DownloadTest, ExistingFileIsReplacedOnlyAfterConfirmation) {
  const struct {
    const char* what;
    int confirmation;  // the answer to "replace?"
    std::string content_after;
  } cases[] = {
      {"not confirmed", Gtk::RESPONSE_CANCEL, "older"},
      {"confirmed", Gtk::RESPONSE_ACCEPT, archive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = downloads / "archive.zip";
    write_file(target, "older");
    use(std::make_unique<browser::SaveDialogChooser>());
    statuses.clear();
    Brow->Navigate(server.url("/files/archive.zip"));

    Gtk::FileChooserDialog* dialog = nullptr;
    ASSERT_TRUE(run_until([&] { return (dialog = visible_dialog<Gtk::FileChooserDialog>()); }));
    EXPECT_EQ(dialog->get_current_name(), "archive.zip");
    EXPECT_TRUE(dialog->get_modal());
    ASSERT_TRUE(dialog->set_filename(target));
    testing_support::pump();
    // The dialog asks "replace?" in a loop of its own, so the answer comes from a timer.
    bool asked = false;
    std::string content_while_asked;
    sigc::connection answering = Glib::signal_timeout().connect(
        [&] {
          auto* question = visible_dialog<Gtk::MessageDialog>();
          if (!question) return true;
          asked = true;
          content_while_asked = read_file(target);
          question->response(c.confirmation);
          return false;
        },
        20);
    dialog->response(Gtk::RESPONSE_ACCEPT);
    EXPECT_TRUE(run_until([&] { return asked; }));
    answering.disconnect();
    EXPECT_EQ(content_while_asked, "older") << "nothing is written while the user is asked";
    testing_support::pump();
    if (c.confirmation != Gtk::RESPONSE_ACCEPT) {
      ASSERT_TRUE(dialog->get_visible()) << "the user chooses again";
      dialog->response(Gtk::RESPONSE_CANCEL);
    }
    ASSERT_TRUE(download_ended());
    EXPECT_EQ(read_file(target), c.content_after);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(downloads.path()), {}), 1);
  }
}

}  // namespace
