// A page's alert, confirm and prompt with the real engine: our own modal dialogs, titled with
// the page's host, that a page cannot use to hold the window.
#include <gtest/gtest.h>
#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/messagedialog.h>
#include <webkit2/webkit2.h>

#include <deque>

#include "engine_fixture.h"
#include "http_server.h"
#include "page_input.h"
#include "page_script.h"
#include "program_run.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_until;

// What a dialog showed, and how it was answered.
struct Seen {
  std::string title, heading, text;
  bool offered_stop = false;
  std::optional<std::string> entry;  // a prompt's text as offered
};
struct Answer {
  int response = Gtk::RESPONSE_OK;
  bool stop = false;                // take the offer to stop the page's dialogs
  std::optional<std::string> text;  // typed into a prompt
};

// Answers each dialog that opens with the next answer planned, OK when none is left.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::deque<Answer> answers = {}) : answers_(std::move(answers)) {
    poll_ = Glib::signal_timeout().connect([this] { return answer(); }, 20);
  }
  ~DialogAnswerer() { poll_.disconnect(); }
  std::vector<Seen> seen;

 private:
  bool answer() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      auto* box = dynamic_cast<Gtk::MessageDialog*>(window);
      if (!box || !box->get_visible()) continue;
      Answer planned;
      if (!answers_.empty()) {
        planned = answers_.front();
        answers_.pop_front();
      }
      Seen dialog{box->get_title(), box->property_text().get_value(),
                  box->property_secondary_text().get_value()};
      for (Gtk::Widget* child : box->get_message_area()->get_children()) {
        if (auto* stop = dynamic_cast<Gtk::CheckButton*>(child)) {
          dialog.offered_stop = true;
          stop->set_active(planned.stop);
        } else if (auto* entry = dynamic_cast<Gtk::Entry*>(child)) {
          dialog.entry = entry->get_text();
          if (planned.text) entry->set_text(*planned.text);
        }
      }
      EXPECT_TRUE(box->get_modal());
      seen.push_back(dialog);
      box->response(planned.response);
    }
    return true;
  }
  std::deque<Answer> answers_;
  sigc::connection poll_;
};

// The close box, as the window manager reports it.
void close_box(Gtk::Window& window) {
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  event->any.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->any.send_event = TRUE;
  gtk_main_do_event(event);
  gdk_event_free(event);
}

class ScriptDialogTest : public EngineFormTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(load_and_show());
    Brow->NavigateComplete2.connect([this] { ++committed; });
  }
  // The window goes before what its handlers here write to.
  void TearDown() override { form.reset(); }

  // Opens the page and waits until it has the title.
  bool open(const std::string& path, const std::string& title) {
    const int before = committed;
    Brow->Navigate(server.url(path));
    return run_until([&] { return committed > before && Brow->LocationName() == title; });
  }
  // Closing goes through QueryUnload, which removes the start page.
  bool closed_normally() {
    close_box(*form);
    return !form->get_visible() && !testing_support::file_exists(form->StartPagePath());
  }
  HttpServer server;
  int committed = 0;
};

TEST_F(ScriptDialogTest, FiveAlertsInARowLeaveTheWindowClosable) {
  server.add("/five.htm", {"<title>Alerts</title><script>"
                           "for (let i = 1; i <= 5; i++) alert('Alert ' + i);"
                           "document.title = 'After';</script>"});
  DialogAnswerer answerer;
  ASSERT_TRUE(open("/five.htm", "After"));
  ASSERT_EQ(answerer.seen.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(answerer.seen[i].title, "127.0.0.1");
    EXPECT_EQ(answerer.seen[i].heading, "127.0.0.1");
    EXPECT_EQ(answerer.seen[i].text, "Alert " + std::to_string(i + 1));
    EXPECT_EQ(answerer.seen[i].offered_stop, i > 0) << "offered from the second dialog on";
  }
  EXPECT_TRUE(closed_normally());
}

TEST_F(ScriptDialogTest, EndlessAlertsEndWhenTheUserStopsThem) {
  // Endless to the user; the loop ends, so that the next page may come into its process.
  server.add("/endless.htm", {"<title>Endless</title><script>"
                              "for (let i = 0; i < 100; i++) alert('Again');</script>"});
  server.add("/next.htm", {"<title>Next</title><script>alert('Next page');</script>"});
  DialogAnswerer answerer({{}, {Gtk::RESPONSE_OK, true}});
  Brow->Navigate(server.url("/endless.htm"));
  ASSERT_TRUE(run_until([&] { return answerer.seen.size() == 2; }));
  ASSERT_TRUE(run_until([&] { return Brow->LocationName() == "Page stopped at your request"; }));
  // A dialog that the stopped page still opened would come before the next page's own.
  Brow->Navigate(server.url("/next.htm"));
  ASSERT_TRUE(run_until([&] { return answerer.seen.size() == 3; }));
  EXPECT_EQ(answerer.seen[2].text, "Next page") << "no dialog after the user stopped them";
  EXPECT_TRUE(closed_normally());
}

