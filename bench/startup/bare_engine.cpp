// The engine alone, for comparison: a 560 x 467 window with one web view showing the file
// named on the command line, and nothing else.
//
// Usage: bare_engine [--as-quillmere] FILE
// --as-quillmere gives the engine the settings Quillmere gives it: the web-content sandbox,
// and, where there is no GPU, no compositing on it and the engine's shared-memory renderer.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <filesystem>

namespace {

bool has_gpu_render_node() {
  std::error_code error;
  for (const auto& node : std::filesystem::directory_iterator("/dev/dri", error))
    if (node.path().filename().string().starts_with("renderD")) return true;
  return false;
}

GtkWidget* quillmere_like_view() {
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  webkit_settings_set_hardware_acceleration_policy(
      webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
      has_gpu_render_node() ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                            : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return view;
}

}  // namespace

int main(int argc, char** argv) {
  const bool as_quillmere = argc > 1 && std::strcmp(argv[1], "--as-quillmere") == 0;
  if (as_quillmere && !has_gpu_render_node())
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  gtk_init(&argc, &argv);
  if (argc < 2 + as_quillmere) return 2;
  const char* file = argv[1 + as_quillmere];
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare engine");
  gtk_window_set_default_size(GTK_WINDOW(window), 560, 467);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  GtkWidget* view = as_quillmere ? quillmere_like_view() : webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gchar* uri = g_filename_to_uri(file, nullptr, nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  g_free(uri);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
