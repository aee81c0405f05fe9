/*
 * Runs a one-shot GLib timer that commits the address list to the store. due_ holds the timer's
 * id, 0 meaning that none is pending.
 */
#include "history/history_saver.h"

#include <exception>

#include "history/history_store.h"

namespace history {

HistorySaver::HistorySaver(const AddressList& List, platform::SettingsStore& Store,
                           guint delay_ms)
    : list_(List), store_(Store), delay_ms_(delay_ms) {}

// The timer holds a bare pointer to this object, so it must not outlive it.
HistorySaver::~HistorySaver() { Cancel(); }

void HistorySaver::Schedule() {
  // A pending timer is not restarted: visits at 0, 300 and 900 ms are all written at about 1000
  // ms.
  if (due_ == 0) due_ = g_timeout_add(delay_ms_, &HistorySaver::on_due, this);
}

void HistorySaver::Cancel() {
  if (due_ != 0) g_source_remove(due_);
  due_ = 0;
}

gboolean HistorySaver::on_due(gpointer saver) {
  auto* self = static_cast<HistorySaver*>(saver);
  // Returning G_SOURCE_REMOVE ends this source, so its id is forgotten first and Cancel cannot
  // remove it again.
  self->due_ = 0;
  self->save();
  return G_SOURCE_REMOVE;
}

void HistorySaver::save() {
  try {
    CommitHistory(list_, store_);
    // After a success, the same cause is reported anew if it returns.
    last_failure_.clear();
  } catch (const std::exception& failure) {
    // Once for each new cause, not at every visit.
    if (last_failure_ != failure.what()) g_message("%s", failure.what());
    last_failure_ = failure.what();
  }
}

}  // namespace history
