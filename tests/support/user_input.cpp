#include "user_input.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "app/control_table.h"

namespace testing_support {
namespace {

bool xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A point inside the address box's text, in the window's pixels (it lies on the window itself).
std::pair<int, int> address_box_text() {
  const auto box = std::find_if(app::kControls.begin(), app::kControls.end(),
                                [](const app::ControlSpec& spec) { return spec.name == "cboAddress"; });
  const app::Rect rect = app::pixels(*box);
  return {rect.left + rect.width / 3, rect.top + rect.height / 2};
}

}  // namespace

bool press_keys(WindowId window, const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"windowfocus", "--sync", std::to_string(window), "key"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  return xdotool(arguments);
}

bool go_to(WindowId main_window, const std::string& address) {
  const auto [x, y] = address_box_text();
  // What follows "type" is all typed, so Enter is pressed by a call of its own.
  return xdotool({"windowfocus", "--sync", std::to_string(main_window), "mousemove", "--window",
                  std::to_string(main_window), std::to_string(x), std::to_string(y), "click",
                  "--repeat", "3", "--delay", "80", "1", "type", "--delay", "5", address}) &&
         xdotool({"key", "Return"});
}

}  // namespace testing_support
