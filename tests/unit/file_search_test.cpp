/*
 * Runs platform::SearchFiles over real temporary trees and compares the paths, item details,
 * counts and end state with what is expected. The search calls back into a Collected sink, which
 * stores the items and can raise the stop flag that the search was given. The helper search()
 * wraps one such run and returns paths relative to the root. Tests that need fewer rights or a
 * lower limit on open files do their search in a forked child, which sends its result back as text
 * through a pipe.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "file_tree.h"
#include "platform/file_search.h"
#include "temp_dir.h"

namespace {

using platform::FileSearchCriteria;
using platform::FoundItem;
using platform::SearchCounts;
using testing_support::TempDir;
using testing_support::write_file;
using Paths = std::set<std::string>;

// Keeps what a search finds; can stop the search once it has found enough.
class Collected : public platform::FoundItemSink {
 public:
  // With the default null stop the sink only collects. Otherwise stop has to be the flag that was
  // also passed to SearchFiles, and it must outlive this object, which keeps just the pointer.
  explicit Collected(std::atomic<bool>* stop = nullptr, uint64_t stop_after = 0)
      : stop_(stop), stop_after_(stop_after) {}

  void Found(FoundItem&& Item, const SearchCounts& Counts) override {
    items.push_back(std::move(Item));
    counts = Counts;
    // Counts already includes the item just stored, so with stop_after_ at 2 the flag goes up
    // during the call that delivers the second item.
    if (stop_ && Counts.Found == stop_after_) *stop_ = true;
  }
  void LookedAt(const SearchCounts& Counts) override { counts = Counts; }

  // Found paths below root, as "folder/name".
  Paths paths(const std::string& root) const {
    // A set, because the order in which a folder's entries are read is not fixed.
    Paths found;
    for (const FoundItem& item : items) {
      // Cuts off root and the slash after it: with root "/tmp/t", the folder "/tmp/t/docs" becomes
      // "docs". For an item directly in root the start would lie one past the end of the string,
      // where substr throws, so it is limited to the folder's size and gives an empty text.
      const std::string folder = item.Folder.substr(std::min(item.Folder.size(), root.size() + 1));
      found.insert(folder.empty() ? item.Name : folder + "/" + item.Name);
    }
    return found;
  }

  std::vector<FoundItem> items;
  SearchCounts counts;

 private:
  std::atomic<bool>* stop_;
  uint64_t stop_after_;
};

Paths search(const std::string& root, const std::string& named, const std::string& text = "",
             bool subfolders = true) {
  std::atomic<bool> stop{false};
  Collected collected;
  platform::SearchFiles({named, text, root, subfolders}, stop, collected);
  return collected.paths(root);
}

// One path to a line makes a failed comparison readable, and gives in_child a plain string to send
// through its pipe.
std::string joined(const Paths& paths) {
  std::string text;
  for (const auto& path : paths) text += path + "\n";
  return text;
}

// Runs what in a child process, as an ordinary user when this is root, and returns what it
// wrote. Root reads every folder, so unreadable folders are only unreadable to others.
std::string in_child(const std::function<std::string()>& what, bool ordinary_user) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    // The group has to change first: once the user id is no longer root's, the process may not
    // change its group.
    if (ordinary_user && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
    const std::string out = what();
    const bool written = write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
    // _exit ends the child right here, so it does not go on into the rest of the test, run exit
    // handlers or flush output buffers copied from the parent.
    _exit(written ? 0 : 1);
  }
  // The parent's copy of the write end must be closed, or the read loop below would never see the
  // end of the data.
  close(fds[1]);
  std::string out;
  char chunk[4096];
  // Reading comes before waitpid because a child whose output fills the pipe blocks in write and
  // could not exit until someone reads.
  for (ssize_t got; (got = read(fds[0], chunk, sizeof chunk)) > 0;) out.append(chunk, got);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A signal or a nonzero status replaces the output with a text that no test expects, so a broken
  // child cannot pass for an empty result.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "child failed";
}

// A tree with a symlink loop, a symlink to a folder outside it, a symlinked file, a name
// beyond ASCII, a binary file, and a text that lies across the first chunk boundary.
class FileSearchTree : public ::testing::Test {
 protected:
  FileSearchTree() {
    root = tree.path();
    write_file(root + "/notes.txt", "Meeting at NOON in the hall");
    write_file(root + "/a1.txt", "one");
    write_file(root + "/ab.txt", "");
    write_file(root + "/abc.txt", "abc");
    write_file(root + "/Report-2024.doc", "quarterly figures");
    // The length of 12 covers the eleven bytes written and the literal's closing null. Without it
    // the string would end at the first null, after PNG, and the "noon" behind it would be lost.
    write_file(root + "/image.png", std::string("\x89PNG\0\0noon\0", 12));
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows, and \x9Fe would be read as one escape.
    write_file(root + "/\xC3\x84pfel.txt", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln");
    mkdir((root + "/docs").c_str(), 0755);
    // The filler leaves two bytes in the first chunk, so "nO" ends that chunk and "oN" starts the
    // next. A search that looked at each chunk alone would miss it.
    write_file(root + "/docs/manual.txt", std::string(platform::kContentChunkBytes - 2, 'x') + "nOoN");
    write_file(root + "/docs/README.md", "see the docs folder");
    mkdir((root + "/docs/deep").c_str(), 0755);
    write_file(root + "/docs/deep/readme.txt", "read me");
    symlink(".", (root + "/loop").c_str());
    symlink("..", (root + "/docs/loop").c_str());
    symlink("notes.txt", (root + "/link.txt").c_str());
    // This file also contains "noon", so a search that followed the link "elsewhere" would report
    // a path that the cases below do not expect.
    write_file(outside / "far.txt", "noon");
    symlink(outside.path().c_str(), (root + "/elsewhere").c_str());
  }

  TempDir tree, outside;
  std::string root;
};

TEST_F(FileSearchTree, FindsExactlyTheMatchingEntries) {
  // A name without wildcards matches anywhere in an entry's name, while one with wildcards must
  // match the whole of it: "port" finds Report-2024.doc, but "doc*" finds only docs. Semicolons
  // and commas both separate names. An empty name admits every entry, and an empty text leaves the
  // contents out of the decision.
  const struct {
    const char* named;
    const char* text;
    bool subfolders;
    Paths expected;
  } cases[] = {
      {"*.txt", "", true,
       {"a1.txt", "ab.txt", "abc.txt", "notes.txt", "link.txt", "\xC3\x84pfel.txt", "docs/manual.txt",
        "docs/deep/readme.txt"}},
      {"*.TXT", "", false, {"a1.txt", "ab.txt", "abc.txt", "notes.txt", "link.txt", "\xC3\x84pfel.txt"}},
      {"a?.txt;*.md", "", true, {"a1.txt", "ab.txt", "docs/README.md"}},
      {"a?.txt, *.md", "", false, {"a1.txt", "ab.txt"}},
      {"doc*", "", true, {"docs"}},
      {"port", "", true, {"Report-2024.doc"}},
      {"read*", "", true, {"docs/README.md", "docs/deep/readme.txt"}},
      {"*loop*", "", true, {"loop", "docs/loop"}},
      {"\xC3\xA4pfel.*", "", true, {"\xC3\x84pfel.txt"}},
      // Text: any file type, letter case ignored, across chunks; never a folder or a symlink.
      {"", "noon", true, {"notes.txt", "image.png", "docs/manual.txt"}},
      {"*.txt", "NOON", true, {"notes.txt", "docs/manual.txt"}},
      {"*.txt", "noon", false, {"notes.txt"}},
      {"", "docs", true, {"docs/README.md"}},
      {"", "K\xC3\x96LN", true, {"\xC3\x84pfel.txt"}},
      {"", "nowhere to be found", true, {}},
      {"", "", true,
       {"a1.txt", "ab.txt", "abc.txt", "notes.txt", "Report-2024.doc", "image.png",
        "\xC3\x84pfel.txt", "docs", "docs/manual.txt", "docs/README.md", "docs/deep",
        "docs/deep/readme.txt", "docs/loop", "loop", "elsewhere", "link.txt"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(joined(search(root, c.named, c.text, c.subfolders)), joined(c.expected))
        << '"' << c.named << "\" containing \"" << c.text << '"';
}

TEST_F(FileSearchTree, FoundItemsCarryTheirFolderKindSizeAndTime) {
  // utimensat takes the access time first and the modification time second; both are fixed here so
  // that Modified can be compared exactly.
  const timespec stamps[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (root + "/notes.txt").c_str(), stamps, 0), 0);
  std::atomic<bool> stop{false};
  Collected collected;
  // A trailing slash on the folder is not part of the paths found.
  EXPECT_EQ(platform::SearchFiles({"notes.txt;docs;link.txt", "", root + "/", false}, stop, collected),
            platform::SearchEnd::Finished);
  // This must be an ASSERT, since the code below indexes three items.
  ASSERT_EQ(collected.items.size(), 3u);
  // Sorted by name, the items are docs, link.txt and notes.txt, whatever order the folder was read
  // in.
  std::sort(collected.items.begin(), collected.items.end(),
            [](const FoundItem& a, const FoundItem& b) { return a.Name < b.Name; });
  const FoundItem& docs = collected.items[0];
  const FoundItem& link = collected.items[1];
  const FoundItem& notes = collected.items[2];
  EXPECT_EQ(notes.Folder, root);
  EXPECT_FALSE(notes.IsFolder);
  // The length of "Meeting at NOON in the hall". The link's size below is that of its target text,
  // "notes.txt", which is 9 characters.
  EXPECT_EQ(notes.Size, 27);
  EXPECT_EQ(notes.Modified, 1700000000);
  EXPECT_TRUE(docs.IsFolder);
  EXPECT_EQ(docs.Size, 0);
  EXPECT_EQ(link.Size, 9);  // the link itself, not the file it names
}

TEST_F(FileSearchTree, CountsEveryEntryLookedAtAndEveryOneFound) {
  std::atomic<bool> stop{false};
  Collected collected;
  platform::SearchFiles({"*.txt", "", root, true}, stop, collected);
  // Ten entries lie in root, four in docs and one in docs/deep, and the loop link in root
  // brings...
  EXPECT_EQ(collected.counts.LookedAt, 16u);
  EXPECT_EQ(collected.counts.Found, 8u);
}

TEST_F(FileSearchTree, StopEndsTheSearchBeforeTheNextEntry) {
  std::atomic<bool> stop{false};
  Collected collected(&stop, 2);
  // An empty name and text match every entry, so the second entry looked at is also the second one
  // found, and it raises the flag.
  EXPECT_EQ(platform::SearchFiles({"", "", root, true}, stop, collected),
            platform::SearchEnd::Stopped);
  EXPECT_EQ(collected.items.size(), 2u);
}

TEST(FileSearch, UnreadableFoldersAndFilesArePassedOver) {
  TempDir tree;
  const std::string root = tree.path();
  // The child may run as another user, who must be able to list this folder.
  ASSERT_EQ(chmod(root.c_str(), 0755), 0);
  write_file(root + "/open.txt", "noon");
  write_file(root + "/secret.txt", "noon");
  // Listing a name needs rights on the folder only, so secret.txt is still found by name, but its
  // text cannot be read and "noon" does not find it.
  ASSERT_EQ(chmod((root + "/secret.txt").c_str(), 0), 0);
  ASSERT_EQ(mkdir((root + "/locked").c_str(), 0755), 0);
  write_file(root + "/locked/inside.txt", "noon");
  // The folder is closed only after its file has been written. It is still reported itself, but
  // inside.txt is not.
  ASSERT_EQ(chmod((root + "/locked").c_str(), 0), 0);

  const struct {
    const char* named;
    const char* text;
    Paths expected;
  } cases[] = {
      {"", "", {"locked", "open.txt", "secret.txt"}},
      {"*.txt", "", {"open.txt", "secret.txt"}},
      {"", "noon", {"open.txt"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(in_child([&] { return joined(search(root, c.named, c.text)); }, true), joined(c.expected))
        << '"' << c.named << "\" containing \"" << c.text << '"';
}

TEST(FileSearch, TreesDeeperThanTheOpenFilesAllowedAreSearchedToTheBottom) {
  TempDir tree;
  std::string folder = tree.path();
  for (int level = 0; level < 200; ++level) {
    folder += "/d";
    // The folders are made one by one because mkdir does not create missing parents.
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  }
  write_file(folder + "/bottom.txt", "");
  const std::string found = in_child(
      [&] {
        // With 64 descriptors for 200 levels, a search that kept one folder open per level would
        // run out. The limit is set in the child so that later tests keep theirs.
        const rlimit few{64, 64};
        if (setrlimit(RLIMIT_NOFILE, &few) != 0) return std::string("setrlimit failed");
        std::atomic<bool> stop{false};
        Collected collected;
        platform::SearchFiles({"bottom.txt", "", tree.path(), true}, stop, collected);
        return collected.items.empty() ? std::string() : collected.items[0].Folder;
      },
      false);
  EXPECT_EQ(found, folder);
}

TEST(FileSearch, ALookInFolderThatCannotBeSearchedIsAFailure) {
  TempDir tree;
  write_file(tree / "file.txt", "");
  for (const std::string& look_in : {tree / "missing", tree / "file.txt", std::string()}) {
    std::atomic<bool> stop{false};
    Collected collected;
    try {
      platform::SearchFiles({"", "", look_in, true}, stop, collected);
      ADD_FAILURE() << look_in << " was searched";
    } catch (const platform::FileSearchError& failure) {
      // Only the start of the message is compared; the system's reason after the colon is left
      // open.
      EXPECT_NE(std::string(failure.what()).find("Cannot search in " + look_in + ":"), std::string::npos)
          << failure.what();
    }
  }
}

}  // namespace
