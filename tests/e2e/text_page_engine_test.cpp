/*
 * Puts markup into the form's Text1 with the real engine and checks that it is shown as a page
 * whose scripts run but get nothing from local files. SetUp leaves the focus in Text1, so the keys
 * a test sends go there. Results come back through a script run in the page or through the page's
 * title.
 */
#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "page_script.h"
#include "platform/send_keys.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::run_until;

class TextPageTest : public EngineFormTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(load_and_show());
    ASSERT_TRUE(testing_support::show_and_focus(*form));
    form->Text1.grab_focus();
  }
  // Gives "?" when the script yields no value, so a poll made before the page is ready compares
  // unequal and tries again.
  std::string script(const std::string& text) {
    return testing_support::run_script(Brow->view(), text).value_or("?");
  }
};

TEST_F(TextPageTest, TypedMarkupIsShownAsThePage) {
  platform::SendKeys("<b id=x>typed</b>");
  EXPECT_EQ(Brow->LocationURL(), "about: <b id=x>typed</b>");
  ASSERT_TRUE(run_until([&] {
    return script("document.getElementById('x').textContent + document.body.children.length") ==
           "typed1";
  }));
}

TEST_F(TextPageTest, AScriptInTheTextCannotReadLocalFiles) {
  testing_support::write_file(folder / "secret.txt", "top secret");
  // The picture is 8 pixels wide, so a script able to load it would put "read 8" into the title.
  Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 3, 2)->save(folder / "secret.png", "png");
  // Reading a file, reading the start page, and learning the size of a local picture.
  const std::string read_them =
      "<script>"
      "const image = src => new Promise((ok, no) => {"
      "  const i = new Image(); i.onload = () => ok(i.naturalWidth); i.onerror = no; i.src = src; "
      "});"
      "Promise.allSettled([fetch('file://" +
      folder / "secret.txt" +
      "').then(r => r.text()),"
      "  fetch('file://" +
      form->StartPagePath() +
      "').then(r => r.text()),"
      "  image('file://" +
      folder / "secret.png" +
      "')])"
      ".then(rs => document.title = rs.map(r => r.status == 'fulfilled' ? 'read ' + r.value : "
      "'refused').join());"
      "</script>";
  form->Text1.set_text(read_them);
  platform::SendKeys("{END}");
  ASSERT_TRUE(run_until([&] {
    const std::string title = Brow->LocationName();
    // allSettled sets the title once, after all three attempts have ended. A "read" title ends the
    // wait too, so a failure shows what was read instead of timing out.
    return title.starts_with("refused") || title.starts_with("read");
  })) << "the script did not run";
  EXPECT_EQ(Brow->LocationName(), "refused,refused,refused");
}

}  // namespace
