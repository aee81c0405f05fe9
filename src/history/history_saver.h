// The history saved while the program runs, so that a run that ends without closing (killed,
// or ended by the engine) keeps its visits.
#pragma once

#include <glib.h>

#include <string>

#include "history/address_list.h"
#include "platform/settings_store.h"

namespace history {

// Saves List into Store on the main loop, a second (delay_ms) after the first visit that it
// has not saved yet: a burst of visits is written once, and a steady stream of them never puts the
// save off. A save that fails is told once on the standard error; the shut-down save,
// which the window makes itself, reports its own failure.
class HistorySaver {
 public:
  static constexpr guint kDelayMs = 1000;

  HistorySaver(const AddressList& List, platform::SettingsStore& Store,
               guint delay_ms = kDelayMs);
  ~HistorySaver();
  HistorySaver(const HistorySaver&) = delete;
  HistorySaver& operator=(const HistorySaver&) = delete;

  // After a visit that changed List.
  void Schedule();
  // Drops the save that is due; the shut-down save takes its place.
  void Cancel();

 private:
  static gboolean on_due(gpointer saver);
  void save();

  const AddressList& list_;
  platform::SettingsStore& store_;
  const guint delay_ms_;
  guint due_ = 0;
  std::string last_failure_;
};

}  // namespace history
