#include "private_display.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gio/gio.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {
namespace {

// Starts a program that writes one line to the descriptor named in its arguments ("{fd}")
// once it is ready; returns its process and that line.
std::pair<pid_t, std::string> start_and_read_line(std::vector<std::string> arguments) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  for (auto& argument : arguments)
    if (auto at = argument.find("{fd}"); at != std::string::npos)
      argument.replace(at, 4, std::to_string(fds[1]));

  const pid_t child = fork();
  if (child == 0) {
    // Gone with the test, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string line;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  close(fds[0]);
  if (child < 0 || line.empty()) throw std::runtime_error("could not start " + arguments[0]);
  return {child, line};
}

void stop(pid_t child) {
  if (child <= 0) return;
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
}

}  // namespace

PrivateDisplay::PrivateDisplay() {
  auto [xvfb, display] = start_and_read_line(
      {"Xvfb", "-displayfd", "{fd}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  xvfb_ = xvfb;
  setenv("DISPLAY", (":" + display).c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");

  auto [bus, address] = start_and_read_line(
      {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address={fd}"});
  bus_ = bus;
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  // No accessibility bus: it would outlive the test and nothing here reads it.
  setenv("NO_AT_BRIDGE", "1", 1);
  // Settings in memory: no test writes the user's own, no settings service is started on this
  // bus, and no settings connection to it ends the process when it goes away at the end.
  setenv("GSETTINGS_BACKEND", "memory", 1);
}

PrivateDisplay::~PrivateDisplay() {
  // GIO ends the process when its session bus goes away, as this one now does on purpose.
  if (GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    g_object_unref(connection);
  }
  stop(bus_);
  stop(xvfb_);
}

}  // namespace testing_support
