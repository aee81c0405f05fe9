/*
 * Adds up the kernel's per-process memory summaries over a root process and its descendants, in
 * MiB.
 */
#include "tree_memory.h"

#include <fstream>
#include <sstream>
#include <string>

#include "processes.h"

namespace bench {
namespace {

void add_process(pid_t pid, TreeMemory& sum) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  // When the file cannot be opened, this read and the loop's both fail, and the process adds
  // nothing.
  std::getline(rollup, line);  // the range of addresses summed
  while (std::getline(rollup, line)) {
    std::istringstream fields(line);
    std::string key;
    double kib = 0;
    if (!(fields >> key >> kib)) continue;
    // The file counts in units of 1024 bytes: 2048 adds 2 MiB.
    if (key == "Pss:") sum.pss_mib += kib / 1024;
    if (key == "Private_Clean:" || key == "Private_Dirty:") sum.uss_mib += kib / 1024;
  }
}

}  // namespace

TreeMemory MemoryOfTree(pid_t root) {
  TreeMemory sum;
  add_process(root, sum);
  for (const testing_support::ProcessSeen& process : testing_support::Descendants(root))
    add_process(process.pid, sum);
  return sum;
}

}  // namespace bench
