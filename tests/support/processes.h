// The processes a program has started, as /proc shows them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

struct ProcessSeen {
  pid_t pid = 0;
  pid_t parent = 0;
  std::string name;                  // as in /proc/PID/comm, at most 15 characters
  unsigned long long start_time = 0;  // tells a process from a later one with its number
};

// Every process below ancestor, at any depth.
std::vector<ProcessSeen> Descendants(pid_t ancestor);

// Whether that very process still runs (a zombie has ended).
bool StillRunning(const ProcessSeen& process);

}  // namespace testing_support
