#include <gdkmm/pixbuf.h>
#include <glibmm/exceptionhandler.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/failure_boundary.h"
#include "engine_fixture.h"
#include "file_chooser_answerer.h"
#include "http_server.h"
#include "page_script.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::FileChooserAnswerer;
using testing_support::MessageBoxAnswerer;
using testing_support::read_file;
using testing_support::run_until;

// The page exactly as the server sends it: odd line ends, a comment and a Latin-1 letter,
// none of which a page rebuilt from its document would keep.
const std::string kPageBytes =
    "<html><head><title>Saved / Page</title></head>\r\n<body>  <!-- as sent -->"
    "<p>Saved words here, caf\xe9</p>\r\n</body></html>";

class SaveAsTest : public EngineFormTest {
 protected:
  SaveAsTest() {
    server.add("/page.htm", {kPageBytes, "text/html; charset=iso-8859-1"});
    // As in the program: what no handler catches is shown in a box.
    boundary = Glib::add_exception_handler(&app::ReportFailure);
  }
  ~SaveAsTest() override { boundary.disconnect(); }

  void SetUp() override {
    ASSERT_TRUE(load_and_show());
    Brow->Navigate(server.url("/page.htm"));
    // The title reaches the control a moment after the page has it.
    ASSERT_TRUE(run_until([&] {
      return testing_support::run_script(Brow->view(), "document.readyState") == "complete" &&
             Brow->LocationName() == "Saved / Page";
    }));
  }

  testing_support::HttpServer server;
  testing_support::TempDir saved;
  sigc::connection boundary;
};

TEST_F(SaveAsTest, WritesAnArchiveOrThePageAsReceived) {
  const struct {
    std::string name;
    int kind;
  } cases[] = {{"archive.mhtml", 0}, {"page.html", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileChooserAnswerer answerer({{saved / c.name, c.kind}});
    form->cmdSave.clicked();
    ASSERT_EQ(answerer.seen().size(), 1u);
    const auto& seen = answerer.seen()[0];
    EXPECT_EQ(seen.title, "Save Web Page");
    EXPECT_EQ(seen.current_name, "Saved - Page.mhtml");
    EXPECT_TRUE(seen.confirms_overwrite);
    ASSERT_EQ(seen.filters.size(), 2u);
    EXPECT_EQ(seen.filters[0]->get_name(), "Web Archive, single file (*.mhtml)");
    EXPECT_EQ(seen.filters[1]->get_name(), "Web Page, HTML only (*.html;*.htm)");
    EXPECT_EQ(seen.filter_index, 0);
    ASSERT_TRUE(run_until([&] { return !read_file(saved / c.name).empty(); })) << "nothing written";
  }
  const std::string archive = read_file(saved / "archive.mhtml");
  EXPECT_NE(archive.find("MIME-Version: 1.0"), std::string::npos);
  EXPECT_NE(archive.find("Saved words here"), std::string::npos);
  EXPECT_EQ(read_file(saved / "page.html"), kPageBytes);
}

TEST_F(SaveAsTest, CancelWritesNothingAndSaysNothing) {
  MessageBoxAnswerer boxes;
  // The dialog opens where the last save went, so a save begun on the cancel would go there
  // too, and be written before the one asked for after it.
  FileChooserAnswerer answerer(
      {{saved / "first.mhtml", 0}, FileChooserAnswerer::Answer{}, {saved / "last.mhtml", 0}});
  for (const char* name : {"first.mhtml", "", "last.mhtml"}) {
    form->cmdSave.clicked();
    if (*name) {
      ASSERT_TRUE(run_until([&] { return !read_file(saved / name).empty(); })) << name;
    }
  }
  ASSERT_EQ(answerer.seen().size(), 3u);
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(saved.path()))
    names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"first.mhtml", "last.mhtml"}));
  EXPECT_TRUE(boxes.seen().empty());
}

TEST_F(SaveAsTest, FailureToWriteShowsTheReason) {
  // Not even the superuser may make files here.
  ASSERT_TRUE(std::filesystem::is_directory("/sys"));
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    MessageBoxAnswerer boxes;
    FileChooserAnswerer answerer({{kind == 0 ? "/sys/page.mhtml" : "/sys/page.html", kind}});
    form->cmdSave.clicked();
    ASSERT_TRUE(run_until([&] { return !boxes.seen().empty(); })) << "no failure shown";
    EXPECT_EQ(boxes.seen()[0].title, "Quillmere");
    const std::string& text = boxes.seen()[0].text;
    EXPECT_TRUE(text.starts_with("The page could not be saved. ")) << text;
    EXPECT_GT(text.size(), std::string("The page could not be saved. ").size()) << "no reason";
  }
}

TEST_F(EngineFormTest, OpenShowsALocalPageWithItsRelativeStylesAndImages) {
  const std::string site = folder / "my site";
  std::filesystem::create_directories(site + "/images");
  testing_support::write_file(site + "/page.htm",
                              "<title>Opened</title><link rel=stylesheet href='style.css'>"
                              "<p id=p>Styled</p><img id=i src='images/dot.png'>");
  testing_support::write_file(site + "/style.css", "#p { color: rgb(255, 0, 0) }");
  Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 3, 2)->save(site + "/images/dot.png", "png");
  ASSERT_TRUE(load_and_show());

  FileChooserAnswerer answerer({{site + "/page.htm"}});
  form->cmdOpen.clicked();
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].title, "Open Local Web Page");
  ASSERT_TRUE(run_until([&] {
    return testing_support::run_script(Brow->view(), "document.readyState + document.title") ==
           "completeOpened";
  }));
  EXPECT_EQ(testing_support::run_script(Brow->view(),
                                        "getComputedStyle(document.getElementById('p')).color"),
            "rgb(255, 0, 0)");
  EXPECT_EQ(testing_support::run_script(Brow->view(), "document.getElementById('i').naturalWidth"),
            "3");
}

}  // namespace
