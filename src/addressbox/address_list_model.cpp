/*
 * Implements GtkTreeModel as a GObject that stores no rows, only a pointer to the address list,
 * and answers GTK's queries from that list as they come. AddressListModel creates the object,
 * points it at the list and passes each append on to GTK as an inserted row. Valid iterators are
 * filled in by set_row alone, which checks the row against the current size.
 */
#include "addressbox/address_list_model.h"

#include <algorithm>
#include <climits>

namespace {

// An iterator holds its row's index; rows are only ever appended, so it stays good.
struct QuillmereAddressListModel {
  GObject parent;
  const history::AddressList* list;  // null once the list has gone
};

struct QuillmereAddressListModelClass {
  GObjectClass parent_class;
};

constexpr gint kStamp = 0x51554c4d;

void tree_model_init(GtkTreeModelIface* iface);

// Registers the type with its interface; tree_model_init is named here, so it has to be declared
// before its definition further down.
G_DEFINE_TYPE_WITH_CODE(QuillmereAddressListModel, quillmere_address_list_model, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_MODEL, tree_model_init))

void quillmere_address_list_model_class_init(QuillmereAddressListModelClass*) {}
void quillmere_address_list_model_init(QuillmereAddressListModel* model) { model->list = nullptr; }

QuillmereAddressListModel* self(GtkTreeModel* model) {
  return G_TYPE_CHECK_INSTANCE_CAST(model, quillmere_address_list_model_get_type(),
                                    QuillmereAddressListModel);
}

// A model whose list has gone counts no rows, so the bounds checks built on this count also keep
// the null pointer from being read.
std::size_t row_count(GtkTreeModel* model) {
  const history::AddressList* list = self(model)->list;
  return list ? list->size() : 0;
}

std::size_t row_of(const GtkTreeIter* iter) { return GPOINTER_TO_SIZE(iter->user_data); }

// With 3 entries, row 2 gives a usable iterator, while row 3 clears the stamp and returns FALSE,
// which is how iter_next ends a walk.
gboolean set_row(GtkTreeModel* model, GtkTreeIter* iter, std::size_t row) {
  if (row >= row_count(model)) {
    iter->stamp = 0;
    return FALSE;
  }
  iter->stamp = kStamp;
  iter->user_data = GSIZE_TO_POINTER(row);
  return TRUE;
}

GtkTreeModelFlags get_flags(GtkTreeModel*) {
  return GtkTreeModelFlags(GTK_TREE_MODEL_LIST_ONLY | GTK_TREE_MODEL_ITERS_PERSIST);
}

gint get_n_columns(GtkTreeModel*) { return 1; }

GType get_column_type(GtkTreeModel*, gint) { return G_TYPE_STRING; }

gboolean get_iter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path) {
  if (gtk_tree_path_get_depth(path) != 1) return FALSE;
  const gint row = gtk_tree_path_get_indices(path)[0];
  return row >= 0 && set_row(model, iter, static_cast<std::size_t>(row));
}

GtkTreePath* get_path(GtkTreeModel*, GtkTreeIter* iter) {
  return gtk_tree_path_new_from_indices(static_cast<gint>(row_of(iter)), -1);
}

void get_value(GtkTreeModel* model, GtkTreeIter* iter, gint, GValue* value) {
  // The value gets its type before the bounds check, so that a row out of range still hands back a
  // proper string value, holding null.
  g_value_init(value, G_TYPE_STRING);
  const std::size_t row = row_of(iter);
  if (row >= row_count(model)) return;
  // An empty entry is an empty text, never none (g_strndup gives none for no characters at
  // no address): GTK puts the text into the box's field.
  const std::string_view text = self(model)->list->text(row);
  // The view need not end in a zero byte, so its text is copied by length; the value takes over
  // the copy and frees it.
  g_value_take_string(value, g_strndup(text.empty() ? "" : text.data(), text.size()));
}

gboolean iter_next(GtkTreeModel* model, GtkTreeIter* iter) {
  return set_row(model, iter, row_of(iter) + 1);
}

gboolean iter_previous(GtkTreeModel* model, GtkTreeIter* iter) {
  const std::size_t row = row_of(iter);
  // Row 0 is handled apart because the index is unsigned and row - 1 would wrap round.
  return row == 0 ? (iter->stamp = 0, FALSE) : set_row(model, iter, row - 1);
}

gboolean iter_nth_child(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n) {
  // A null parent means the top level, the only one with rows.
  if (parent || n < 0) return FALSE;
  return set_row(model, iter, static_cast<std::size_t>(n));
}

gboolean iter_children(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent) {
  return iter_nth_child(model, iter, parent, 0);
}

gboolean iter_has_child(GtkTreeModel*, GtkTreeIter*) { return FALSE; }

gint iter_n_children(GtkTreeModel* model, GtkTreeIter* iter) {
  // A null iterator asks for the number of top-level rows, capped because GTK counts in gint; a
  // row itself has no children.
  return iter ? 0 : static_cast<gint>(std::min<std::size_t>(row_count(model), INT_MAX));
}

gboolean iter_parent(GtkTreeModel*, GtkTreeIter* iter, GtkTreeIter*) {
  iter->stamp = 0;
  return FALSE;
}

void tree_model_init(GtkTreeModelIface* iface) {
  iface->get_flags = get_flags;
  iface->get_n_columns = get_n_columns;
  iface->get_column_type = get_column_type;
  iface->get_iter = get_iter;
  iface->get_path = get_path;
  iface->get_value = get_value;
  iface->iter_next = iter_next;
  iface->iter_previous = iter_previous;
  iface->iter_children = iter_children;
  iface->iter_has_child = iter_has_child;
  iface->iter_n_children = iter_n_children;
  iface->iter_nth_child = iter_nth_child;
  iface->iter_parent = iter_parent;
}

}  // namespace

namespace addressbox {

// Only the list's address is kept, so the list must outlive this object.
AddressListModel::AddressListModel(history::AddressList& list)
    : model_(GTK_TREE_MODEL(g_object_new(quillmere_address_list_model_get_type(), nullptr))) {
  self(model_)->list = &list;
  appended_ = list.signal_appended.connect(sigc::mem_fun(*this, &AddressListModel::on_appended));
}

AddressListModel::~AddressListModel() {
  appended_.disconnect();
  // Whoever still holds the model sees an empty list from now on.
  self(model_)->list = nullptr;
  // This comes last because it frees the object if nobody else holds a reference.
  g_object_unref(model_);
}

// Must run once the entry is in the list: set_row checks the index against the current size, and
// an index not yet covered is passed over without telling GTK.
void AddressListModel::on_appended(std::size_t index) {
  GtkTreeIter iter;
  if (!set_row(model_, &iter, index)) return;
  GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<gint>(index), -1);
  gtk_tree_model_row_inserted(model_, path, &iter);
  gtk_tree_path_free(path);
}

}  // namespace addressbox
