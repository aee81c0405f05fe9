#include "platform/toolkit_faults.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// The location entry of the Open dialog (and of a folder button's) completes a typed name
// inline: after each insertion its completion is asked, from an idle, for the longest
// prefix of the matches. When the folder typed cannot be listed (one that does not exist,
// or "http:/" typed in a folder with no such name), the chooser takes the completion's
// model away yet leaves inline completion on, so that every further character asks a model
// that is not there (gtk_tree_model_get_iter_first). An empty model, given just before GTK
// looks, has no prefix to offer; the chooser puts its own back for the next folder it lists.
gboolean give_model_if_none(gpointer data) {
  GtkEntryCompletion* completion = GTK_ENTRY_COMPLETION(data);
  if (gtk_entry_completion_get_model(completion)) return G_SOURCE_REMOVE;
  const int columns = std::max(2, gtk_entry_completion_get_text_column(completion) + 1);
  std::vector<GType> types(static_cast<std::size_t>(columns), G_TYPE_STRING);
  GtkListStore* empty = gtk_list_store_newv(columns, types.data());
  gtk_entry_completion_set_model(completion, GTK_TREE_MODEL(empty));
  g_object_unref(empty);
  return G_SOURCE_REMOVE;
}

// Runs before any handler of the insertion, so that this idle comes before GTK's own.
gboolean on_text_inserted(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  auto* editable = static_cast<GObject*>(g_value_get_object(&values[0]));
  if (!GTK_IS_ENTRY(editable)) return TRUE;
  GtkEntryCompletion* completion = gtk_entry_get_completion(GTK_ENTRY(editable));
  if (completion && gtk_entry_completion_get_inline_completion(completion))
    g_idle_add_full(G_PRIORITY_HIGH, give_model_if_none, g_object_ref(completion),
                    g_object_unref);
  return TRUE;
}

// Ctrl+L in the Open dialog's "Recent" view moves the focus to the location entry before
// the header that holds it is on the screen (it slides in at the next frames), and a key
// that comes in between (the release of that very L) is given to a widget not yet realized
// (gtk_widget_event). The key is dropped instead, as GTK drops it after complaining.
gboolean drop_key_for_hidden_focus(GtkWidget* window, GdkEventKey*, gpointer) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
  return focus && !gtk_widget_get_realized(focus);
}

gboolean on_widget_shown(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  auto* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
  if (!GTK_IS_FILE_CHOOSER_DIALOG(widget) ||
      g_signal_handler_find(widget, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                            reinterpret_cast<gpointer>(&drop_key_for_hidden_focus), nullptr))
    return TRUE;
  for (const char* signal : {"key-press-event", "key-release-event"})
    g_signal_connect(widget, signal, G_CALLBACK(drop_key_for_hidden_focus), nullptr);
  return TRUE;
}

// A text field's emoji chooser (Insert Emoji in its context menu, Ctrl+. or Ctrl+;) is a
// popover that GTK 3.24 mishandles twice. Opened from a list's type-ahead search, whose
// small window a click elsewhere closes, it is taken from the screen but keeps its hold on
// all input: no window of the program takes a click or a key any more. And a chooser whose
// field goes (its dialog closed) before the chooser has filled itself, which a busy machine
// delays, is taken apart with a Gtk-CRITICAL (g_variant_unref). Text fields offer no emoji
// chooser; emoji are still typed or pasted.
gboolean on_widget_realized(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  auto* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
  if (!GTK_IS_ENTRY(widget)) return TRUE;
  GtkEntry* field = GTK_ENTRY(widget);
  const auto hints = static_cast<GtkInputHints>(gtk_entry_get_input_hints(field) |
                                                GTK_INPUT_HINT_NO_EMOJI);
  gtk_entry_set_input_hints(field, hints);
  return TRUE;
}

void add_hook(GType type, const char* signal, GSignalEmissionHook hook) {
  g_signal_add_emission_hook(g_signal_lookup(signal, type), 0, hook, nullptr, nullptr);
}

}  // namespace

void AvoidToolkitFaults() {
  // A signal exists once its type's class or interface has been made.
  gpointer editable = g_type_default_interface_ref(GTK_TYPE_EDITABLE);
  add_hook(GTK_TYPE_EDITABLE, "insert-text", on_text_inserted);
  g_type_default_interface_unref(editable);
  gpointer widget = g_type_class_ref(GTK_TYPE_WIDGET);
  add_hook(GTK_TYPE_WIDGET, "show", on_widget_shown);
  add_hook(GTK_TYPE_WIDGET, "realize", on_widget_realized);
  g_type_class_unref(widget);
}

}  // namespace platform
