// The engine alone, for comparison: a 560 x 467 window with one web view showing the file
// named on the command line, and nothing else.
//
// Usage: bare_engine [--as-quillmere] [--cache-model=MODEL] [--no-page-cache] [--then FILE2]
//                    FILE
// --as-quillmere  the engine settings Quillmere gives it: the web-content sandbox, websites'
//                 data in folders of its own, GStreamer's registry in a folder of its own,
//                 the memory limit of the page's process, a URI scheme of its own with its
//                 security rules, text-only zoom, and, where there is no GPU, no compositing
//                 on it and the engine's shared-memory renderer. Keep this in step with
//                 src/browser/ (web_context, engine_folders, text_pages, webkit_browser,
//                 new_windows).
// --cache-model=MODEL  web-browser (the engine's default), document-browser or
//                      document-viewer
// --no-page-cache    pages left are not kept for Back and Forward
// --then FILE2    once FILE is shown, Enter loads FILE2, Alt+Left goes back and Alt+Right
//                 forward; each finished load is written as "finished URI" to standard output.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct Options {
  bool as_quillmere = false;
  WebKitCacheModel cache_model = WEBKIT_CACHE_MODEL_WEB_BROWSER;
  bool page_cache = true;
  const char* then = nullptr;
  const char* file = nullptr;
};

bool read_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--as-quillmere") {
      options.as_quillmere = true;
    } else if (argument == "--cache-model=document-browser") {
      options.cache_model = WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER;
    } else if (argument == "--cache-model=document-viewer") {
      options.cache_model = WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER;
    } else if (argument == "--cache-model=web-browser") {
      options.cache_model = WEBKIT_CACHE_MODEL_WEB_BROWSER;
    } else if (argument == "--no-page-cache") {
      options.page_cache = false;
    } else if (argument == "--then" && i + 1 < argc) {
      options.then = argv[++i];
    } else if (!argument.starts_with("--") && !options.file) {
      options.file = argv[i];
    } else {
      return false;
    }
  }
  return options.file != nullptr;
}

bool has_gpu_render_node() {
  std::error_code error;
  for (const auto& node : std::filesystem::directory_iterator("/dev/dri", error))
    if (node.path().filename().string().starts_with("renderD")) return true;
  return false;
}

// Under the user's cache folder, as Quillmere's own: told nothing, the sandbox binds the
// whole cache folder into the page's process for GStreamer's registry.
void give_gstreamer_registry_a_folder() {
  const std::string folder = std::string(g_get_user_cache_dir()) + "/bare-engine/gstreamer-1.0";
  g_mkdir_with_parents(folder.c_str(), 0700);
  g_setenv("GST_REGISTRY", (folder + "/registry.bin").c_str(), TRUE);
}

WebKitWebsiteDataManager* own_data_folders() {
  const std::string cache = std::string(g_get_user_cache_dir()) + "/bare-engine/website-data";
  const std::string data = std::string(g_get_user_data_dir()) + "/bare-engine/website-data";
  for (const std::string& folder : {cache, data}) g_mkdir_with_parents(folder.c_str(), 0700);
  return webkit_website_data_manager_new("base-cache-directory", cache.c_str(),
                                         "base-data-directory", data.c_str(), nullptr);
}

// A quarter of the machine's memory, 2 GiB at most, looked at every second.
WebKitMemoryPressureSettings* memory_limit() {
  const unsigned long long memory = static_cast<unsigned long long>(sysconf(_SC_PHYS_PAGES)) *
                                    static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(
      settings, static_cast<guint>(std::min<unsigned long long>(memory / 4 >> 20, 2048)));
  webkit_memory_pressure_settings_set_kill_threshold(settings, 1.0);
  webkit_memory_pressure_settings_set_poll_interval(settings, 1.0);
  return settings;
}

void serve_nothing(WebKitURISchemeRequest* request, gpointer) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "nothing here");
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

WebKitWebContext* quillmere_context() {
  WebKitWebsiteDataManager* data = own_data_folders();
  WebKitMemoryPressureSettings* limit = memory_limit();
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager",
                                                  data, "memory-pressure-settings", limit,
                                                  nullptr));
  webkit_memory_pressure_settings_free(limit);
  g_object_unref(data);
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  webkit_web_context_register_uri_scheme(context, "bare-about", serve_nothing, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_no_access(security, "bare-about");
  webkit_security_manager_register_uri_scheme_as_display_isolated(security, "bare-about");
  return context;
}

GtkWidget* new_view(const Options& options) {
  WebKitWebContext* context =
      options.as_quillmere ? quillmere_context() : webkit_web_context_get_default();
  if (options.cache_model != webkit_web_context_get_cache_model(context))
    webkit_web_context_set_cache_model(context, options.cache_model);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  if (!options.page_cache) webkit_settings_set_enable_page_cache(settings, FALSE);
  if (options.as_quillmere) {
    webkit_settings_set_zoom_text_only(settings, TRUE);
    webkit_settings_set_hardware_acceleration_policy(
        settings, has_gpu_render_node() ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                        : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  }
  return view;
}

void load_file(WebKitWebView* view, const char* file) {
  gchar* uri = g_filename_to_uri(file, nullptr, nullptr);
  webkit_web_view_load_uri(view, uri);
  g_free(uri);
}

// What Enter loads, in which view.
struct Then {
  WebKitWebView* view;
  const char* file;
};

gboolean on_key(GtkWidget*, GdkEventKey* key, gpointer data) {
  const Then& then = *static_cast<const Then*>(data);
  const bool alt = key->state & GDK_MOD1_MASK;
  if (key->keyval == GDK_KEY_Return && !alt) {
    load_file(then.view, then.file);
  } else if (key->keyval == GDK_KEY_Left && alt) {
    webkit_web_view_go_back(then.view);
  } else if (key->keyval == GDK_KEY_Right && alt) {
    webkit_web_view_go_forward(then.view);
  } else {
    return FALSE;
  }
  return TRUE;
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  std::printf("finished %s\n", webkit_web_view_get_uri(view));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!read_options(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: %s [--as-quillmere] [--cache-model=MODEL] [--no-page-cache] "
                 "[--then FILE2] FILE\n",
                 argv[0]);
    return 2;
  }
  if (options.as_quillmere) {
    if (!has_gpu_render_node()) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    give_gstreamer_registry_a_folder();
  }
  gtk_init(nullptr, nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare engine");
  gtk_window_set_default_size(GTK_WINDOW(window), 560, 467);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  GtkWidget* view = new_view(options);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  Then then{WEBKIT_WEB_VIEW(view), options.then};
  if (options.then) {
    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key), &then);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  }
  load_file(WEBKIT_WEB_VIEW(view), options.file);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
