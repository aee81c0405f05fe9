// With the real engine, in a language of its own: the control's status texts, error page and
// Find dialog come translated, with the count's plural form; the start page stays as it is.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <string>

#include "browser/find_dialog.h"
#include "engine_fixture.h"
#include "http_server.h"
#include "pseudo_translation.h"

namespace {

using testing_support::Pseudo;
using testing_support::run_until;

// The language is chosen before the window and its dialogs are made, as at the program's start.
class TranslatedEngineTest : public testing_support::PseudoTranslation,
                             public testing_support::EngineFormTest {
 protected:
  std::string status() const { return form->LblStatus.get_text(); }
  testing_support::HttpServer server;
};

TEST_F(TranslatedEngineTest, FindSaysHowManyMatchesInTheFormTheCountTakes) {
  std::string words;
  for (int i = 0; i < 21; ++i) words += "apple ";
  server.add("/page.htm", {"<title>Fruit</title><p>" + words + "</p><p>pear pear pear</p>"});
  ASSERT_TRUE(load_and_show());
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  Brow->Navigate(server.url("/page.htm"));
  ASSERT_TRUE(
      run_until([&] { return Brow->LocationName() == "Fruit" && status() == Pseudo("Done"); }))
      << status();

  form->cmdFindTxt.clicked();
  browser::FindDialog* find = nullptr;
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* found = dynamic_cast<browser::FindDialog*>(window)) find = found;
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(std::string(find->get_title()), Pseudo("Find"));
  EXPECT_EQ(std::string(find->find_next_button.get_label()), Pseudo("_Find Next"));
  const struct {
    const char* text;
    std::string count;
  } cases[] = {{"apple", Pseudo("21 match")}, {"pear", Pseudo("3 matches")}};
  for (const auto& c : cases) {
    find->find_what.set_text(c.text);
    find->find_next_button.clicked();
    EXPECT_TRUE(run_until([&] { return find->result.get_text() == c.count; }))
        << c.text << ": " << find->result.get_text();
  }
}

TEST_F(TranslatedEngineTest, ARefusedLoadIsExplainedInTheLanguage) {
  ASSERT_TRUE(load_and_show());
  Brow->Navigate("http://127.0.0.1:1/");
  const std::string reason = Pseudo("Not allowed to use restricted network port ") + "1";
  EXPECT_TRUE(run_until([&] {
    return Brow->LocationName() == Pseudo("Cannot open page") && status() == reason &&
           !webkit_web_view_is_loading(Brow->view());
  })) << Brow->LocationName() << " / " << status();
}

}  // namespace
