// Save As with the real engine: what is saved is the page shown, whole, under the name the
// user gave, made to fit the kind of file chosen.
#include <glibmm/exceptionhandler.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <filesystem>

#include "app/failure_boundary.h"
#include "engine_fixture.h"
#include "file_chooser_answerer.h"
#include "http_server.h"
#include "page_script.h"

namespace {

using testing_support::FileChooserAnswerer;
using testing_support::HttpServer;
using testing_support::MessageBoxAnswerer;
using testing_support::read_file;
using testing_support::run_script;
using testing_support::run_until;

// Without a title, so that its name comes from its address.
const std::string kShown = "<html><body><p>the words shown</p></body></html>";
const std::string kNotWhole =
    "Only part of this page has arrived, so it cannot be saved. Save it once it has loaded.";
constexpr int kArchive = 0, kHtml = 1;

class SaveAsEngineTest : public testing_support::EngineFormTest {
 protected:
  SaveAsEngineTest() { boundary = Glib::add_exception_handler(&app::ReportFailure); }
  ~SaveAsEngineTest() override { boundary.disconnect(); }

  void SetUp() override {
    server.add("/pages/first.htm", {kShown});
    ASSERT_TRUE(load_and_show());
    Brow->Navigate(server.url("/pages/first.htm"));
    ASSERT_TRUE(run_until([&] {
      return run_script(Brow->view(), "document.readyState") == "complete" &&
             !webkit_web_view_is_loading(Brow->view());
    }));
  }
  bool nothing_saved() const { return std::filesystem::is_empty(saved.path()); }

  HttpServer server;
  testing_support::TempDir saved;
  sigc::connection boundary;
};

TEST_F(SaveAsEngineTest, WhileTheNextPageIsAwaitedThePageShownIsSavedUnderItsOwnName) {
  server.add("/pages/next.htm", {"<title>Next</title>", "text/html", 200, {}, {}, true});
  Brow->Navigate(server.url("/pages/next.htm"));
  ASSERT_TRUE(run_until([&] { return Brow->LocationURL() == server.url("/pages/next.htm"); }));
  FileChooserAnswerer answerer({{saved / "kept.html", kHtml}});
  form->cmdSave.clicked();
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].current_name, "first.mhtml");
  ASSERT_TRUE(run_until([&] { return !read_file(saved / "kept.html").empty(); }));
  EXPECT_EQ(read_file(saved / "kept.html"), kShown);
}

TEST_F(SaveAsEngineTest, APageThatHasNotArrivedWholeIsNotSaved) {
  for (const std::string title : {"Arriving", "Stopped"}) {
    SCOPED_TRACE(title);
    // Its head and the start of its body come at once, the rest never.
    const std::string held = "<html><head><title>" + title + "</title></head><body>" +
                             std::string(4000, 'x') + "</body></html>";
    server.add("/pages/" + title, {held, "text/html", 200, {}, {}, true, 3000});
    Brow->Navigate(server.url("/pages/" + title));
    ASSERT_TRUE(run_until([&] { return Brow->LocationName() == title; }));
    const bool stopped = title == "Stopped";
    if (stopped) {
      Brow->Stop();
      ASSERT_TRUE(run_until([&] { return !webkit_web_view_is_loading(Brow->view()); }));
    }
    MessageBoxAnswerer boxes;
    FileChooserAnswerer answerer({{saved / "held.html", kHtml}});
    form->cmdSave.clicked();
    ASSERT_TRUE(run_until([&] { return !boxes.seen().empty(); })) << "nothing said";
    EXPECT_EQ(boxes.seen()[0].text, kNotWhole);
    EXPECT_TRUE(answerer.seen().empty()) << "a file dialog was shown";
    testing_support::pump();
    EXPECT_TRUE(nothing_saved());
  }
}

TEST_F(SaveAsEngineTest, TheNameTypedGetsTheExtensionOfTheKindChosen) {
  const struct {
    std::string typed;
    int kind;
    std::string saved_as;
  } cases[] = {
      {"report", kHtml, "report.html"},
      {"report", kArchive, "report.mhtml"},
      {"first.mhtml", kHtml, "first.html"},
      {"notes.txt", kHtml, "notes.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed + " " + std::to_string(c.kind));
    for (const auto& entry : std::filesystem::directory_iterator(saved.path()))
      std::filesystem::remove(entry);
    FileChooserAnswerer answerer({{saved / c.typed, c.kind}});
    form->cmdSave.clicked();
    ASSERT_TRUE(run_until([&] { return !read_file(saved / c.saved_as).empty(); }))
        << "nothing written as " << c.saved_as;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(saved.path()), {}), 1);
    if (c.kind == kHtml) {
      EXPECT_EQ(read_file(saved / c.saved_as), kShown);
    }
  }
}

TEST_F(SaveAsEngineTest, AFileTheExtensionLeadsToIsReplacedOnlyWhenTheUserSaysSo) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "kept");
    testing_support::write_file(saved / "page.html", "older");
    // No: the user chooses again, and cancels.
    FileChooserAnswerer answerer({{saved / "page.mhtml", kHtml, replace}, {}});
    form->cmdSave.clicked();
    ASSERT_EQ(answerer.seen().size(), replace ? 1u : 2u);
    EXPECT_EQ(answerer.seen()[0].question,
              "A file named \u201cpage.html\u201d already exists. Do you want to replace it?");
    if (!replace) {
      EXPECT_EQ(answerer.seen()[1].current_name, "page.html");
    } else {
      ASSERT_TRUE(run_until([&] { return read_file(saved / "page.html") == kShown; }));
    }
    testing_support::pump();
    EXPECT_EQ(read_file(saved / "page.html"), replace ? kShown : "older");
    EXPECT_FALSE(std::filesystem::exists(saved / "page.mhtml"));
  }
}

}  // namespace
