// Text pages as places in the engine's history, and what keeps them the program's own.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "browser/address_rules.h"
#include "engine_fixture.h"
#include "http_server.h"
#include "page_input.h"
#include "page_script.h"
#include "platform/send_keys.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_script;
using testing_support::run_until;

// Starts each test on the start page, with two plain pages on a local server to move between and a
// record of every completed navigation from then on.
class TextPageHistoryTest : public EngineFormTest {
 protected:
  void SetUp() override {
    server.add("/a.htm", {"<title>A</title>a"});
    server.add("/b.htm", {"<title>B</title>b"});
    ASSERT_TRUE(load_and_show());
    ASSERT_TRUE(testing_support::show_and_focus(*form));
    Brow->NavigateComplete2.connect([this] { completed.push_back(Brow->LocationURL()); });
  }
  // The form goes first: its handler writes to completed, and this class's own members are
  // destroyed before those of the base that holds the form.
  void TearDown() override { form.reset(); }

  // Waits until the view shows address and has loaded it.
  bool shows(const std::string& address) {
    // The address alone is not enough: it can be reported while the page is still loading, and a
    // script run then would not find the finished document.
    return run_until([&] {
      return Brow->LocationURL() == address && !webkit_web_view_is_loading(Brow->view());
    });
  }
  std::string text_of(const std::string& id) {
    return run_script(Brow->view(), "document.getElementById('" + id + "').textContent")
        .value_or("?");
  }

  HttpServer server;
  std::vector<std::string> completed;  // LocationURL at each NavigateComplete2
};

TEST_F(TextPageHistoryTest, BackForwardAndRefreshTreatATextPageAsAPlace) {
  const std::string start = Brow->LocationURL();
  // Holds characters that mean something in a URI: #, ? and %41 must come through as typed, where
  // one decoding too many would turn %41 into A. Only the markup's own &amp; is resolved, to &.
  const std::string typed = "<title>Typed</title><p id=t>caf\xC3\xA9 #1 ?q=%41&amp;b</p>";
  Brow->Navigate(server.url("/a.htm"));
  ASSERT_TRUE(shows(server.url("/a.htm")));
  Brow->Navigate(server.url("/b.htm"));
  ASSERT_TRUE(shows(server.url("/b.htm")));
  // Waits for the caption to become B first, so that the later check compares against a settled
  // title and not one still on its way.
  ASSERT_TRUE(run_until([&] { return form->get_title() == "B"; }));
  form->Text1.set_text(typed);
  form->Text1.grab_focus();
  platform::SendKeys("{END}");
  const std::string text_page = "about: " + typed;
  ASSERT_TRUE(shows(text_page));
  EXPECT_EQ(text_of("t"), "caf\xC3\xA9 #1 ?q=%41&b");
  EXPECT_EQ(form->get_title(), "B") << "a text page captions nothing";

  form->cmdNav[0].clicked();
  ASSERT_TRUE(shows(server.url("/b.htm")));
  form->cmdNav[1].clicked();
  ASSERT_TRUE(shows(text_page));
  EXPECT_EQ(text_of("t"), "caf\xC3\xA9 #1 ?q=%41&b");

  // A refresh leaves the address as it was, so shows() could be true before anything happened. One
  // more completed navigation is the sign that the page was loaded again, and the typed text in
  // place of "changed" confirms it.
  const std::size_t before_refresh = completed.size();
  run_script(Brow->view(), "document.getElementById('t').textContent = 'changed'");
  form->cmdNav[3].clicked();
  ASSERT_TRUE(run_until([&] { return completed.size() > before_refresh; }));
  ASSERT_TRUE(shows(text_page));
  EXPECT_EQ(text_of("t"), "caf\xC3\xA9 #1 ?q=%41&b");

  // The places are start, a.htm, b.htm and the text page. The first step back reaches b.htm, so
  // the refresh added no place of its own; after the third nothing is left to go back to and the
  // button is disabled.
  for (const std::string& back : {server.url("/b.htm"), server.url("/a.htm"), start}) {
    form->cmdNav[0].clicked();
    ASSERT_TRUE(shows(back));
  }
  EXPECT_FALSE(form->cmdNav[0].get_sensitive());
  const auto& list = form->cboAddress.list();
  for (std::size_t i = 0; i < list.size(); ++i)
    EXPECT_FALSE(std::string(list.text(i)).starts_with("about:")) << list.text(i);
}

// A text page shows what the user typed as the program's own page: no page may show one,
// whether by going there, framing it, fetching it or opening it as a new window.
TEST_F(TextPageHistoryTest, NoPageCanShowATextPage) {
  // If this page ran inside a frame, it would post "framed" to the page around it, which adds each
  // message to its title.
  const std::string spoof =
      "about:<title>spoof</title><script>parent.postMessage('framed', '*')</script>";
  const std::string text_uri = browser::TextPageUri(spoof);
  // The fetch outcome is added 300 ms late to give a message from the frame time to arrive first:
  // a frame that loaded would make the title "tries framed fetch refused".
  server.add("/tries.htm",
             {"<title>tries</title><a id=blank target=_blank href='" + text_uri + "'>open</a>"
              "<script>addEventListener('message', e => document.title += ' ' + e.data);"
              "const frame = document.createElement('iframe'); frame.src = '" + text_uri + "';"
              "document.body.append(frame);"
              "fetch('" + text_uri + "').then(() => 'fetched', () => 'fetch refused')"
              ".then(outcome => setTimeout(() => document.title += ' ' + outcome, 300));"
              "</script>"});
  // The timer can fire only if the page is still there, so the title "still here" shows that the
  // move was refused.
  server.add("/go.htm", {"<title>go</title><script>location.href = '" + text_uri + "';"
                         "setTimeout(() => document.title = 'still here', 300);</script>"});
  const auto title_ends = [&](const std::string& end) {
    return run_until([&] { return Brow->LocationName().ends_with(end); });
  };

  Brow->Navigate(server.url("/tries.htm"));
  // Either outcome ends the wait; the exact comparison after it then rules out both a fetch that
  // worked and a frame that loaded.
  ASSERT_TRUE(title_ends(" fetch refused") || title_ends(" fetched")) << Brow->LocationName();
  EXPECT_EQ(Brow->LocationName(), "tries fetch refused");
  testing_support::ClickElement(Brow->view(), "blank");
  Brow->Navigate(server.url("/go.htm"));
  ASSERT_TRUE(title_ends("still here")) << Brow->LocationName();

  // A text page itself may not go to another.
  Brow->Navigate("about:<title>typed</title><script>location.href = '" + text_uri +
                 "'; setTimeout(() => document.title = 'still typed', 300);</script>");
  ASSERT_TRUE(title_ends("still typed")) << Brow->LocationName();
  EXPECT_EQ(run_script(Brow->view(), "window.origin"), "null") << "a text page is nobody's";

  // Covers the attempts that leave no trace in a title, such as the click on the link with
  // target=_blank: the view must never have completed a navigation to the spoof.
  for (const std::string& location : completed) EXPECT_NE(location, spoof);
}

}  // namespace
