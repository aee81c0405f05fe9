// The page's context menu and the middle button in a browser of one window: what would open
// a window opens its page in the view, and nothing is offered that could not.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "http_server.h"
#include "page_input.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_until;

// The context menu the engine shows, once it is open.
GtkMenuShell* open_menu() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window->gobj()));
    if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) return GTK_MENU_SHELL(child);
  }
  return nullptr;
}

std::vector<std::pair<std::string, GtkWidget*>> items_of(GtkMenuShell* menu) {
  std::vector<std::pair<std::string, GtkWidget*>> items;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* child = children; child; child = child->next) {
    auto* item = GTK_WIDGET(child->data);
    if (!GTK_IS_MENU_ITEM(item) || !gtk_widget_get_visible(item)) continue;
    const gchar* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
    if (!label) continue;
    // As the menu shows it, without the marks of its access keys.
    std::string shown(label);
    std::erase(shown, '_');
    items.emplace_back(shown, item);
  }
  g_list_free(children);
  return items;
}

class ContextMenuTest : public EngineFormTest {
 protected:
  void SetUp() override {
    server.add("/page.htm",
               {"<title>Page</title><body style='margin:0'>"
                "<a id=link href=/b.htm style='display:block;height:40px'>link</a>"
                "<a id=blank target=_blank href=/c.htm style='display:block;height:40px'>new</a>"
                "<img id=picture src=/picture.svg style='display:block;width:60px;height:40px'>"
                "<iframe id=frame src=/b.htm style='display:block;height:80px'></iframe>"});
    server.add("/b.htm", {"<title>B</title>b"});
    server.add("/c.htm", {"<title>C</title>c"});
    server.add("/picture.svg",
               {"<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40'/>", "image/svg+xml"});
    ASSERT_TRUE(load_and_show());
  }
  // The engine settles a menu that was used some time after its page may open the next one,
  // which it then ignores; a window of its own for each menu keeps them apart.
  void fresh_window() {
    form.reset();
    auto browser = std::make_unique<browser::WebKitBrowser>();
    Brow = browser.get();
    form = std::make_unique<app::Form1>(std::move(browser), settings, folder.path());
    ASSERT_TRUE(load_and_show());
  }
  void show_page() {
    Brow->Navigate(server.url("/page.htm"));
    ASSERT_TRUE(run_until([&] {
      return Brow->LocationName() == "Page" && !webkit_web_view_is_loading(Brow->view());
    }));
  }
  // Opens the context menu over the element; the items it offers, by their labels.
  std::vector<std::pair<std::string, GtkWidget*>> menu_over(const std::string& element) {
    testing_support::ClickElement(Brow->view(), element, 3);
    run_until([] { return open_menu() != nullptr; });
    return open_menu() ? items_of(open_menu()) : decltype(items_of(nullptr)){};
  }
  bool shows(const std::string& path) {
    return run_until([&] { return Brow->LocationURL() == server.url(path); });
  }
  HttpServer server;
};

TEST_F(ContextMenuTest, OpeningInANewWindowOpensInTheView) {
  const struct {
    const char* item;
    std::string element, path;
  } cases[] = {
      {"Open Link in New Window", "link", "/b.htm"},
      {"Open Image in New Window", "picture", "/picture.svg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    fresh_window();
    show_page();
    const auto items = menu_over(c.element);
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&](const auto& offered) { return offered.first == c.item; });
    ASSERT_NE(item, items.end()) << "not offered";
    gtk_menu_shell_activate_item(open_menu(), item->second, TRUE);
    ASSERT_TRUE(shows(c.path)) << Brow->LocationURL();
    ASSERT_TRUE(run_until([] { return open_menu() == nullptr; }));
  }
}

TEST_F(ContextMenuTest, AMiddleClickOnALinkOpensItInTheView) {
  const struct {
    const char* what;
    std::string element, path;
  } cases[] = {
      {"a link", "link", "/b.htm"},
      {"a link to a new window", "blank", "/c.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    show_page();
    testing_support::ClickElement(Brow->view(), c.element, 2);
    EXPECT_TRUE(shows(c.path)) << Brow->LocationURL();
  }
}

// The frame's own address is not known to the control, so its page is not offered.
TEST_F(ContextMenuTest, AFrameIsNotOfferedForANewWindow) {
  show_page();
  const auto items = menu_over("frame");
  std::vector<std::string> labels;
  for (const auto& item : items) labels.push_back(item.first);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Reload"), labels.end())
      << ::testing::PrintToString(labels);
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "Open Frame in New Window"), labels.end());
  if (GtkMenuShell* menu = open_menu()) gtk_menu_shell_deactivate(menu);
}

}  // namespace
