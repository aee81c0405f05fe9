/*
 * Checks, with the real engine and a local server, what the window shows while pages load, stop,
 * fail or are walked through in the history. The fixture turns each control event it listens to
 * into a string and keeps the strings in order, so a test can ask whether an event came, how
 * often, and before which other. Tests start the window first, then clear the record or go through
 * load(), because the start page leaves events of its own there. Pointer feeds made-up mouse
 * events to the view for the test of links.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "http_server.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_until;
using namespace std::chrono_literals;

// Records every event the control raises, each with the gauge, the buttons and the status
// line as the window's handlers left them.
class FeedbackEngineTest : public EngineFormTest {
 protected:
  // Connected before the window is shown, so the start page's events are recorded too.
  FeedbackEngineTest() {
    Brow->ProgressChange.connect([this](int32_t Progress, int32_t ProgressMax) {
      note("ProgressChange(" + std::to_string(Progress) + ", " + std::to_string(ProgressMax) + ")");
    });
    Brow->CommandStateChange.connect([this](int32_t Command, bool Enable) {
      note("CommandStateChange(" + std::to_string(Command) + ", " + (Enable ? "True" : "False") +
           ")");
    });
    Brow->StatusTextChange.connect(
        [this](const std::string& Text) { note("StatusTextChange(\"" + Text + "\")"); });
    Brow->NavigateComplete2.connect([this] { note("NavigateComplete2"); });
  }

  // The widgets are read while the event is being raised, not later, so the log shows their state
  // at that very moment. A line reads like "ProgressChange(-1, 10000) -> PB 100 hidden, Back 1,
  // Forward 0".
  void note(const std::string& event) {
    names.push_back(event);
    std::ostringstream line;
    line << event << " -> PB " << form->PB.Value()
         << (form->PB.get_visible() ? " shown" : " hidden")
         << ", Back " << form->cmdNav[0].get_sensitive()
         << ", Forward " << form->cmdNav[1].get_sensitive();
    log += line.str() + "\n";
  }

  // Compares the whole string, arguments included: "ProgressChange(10000, 10000)" does not answer
  // for "ProgressChange(-1, 10000)".
  bool saw(const std::string& event) const {
    return std::find(names.begin(), names.end(), event) != names.end();
  }

  // Shows the window with its start page loaded to the end.
  bool start() {
    return load_and_show() && run_until([&] { return !webkit_web_view_is_loading(Brow->view()); });
  }

  // Loads a page and waits until its load has ended.
  bool load(const std::string& address) {
    names.clear();
    log.clear();
    Brow->Navigate(address);
    return run_until([&] {
      auto opening = std::find_if(names.begin(), names.end(), [](const std::string& event) {
        return event.starts_with("StatusTextChange(\"Opening page ");
      });
      // The search for the end starts at the "Opening page" event, so the end of an earlier load,
      // reported late, does not count. While there is no such event, opening equals names.end(),
      // the range is empty and the wait goes on.
      return std::find(opening, names.end(), "ProgressChange(-1, 10000)") != names.end();
    });
  }

  // The bare events, in order, for comparing. log holds the same events with the widgets' state,
  // for failure messages; tests that clear only names keep the earlier lines there.
  std::vector<std::string> names;
  std::string log;
};

TEST_F(FeedbackEngineTest, GaugeIsShownWhileAPageLoadsAndHiddenAfter) {
  HttpServer server;
  server.add("/slow.htm", {"<title>Slow</title><p>text<img src='/slow.png'>"});
  // The final true holds the answer back until release() is called, so the load stays unfinished
  // for as long as the test needs.
  server.add("/slow.png", {"not really a picture", "image/png", 200, {}, {}, true});
  ASSERT_TRUE(start());
  names.clear();
  Brow->Navigate(server.url("/slow.htm"));

  // The page is there and its picture is still on the way.
  ASSERT_TRUE(run_until([&] {
    // The request for the picture proves that the page itself has arrived and been parsed.
    const auto& asked = server.requests();
    return std::count(asked.begin(), asked.end(), "/slow.png") == 1 && form->PB.get_visible();
  }));
  EXPECT_GT(form->PB.Value(), 0.0f);
  EXPECT_LT(form->PB.Value(), 100.0f);
  EXPECT_FALSE(saw("ProgressChange(-1, 10000)"));
  EXPECT_EQ(form->LblStatus.get_text(), "Opening page " + server.url("/slow.htm") + "\u2026");

  server.release("/slow.png");
  ASSERT_TRUE(run_until([&] { return saw("ProgressChange(-1, 10000)"); }));
  EXPECT_FALSE(form->PB.get_visible());
  // Hiding the gauge does not reset it; it keeps the full value it reached.
  EXPECT_EQ(form->PB.Value(), 100.0f);
  EXPECT_EQ(form->LblStatus.get_text(), "Done");
}

// One load from the start, as the engine reports it: the order that the window relies on.
TEST_F(FeedbackEngineTest, ALoadReportsStartCommitProgressAndDone) {
  HttpServer server;
  server.add("/page.htm", {"<title>Page</title><p>text<img src='/late.png'>"});
  server.add("/late.png", {"not really a picture", "image/png", 200, {}, 300ms});
  ASSERT_TRUE(start());
  ASSERT_TRUE(load(server.url("/page.htm")));
  ASSERT_TRUE(run_until([&] { return saw("StatusTextChange(\"Done\")"); }));
  RecordProperty("events", log);

  // Gives the place of the first such event, or names.size() if it never came. The comparisons
  // below form a chain from opening to done, and done < count at its end proves that each event in
  // the chain did occur.
  const auto at = [&](const std::string& event) {
    return std::find(names.begin(), names.end(), event) - names.begin();
  };
  const auto opening =
      at("StatusTextChange(\"Opening page " + server.url("/page.htm") + "\u2026\")");
  const auto back = at("CommandStateChange(2, True)");
  const auto committed = at("NavigateComplete2");
  const auto full = at("ProgressChange(10000, 10000)");
  const auto ended = at("ProgressChange(-1, 10000)");
  const auto done = at("StatusTextChange(\"Done\")");
  const auto count = static_cast<std::ptrdiff_t>(names.size());
  EXPECT_LT(opening, committed) << log;
  // Back only has to be enabled at some point; its place among the other events is left open.
  EXPECT_LT(back, count) << log;
  EXPECT_LT(committed, full) << log;
  EXPECT_LT(full, ended) << log;
  EXPECT_LT(ended, done) << log;
  EXPECT_LT(done, count) << log;
}

TEST_F(FeedbackEngineTest, BackAndForwardFollowTheRealHistory) {
  testing_support::write_file(folder / "second.htm", "<title>Second</title><p>second page");
  ASSERT_TRUE(start());
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  EXPECT_FALSE(form->cmdNav[0].get_sensitive());
  EXPECT_FALSE(form->cmdNav[1].get_sensitive());

  ASSERT_TRUE(load(folder / "second.htm"));
  EXPECT_TRUE(form->cmdNav[0].get_sensitive());
  EXPECT_FALSE(form->cmdNav[1].get_sensitive());

  // The history holds two pages, the start page and Second. Going back reaches its first entry, so
  // only Forward is left; going forward reaches its last, so only Back is.
  const struct {
    int button;
    const char* title;
    bool back, forward;
  } clicks[] = {
      {0, "Quillmere", false, true},
      {1, "Second", true, false},
      {0, "Quillmere", false, true},
  };
  for (const auto& click : clicks) {
    SCOPED_TRACE(form->cmdNav[click.button].get_label());
    form->cmdNav[click.button].clicked();
    ASSERT_TRUE(run_until([&] {
      return Brow->LocationName() == click.title && form->cmdNav[0].get_sensitive() == click.back &&
             form->cmdNav[1].get_sensitive() == click.forward;
    })) << "Back " << form->cmdNav[0].get_sensitive() << ", Forward "
        << form->cmdNav[1].get_sensitive() << ", page " << Brow->LocationName();
    EXPECT_EQ(form->bCanGoBack, click.back);
    EXPECT_EQ(form->bCanGoForward, click.forward);
    EXPECT_TRUE(Brow->widget().has_focus());
  }
}

// Stopping is no failure page: the reload after it is reported as any other load.
TEST_F(FeedbackEngineTest, AReloadAfterStopIsReportedAsAnyLoad) {
  HttpServer server;
  server.add("/slow.htm", {"<title>Slow</title><p>text<img src='/slow.png'>"});
  server.add("/slow.png", {"not really a picture", "image/png", 200, {}, {}, true});
  ASSERT_TRUE(start());
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  names.clear();
  Brow->Navigate(server.url("/slow.htm"));
  // By now the page is committed but its picture is held back, so the Stop button, cmdNav[2], has
  // a running load to stop.
  ASSERT_TRUE(run_until([&] { return saw("NavigateComplete2"); }));

  form->cmdNav[2].clicked();
  ASSERT_TRUE(run_until([&] { return saw("ProgressChange(-1, 10000)"); })) << log;
  EXPECT_FALSE(form->PB.get_visible());
  EXPECT_NE(form->LblStatus.get_text(), "Done");
  EXPECT_TRUE(Brow->widget().has_focus());

  names.clear();
  // Released before Reload, cmdNav[3], is pressed; otherwise the picture would be held again and
  // "Done" would not come.
  server.release("/slow.png");
  form->cmdNav[3].clicked();
  ASSERT_TRUE(run_until([&] { return saw("StatusTextChange(\"Done\")"); })) << log;
  const std::string opening = "Opening page " + server.url("/slow.htm") + "\u2026";
  EXPECT_TRUE(saw("StatusTextChange(\"" + opening + "\")")) << log;
  EXPECT_FALSE(form->PB.get_visible());
  // One request from Navigate and one from the reload, which therefore went to the server again.
  EXPECT_EQ(std::count(server.requests().begin(), server.requests().end(), "/slow.htm"), 2);
}

// The pointer of the test's display, moved over the web view or out of it.
class Pointer {
 public:
  // The view must be realized by now, since before that it has no GdkWindow. The pointer is
  // borrowed, so the view has to outlive this object.
  explicit Pointer(Gtk::Widget& view) : window_(view.get_window()->gobj()) {}

  // Hands the event straight to GTK; the display's real pointer stays where it is. x and y are
  // relative to the view's window, and the root position adds that window's origin.
  void move_to(double x, double y) {
    auto event = make(GDK_MOTION_NOTIFY);
    event->motion.x = x;
    event->motion.y = y;
    int origin_x = 0, origin_y = 0;
    gdk_window_get_origin(window_, &origin_x, &origin_y);
    event->motion.x_root = origin_x + x;
    event->motion.y_root = origin_y + y;
    gtk_main_do_event(event.get());
  }

  void leave_at(double x, double y) {
    auto event = make(GDK_LEAVE_NOTIFY);
    event->crossing.x = x;
    event->crossing.y = y;
    event->crossing.mode = GDK_CROSSING_NORMAL;
    event->crossing.detail = GDK_NOTIFY_NONLINEAR;
    gtk_main_do_event(event.get());
  }

  // Moves to (x, y) again and again until done() holds; the page may not be laid out yet.
  bool move_until(double x, double y, const std::function<bool()>& done) {
    // Up to 50 moves with 200 ms of waiting after each, so it gives up after about 10 seconds.
    for (int attempt = 0; attempt < 50; ++attempt) {
      move_to(x, y);
      if (run_until(done, 200ms)) return true;
    }
    return false;
  }

 private:
  using Event = std::unique_ptr<GdkEvent, decltype(&gdk_event_free)>;
  // gdk_event_free() drops a reference to the event's window, so the event must be given one of
  // its own; without it each event would take away a reference that the view relies on.
  Event make(GdkEventType type) {
    Event event(gdk_event_new(type), &gdk_event_free);
    // Motion and crossing events begin alike: type, window, send_event, and later the time.
    event->any.window = GDK_WINDOW(g_object_ref(window_));
    event->any.send_event = TRUE;
    // The time field lies at a different place in the two structures, so each type needs its own
    // assignment.
    if (type == GDK_MOTION_NOTIFY)
      event->motion.time = GDK_CURRENT_TIME;
    else
      event->crossing.time = GDK_CURRENT_TIME;
    // A newly made event carries no device; GTK expects pointer events to name one.
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window_));
    gdk_event_set_device(event.get(), gdk_seat_get_pointer(seat));
    return event;
  }
  GdkWindow* window_;
};

TEST_F(FeedbackEngineTest, StatusShowsTheLinkUnderThePointer) {
  HttpServer server;
  server.add("/links.htm",
             {"<title>Links</title><body style='margin:0'>"
              "<a href='/target.htm?q=1' style='display:block;width:200px;height:100px'>target</a>"
              "<p style='height:300px'>no link here"});
  ASSERT_TRUE(start());
  ASSERT_TRUE(load(server.url("/links.htm")));
  // Waits for "Done" first, as it would otherwise overwrite the link's address in the status line.
  ASSERT_TRUE(run_until([&] { return form->LblStatus.get_text() == "Done"; }));
  const std::string link = server.url("/target.htm?q=1");
  const auto status_is = [&](const std::string& text) {
    // text is copied, so the returned check does not depend on the caller's string.
    return [&, text] { return form->LblStatus.get_text() == text; };
  };

  Pointer pointer(Brow->widget());
  // The link covers 200 by 100 pixels from the top left corner: (50, 50) and (60, 60) lie on it,
  // (50, 200) lies below it on the paragraph.
  ASSERT_TRUE(pointer.move_until(50, 50, status_is(link))) << form->LblStatus.get_text();
  ASSERT_TRUE(pointer.move_until(50, 200, status_is(""))) << form->LblStatus.get_text();
  ASSERT_TRUE(pointer.move_until(60, 60, status_is(link))) << form->LblStatus.get_text();
  // Out of the view altogether.
  pointer.leave_at(60, -5);
  EXPECT_TRUE(run_until(status_is(""))) << form->LblStatus.get_text();
}

// The reason the engine gives when a load fails, heard straight from the engine.
TEST_F(FeedbackEngineTest, AFailedLoadLeavesItsReasonInTheStatusLine) {
  std::string unreachable;
  {
    // The server lives only for this block. Its address stays well formed, but nothing listens
    // there afterwards, so the connection is refused.
    HttpServer gone;
    unreachable = gone.url("/nothing.htm");
  }
  ASSERT_TRUE(start());
  ASSERT_TRUE(load(unreachable));
  const std::string reason = form->LblStatus.get_text();
  EXPECT_NE(reason.find("refused"), std::string::npos) << reason;

  // A page about the failure is shown next; the reason stays.
  ASSERT_TRUE(run_until([&] {
    // load() cleared the record, so the first end belongs to the failed load and the second to the
    // page about the failure, which is shown under the same address.
    return Brow->LocationURL() == unreachable && !webkit_web_view_is_loading(Brow->view()) &&
           std::count(names.begin(), names.end(), "ProgressChange(-1, 10000)") == 2;
  })) << log;
  EXPECT_EQ(form->LblStatus.get_text(), reason) << log;
  EXPECT_FALSE(form->PB.get_visible()) << log;
}

}  // namespace
