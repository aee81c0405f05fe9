// The memory of a program with every process it has started, as /proc tells it.
#pragma once

#include <sys/types.h>

namespace bench {

struct TreeMemory {
  // Private memory, Private_Clean + Private_Dirty: pages no other process maps, so what
  // ending the tree would give back.
  double uss_mib = 0;
  // Proportional set size: shared pages divided among the processes that map them, which
  // moves with whatever else runs on the machine.
  double pss_mib = 0;
};

// The sums over root and all its descendants, now.
TreeMemory MemoryOfTree(pid_t root);

}  // namespace bench
