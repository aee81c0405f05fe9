/*
 * Drives HistorySaver on the real GLib main loop with a short delay and a store in memory. Each
 * test appends to an AddressList, calls Schedule and runs the loop until the store's commit count
 * shows that the save has happened. The saver works from the list as it is when the delay ends, so
 * one save covers the visits made in the meantime.
 */
#include "history/history_saver.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "memory_settings_store.h"

namespace {

using history::AddressList;
using history::HistorySaver;
using Values = std::map<testing_support::MemorySettingsStore::Key, std::string>;

// Shorter than the program's, for a quick test.
constexpr guint kDelayMs = 100;

// Runs the main loop until done() holds; false after 20 seconds.
bool run_until(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
  while (!done()) {
    if (g_get_monotonic_time() > deadline) return false;
    // TRUE lets the loop sleep until a source is ready instead of spinning. done() is looked at
    // only between iterations, so a callback has returned before its effect is seen.
    g_main_context_iteration(nullptr, TRUE);
  }
  return true;
}

// A store whose commits fail with the next of its reasons, then succeed.
class FailingStore : public testing_support::MemorySettingsStore {
 public:
  std::vector<std::string> reasons;

 private:
  void commit(const Merge& merge) override {
    // The base class commits first, so a failing commit is counted too and run_until can wait for
    // it. The first call leaves commits at 1, which is why the reason is at commits - 1.
    MemorySettingsStore::commit(merge);
    if (commits <= static_cast<int>(reasons.size()))
      throw platform::SettingsError(reasons[static_cast<std::size_t>(commits - 1)]);
  }
};

// Collects what is told on the standard error while it lives.
class ToldMessages {
 public:
  ToldMessages() {
    // The handler is given the address of messages, so this object must stay in place until the
    // destructor removes the handler.
    handler_ = g_log_set_handler(nullptr, G_LOG_LEVEL_MESSAGE, &ToldMessages::add, &messages);
  }
  ~ToldMessages() { g_log_remove_handler(nullptr, handler_); }
  std::vector<std::string> messages;

 private:
  static void add(const gchar*, GLogLevelFlags, const gchar* message, gpointer messages) {
    static_cast<std::vector<std::string>*>(messages)->push_back(message);
  }
  guint handler_;
};

TEST(HistorySaver, ABurstOfVisitsIsSavedOnceWithEveryVisitInIt) {
  testing_support::MemorySettingsStore store;
  AddressList list;
  HistorySaver saver(list, store, kDelayMs);
  // The loop does not run between these calls, so no timer can fire before the third visit is in
  // the list.
  for (const char* entry : {"a", "b", "c"}) {
    list.append(entry);
    saver.Schedule();
  }
  ASSERT_TRUE(run_until([&] { return store.commits == 1; }));
  EXPECT_EQ(store.values, (Values{{{"Quillmere", "Settings", "MRUcount"}, " 3"},
                                  {{"Quillmere", "Settings", "MRU  0"}, "c"},
                                  {{"Quillmere", "Settings", "MRU  1"}, "b"},
                                  {{"Quillmere", "Settings", "MRU  2"}, "a"}}));
  // A finished save must leave the saver ready to start another.
  list.append("d");
  saver.Schedule();
  ASSERT_TRUE(run_until([&] { return store.commits == 2; }));
  EXPECT_EQ((store.values[{"Quillmere", "Settings", "MRU  0"}]), "d");
}

TEST(HistorySaver, AStreamOfVisitsDoesNotPutTheSaveOff) {
  // A visit every fifth of the delay, for four times the delay.
  testing_support::MemorySettingsStore store;
  AddressList list;
  HistorySaver saver(list, store, kDelayMs);
  int visits = 0;
  std::function<bool()> visit = [&] {
    list.append("visit " + std::to_string(++visits));
    saver.Schedule();
    return visits < 20;
  };
  // Visits come every 20 ms and the twentieth after about 400 ms, against a delay of 100 ms. If
  // Schedule restarted the delay, the save would come only after the last visit.
  const guint stream = g_timeout_add(
      kDelayMs / 5,
      [](gpointer step) -> gboolean {
        return (*static_cast<std::function<bool()>*>(step))() ? G_SOURCE_CONTINUE
                                                                : G_SOURCE_REMOVE;
      },
      &visit);
  const bool saved = run_until([&] { return store.commits > 0; });
  // After the twentieth visit the source has removed itself and its id is no longer valid. Before
  // that it must be removed here, ahead of the ASSERT, because it points to the local visit.
  if (visits < 20) g_source_remove(stream);
  ASSERT_TRUE(saved);
  EXPECT_LT(visits, 20) << "the save waited for the visits to end";
}

TEST(HistorySaver, AFailedSaveIsToldOnceForEachCauseAndLaterVisitsAreStillSaved) {
  FailingStore store;
  store.reasons = {"the disk is full", "the disk is full", "the folder went away"};
  AddressList list;
  HistorySaver saver(list, store, kDelayMs);
  ToldMessages told;
  for (int visit = 1; visit <= 4; ++visit) {
    list.append("visit " + std::to_string(visit));
    saver.Schedule();
    // Waiting after each visit gives each its own commit: the first three fail and the fourth
    // succeeds. The second failure repeats the first one's reason and adds no message.
    ASSERT_TRUE(run_until([&] { return store.commits == visit; }));
  }
  EXPECT_EQ(told.messages,
            (std::vector<std::string>{"the disk is full", "the folder went away"}));
  EXPECT_EQ((store.values[{"Quillmere", "Settings", "MRUcount"}]), " 4");
}

}  // namespace