TEST_F(ScriptDialogTest, StoppedPageMayAskAgainAfterTheNextNavigation) {
  server.add("/three.htm", {"<title>Three</title><script>"
                            "for (let i = 1; i <= 3; i++) alert('Alert ' + i);"
                            "document.title = 'After';</script>"});
  server.add("/one.htm", {"<title>One</title><script>alert('Next page');</script>"});
  DialogAnswerer answerer({{}, {Gtk::RESPONSE_OK, true}});
  ASSERT_TRUE(open("/three.htm", "Page stopped at your request"));
  EXPECT_EQ(answerer.seen.size(), 2u);
  Brow->Navigate(server.url("/one.htm"));
  ASSERT_TRUE(run_until([&] { return answerer.seen.size() == 3; }));
  EXPECT_EQ(answerer.seen.back().text, "Next page");
  EXPECT_FALSE(answerer.seen.back().offered_stop);
}

TEST_F(ScriptDialogTest, ConfirmAndPromptReturnTheAnswers) {
  server.add("/ask.htm", {"<title>Asking</title><script>"
                          "document.title = String(confirm('Sure?')) + '|' +"
                          " String(prompt('Your name?', 'Ann'));</script>"});
  const struct {
    Answer confirm, prompt;
    std::string result;
  } cases[] = {
      {{Gtk::RESPONSE_OK}, {Gtk::RESPONSE_OK, false, "Bob"}, "true|Bob"},
      {{Gtk::RESPONSE_OK}, {Gtk::RESPONSE_OK}, "true|Ann"},
      {{Gtk::RESPONSE_CANCEL}, {Gtk::RESPONSE_CANCEL, false, "Bob"}, "false|null"},
      {{Gtk::RESPONSE_DELETE_EVENT}, {Gtk::RESPONSE_DELETE_EVENT}, "false|null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    DialogAnswerer answerer({c.confirm, c.prompt});
    ASSERT_TRUE(open("/ask.htm", c.result));
    ASSERT_EQ(answerer.seen.size(), 2u);
    EXPECT_EQ(answerer.seen[0].text, "Sure?");
    EXPECT_FALSE(answerer.seen[0].entry);
    EXPECT_EQ(answerer.seen[1].text, "Your name?");
    EXPECT_EQ(answerer.seen[1].entry, "Ann");
  }
}

TEST_F(ScriptDialogTest, PageAsksBeforeItIsLeft) {
  server.add("/form.htm", {"<title>Form</title><script>"
                           "onbeforeunload = e => { e.preventDefault(); e.returnValue = ''; };"
                           "</script><a id=away href=/other.htm style='display:block;height:40px'>"
                           "away</a>"});
  server.add("/other.htm", {"<title>Other</title>"});
  const struct {
    const char* answer;
    int response;
    bool leaves;
  } cases[] = {
      {"leave", Gtk::RESPONSE_OK, true},
      {"stay", Gtk::RESPONSE_CANCEL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ASSERT_TRUE(open("/form.htm", "Form"));
    DialogAnswerer answerer(std::deque<Answer>{Answer{c.response}});
    testing_support::ClickElement(Brow->view(), "away");
    ASSERT_TRUE(run_until([&] { return answerer.seen.size() == 1; }));
    EXPECT_EQ(answerer.seen[0].title, "127.0.0.1");
    EXPECT_NE(answerer.seen[0].text.find("leave"), std::string::npos) << answerer.seen[0].text;
    if (c.leaves) {
      EXPECT_TRUE(run_until([&] { return Brow->LocationName() == "Other"; }));
      continue;
    }
    // The page's process answers a script only once it has acted on the answer; had it gone
    // on to leave, the load of the next page would be under way by then.
    ASSERT_TRUE(testing_support::run_script(Brow->view(), "document.title"));
    EXPECT_FALSE(webkit_web_view_is_loading(Brow->view()));
    EXPECT_EQ(Brow->LocationURL(), server.url("/form.htm"));
  }
}

}  // namespace
