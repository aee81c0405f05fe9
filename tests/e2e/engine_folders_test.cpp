// The folders the real program and its engine use: user folders that cannot be used, what
// the page's process may write into, and a start page folder that others could write to.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "processes.h"
#include "program_run.h"
#include "top_windows.h"

namespace {

using namespace std::chrono_literals;
using testing_support::file_exists;
using testing_support::ProgramRun;
using testing_support::screen_centre_shows;
using testing_support::wait_until;

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The program as an installed copy runs it: its own folder may not be written, so the start
// page goes to the user's folder.
void as_installed_copy(ProgramRun& run) {
  run.as_ordinary_user();
  std::filesystem::permissions(run.app_folder(), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::group_exec |
                                                     std::filesystem::perms::others_read |
                                                     std::filesystem::perms::others_exec);
}

TEST(EngineFolders, UnusableFoldersKeepWebsiteDataInMemoryAndTheStartPageStillShows) {
  const struct {
    const char* what;
    void (*prepare)(ProgramRun&);
    std::string unusable;  // below the run's folder
  } cases[] = {
      {"a cache folder under a regular file",
       [](ProgramRun& run) { run.set_environment("XDG_CACHE_HOME", run.folder("file/cache")); },
       "file/cache"},
      {"a data folder under a regular file",
       [](ProgramRun& run) { run.set_environment("XDG_DATA_HOME", run.folder("file/data")); },
       "file/data"},
      {"a runtime folder under a regular file",
       [](ProgramRun& run) { run.set_environment("XDG_RUNTIME_DIR", run.folder("file/runtime")); },
       "file/runtime"},
      {"a home that cannot be written, with no data folder named",
       [](ProgramRun& run) {
         as_installed_copy(run);
         run.set_environment("XDG_DATA_HOME", "");
         std::filesystem::permissions(run.folder("home"), std::filesystem::perms::owner_write,
                                      std::filesystem::perm_options::remove);
       },
       "home/.local/share"},
      {"Quillmere's own cache folder is a regular file",
       [](ProgramRun& run) { testing_support::write_file(run.cache_folder() + "/Quillmere", ""); },
       "cache/Quillmere/website-data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    testing_support::write_file(run.folder("file"), "not a folder");
    c.prepare(run);
    run.start();
    ASSERT_TRUE(screen_centre_shows(testing_support::kStartPageColour)) << run.stderr_text();
    run.send(SIGTERM);
    EXPECT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
    const std::string said = run.stderr_text();
    EXPECT_EQ(count_of(said, "is kept only until it closes"), 1u) << said;
    EXPECT_NE(said.find(run.folder(c.unusable) + " ("), std::string::npos) << said;
  }
}

TEST(EngineFolders, WebsiteDataOfEarlierVersionsIsCarriedOver) {
  ProgramRun run;
  // Where the engine kept it, under the executable's name, before it had folders of ours.
  const std::vector<std::string> bases = {run.data_folder(), run.cache_folder()};
  for (const std::string& base : bases) {
    std::filesystem::create_directories(base + "/quillmere");
    testing_support::write_file(base + "/quillmere/stored.txt", "kept");
  }
  run.start();
  ASSERT_TRUE(screen_centre_shows(testing_support::kStartPageColour)) << run.stderr_text();
  run.send(SIGTERM);
  EXPECT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
  for (const std::string& base : bases) {
    SCOPED_TRACE(base);
    EXPECT_EQ(testing_support::read_file(base + "/Quillmere/website-data/stored.txt"), "kept");
    EXPECT_FALSE(file_exists(base + "/quillmere"));
  }
}

struct Mount {
  std::string folder;  // as the file system's owner sees it
  bool writable;
};

struct MountLine {
  std::string device, root, point, options;
};

std::vector<MountLine> mount_table(const std::string& process) {
  std::vector<MountLine> lines;
  std::ifstream table("/proc/" + process + "/mountinfo");
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string id, parent;
    MountLine mount;
    fields >> id >> parent >> mount.device >> mount.root >> mount.point >> mount.options;
    lines.push_back(mount);
  }
  return lines;
}

// The folders of the file system that holds folder which the process sees, from its mount
// table. File systems of the sandbox's own, such as its /tmp, are left out: what is written
// there stays there.
std::vector<Mount> mounts_from(pid_t process, const std::string& folder) {
  struct stat holder{};
  if (stat(folder.c_str(), &holder) != 0) return {};
  const std::string device =
      std::to_string(major(holder.st_dev)) + ":" + std::to_string(minor(holder.st_dev));
  // Where the test's side has that file system, to turn its folders into our paths.
  std::string base;
  for (const MountLine& ours : mount_table("self"))
    if (ours.device == device && ours.root == "/") base = ours.point == "/" ? "" : ours.point;
  std::vector<Mount> mounts;
  for (const MountLine& theirs : mount_table(std::to_string(process)))
    if (theirs.device == device)
      mounts.push_back({base + theirs.root, theirs.options.starts_with("rw")});
  return mounts;
}

// Whether folder is path or holds it.
bool holds(const std::string& folder, const std::string& path) {
  return path == folder || path.starts_with(folder + "/");
}

TEST(EngineFolders, PageProcessMayWriteNoFolderThatHoldsTheStartPage) {
  const struct {
    const char* what;
    bool runtime_folder;
    std::string start_page_folder;  // below the run's folder
  } cases[] = {
      {"with a runtime folder", true, "runtime/Quillmere"},
      {"without one, in the cache folder", false, "cache/Quillmere"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    as_installed_copy(run);
    if (c.runtime_folder) run.set_environment("XDG_RUNTIME_DIR", run.runtime_folder());
    const std::string start_page_folder = run.folder(c.start_page_folder);
    const std::string data_folder = run.data_folder();
    run.start();
    ASSERT_TRUE(wait_until([&] { return file_exists(start_page_folder + "/Blank.htm"); }))
        << run.stderr_text();
    ASSERT_TRUE(screen_centre_shows(testing_support::kStartPageColour));
    pid_t page = 0;
    for (const auto& process : testing_support::Descendants(run.pid()))
      if (process.name == "WebKitWebProces") page = process.pid;
    ASSERT_NE(page, 0);

    bool website_data_bound = false;
    for (const Mount& mount : mounts_from(page, run.folder(""))) {
      SCOPED_TRACE(mount.folder);
      website_data_bound |= holds(data_folder + "/Quillmere/website-data", mount.folder);
      if (!mount.writable) continue;
      EXPECT_FALSE(holds(mount.folder, start_page_folder));
      for (const std::string& user_folder :
           {run.cache_folder(), data_folder, run.runtime_folder()})
        EXPECT_FALSE(holds(mount.folder, user_folder));
      if (holds(data_folder, mount.folder)) {
        EXPECT_TRUE(holds(data_folder + "/Quillmere", mount.folder));
      }
    }
    EXPECT_TRUE(website_data_bound);

    run.send(SIGTERM);
    EXPECT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
  }
}

TEST(EngineFolders, StartPageFolderThatOthersCouldWriteToIsRefused) {
  const struct {
    const char* what;
    void (*prepare)(const std::string& folder);
  } cases[] = {
      {"others may write to it",
       [](const std::string& folder) {
         std::filesystem::create_directory(folder);
         std::filesystem::permissions(folder, std::filesystem::perms::all);
       }},
      // A folder of root's; the run's own folders all become the user's.
      {"it belongs to another user",
       [](const std::string& folder) { std::filesystem::create_directory_symlink("/usr/share", folder); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    as_installed_copy(run);
    run.set_environment("XDG_RUNTIME_DIR", run.runtime_folder());
    c.prepare(run.runtime_folder() + "/Quillmere");
    run.start();
    std::vector<testing_support::WindowId> shown;
    ASSERT_TRUE(wait_until([&] { return !(shown = testing_support::windows_of(run.pid())).empty(); }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(testing_support::title_of(shown[0]), "Quillmere");
    // A window with a start page would have written it before it showed.
    for (const std::string& folder :
         {run.runtime_folder() + "/Quillmere", run.cache_folder() + "/Quillmere", run.app_folder()})
      EXPECT_FALSE(file_exists(folder + "/Blank.htm")) << folder;
    // The message was all there was to show: closed, the program ends.
    testing_support::close_window(shown[0]);
    EXPECT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
  }
}

}  // namespace
