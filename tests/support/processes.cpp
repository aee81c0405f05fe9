/*
 * Reads /proc into a map of processes and climbs from each through its parents to see whether it
 * descends from the one asked about. The start time kept with each pid lets StillRunning() tell
 * later whether the number has passed to another process.
 */
#include "processes.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace testing_support {
namespace {

struct Stat {
  std::string name;
  char state = '?';
  pid_t parent = 0;
  unsigned long long start_time = 0;
};

std::optional<Stat> read_stat(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  // The name is in parentheses and may itself hold blanks and parentheses.
  const auto open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return std::nullopt;
  Stat stat;
  stat.name = line.substr(open + 1, close - open - 1);
  // Past the parenthesis and the blank, so that reading begins at the third field: "7 (a b) S 1"
  // leaves "S 1".
  std::istringstream rest(line.substr(close + 2));
  rest >> stat.state >> stat.parent;
  std::string skipped;
  // State and parent were fields 3 and 4; skipping 5 to 21 leaves the start time, field 22.
  for (int field = 5; field < 22; ++field) rest >> skipped;
  rest >> stat.start_time;
  return stat;
}

}  // namespace

std::vector<ProcessSeen> Descendants(pid_t ancestor) {
  std::map<pid_t, Stat> all;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* entry = readdir(proc)) {
      const pid_t pid = std::atoi(entry->d_name);
      if (pid <= 0) continue;
      if (auto stat = read_stat(pid)) all[pid] = *stat;
    }
    closedir(proc);
  }
  std::vector<ProcessSeen> found;
  for (const auto& [pid, stat] : all) {
    // A parent missing from the map gives 0, which ends the climb.
    for (pid_t up = stat.parent; up > 1; up = all.count(up) ? all[up].parent : 0) {
      if (up != ancestor) continue;
      found.push_back({pid, stat.parent, stat.name, stat.start_time});
      break;
    }
  }
  return found;
}

bool StillRunning(const ProcessSeen& process) {
  const auto stat = read_stat(process.pid);
  return stat && stat->start_time == process.start_time && stat->state != 'Z';
}

}  // namespace testing_support
