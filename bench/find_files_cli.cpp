// The Find Files search without its window, for timing it against find(1):
//   find_files_cli FOLDER PATTERNS [TEXT]   prints the path of every item found, one a line
//   find_files_cli --make-tree FOLDER FILES  fills FOLDER with a generated tree
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "file_tree.h"
#include "platform/file_search.h"

namespace {

class Printer : public platform::FoundItemSink {
 public:
  void Found(platform::FoundItem&& Item, const platform::SearchCounts&) override {
    std::fwrite(Item.Folder.data(), 1, Item.Folder.size(), stdout);
    std::fputc('/', stdout);
    std::fwrite(Item.Name.data(), 1, Item.Name.size(), stdout);
    std::fputc('\n', stdout);
  }
  void LookedAt(const platform::SearchCounts&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--make-tree" && argc == 4) {
      bench::MakeFileTree(argv[2], std::atoi(argv[3]));
      return 0;
    }
    if (argc != 3 && argc != 4) {
      std::fprintf(stderr, "usage: %s FOLDER PATTERNS [TEXT] | --make-tree FOLDER FILES\n", argv[0]);
      return 2;
    }
    std::atomic<bool> stop{false};
    Printer printer;
    platform::SearchFiles({argv[2], argc == 4 ? argv[3] : "", argv[1], true}, stop, printer);
    return 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
}
