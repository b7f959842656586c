// dirview writes nothing: the dirlist command lists a folder and walks the
// tree under strace, and no call it makes creates, writes, renames or removes
// a file, or changes an entry's permissions, owner or times. Writing to its
// standard output and error is all it may do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "temp_tree.h"

extern char** environ;

namespace dv {
namespace {

using test::TempTree;

// What is watched: every call that takes a file name, and the calls that
// write through a descriptor or change what a descriptor names.
constexpr const char* kTrace =
    "trace=%file,write,writev,pwrite64,pwritev,pwritev2,ftruncate,fallocate,fchmod,fchown,"
    "fsetxattr,fremovexattr,copy_file_range,sendfile,splice,tee";

struct Traced {
  int status = -1;  // the command's exit status; -1 when it did not end normally
  std::string log;  // strace's record, one call a line
  std::string out;  // the command's standard output
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs command under strace -f with its standard output in a file. Sanitizer
// builds must not check for leaks at exit: that needs a ptrace of its own.
Traced RunTraced(const std::vector<std::string>& command, const TempTree& scratch) {
  const std::string log = scratch.Path("trace.log");
  const std::string out = scratch.Path("out.txt");
  // -y: each descriptor with what it names, to tell files from pipes.
  std::vector<std::string> args = {"strace", "-f", "-qq", "-y", "-o", log, "-e", kTrace, "--"};
  args.insert(args.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) env.emplace_back(*e);
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  Traced t;
  const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return t;
  const pid_t pid = fork();
  if (pid == 0) {
    if (dup2(fd, 1) < 0) _exit(126);
    execvpe("strace", argv.data(), envp.data());
    _exit(127);
  }
  close(fd);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    t.status = WEXITSTATUS(status);
  t.log = ReadFile(log);
  t.out = ReadFile(out);
  return t;
}

// The line without its quoted texts, so a file name cannot pose as a flag.
std::string Unquoted(const std::string& line) {
  std::string r;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '\\') {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      if (!quoted) r += "\"\"";
    } else if (!quoted) {
      r += c;
    }
  }
  return r;
}

bool OneOf(const std::string& word, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The words of a call's arguments (flags, constants, numbers).
std::vector<std::string> Words(const std::string& args) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : args + " ") {
    if (IsWordChar(c)) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// The calls of the record that create, write, rename, remove or change a
// file. Writes are allowed to standard output and error only.
std::vector<std::string> Violations(const std::string& log) {
  std::vector<std::string> found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // "PID name(args) = result"; "<... name resumed>" and exit lines carry no call.
    const std::string bare = Unquoted(line);
    std::size_t i = 0;
    while (i < bare.size() && bare[i] >= '0' && bare[i] <= '9') ++i;
    while (i < bare.size() && bare[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < bare.size() && IsWordChar(bare[i])) ++i;
    if (i == start || i >= bare.size() || bare[i] != '(') continue;
    const std::string name = bare.substr(start, i - start);
    const std::string args = bare.substr(i + 1);
    bool bad = false;
    if (OneOf(name, {"creat",           "rename",      "renameat",     "renameat2",    "unlink",
                     "unlinkat",        "mkdir",       "mkdirat",      "rmdir",        "link",
                     "linkat",          "symlink",     "symlinkat",    "truncate",     "ftruncate",
                     "chmod",           "fchmod",      "fchmodat",     "chown",        "fchown",
                     "lchown",          "fchownat",    "utime",        "utimes",       "utimensat",
                     "futimesat",       "mknod",       "mknodat",      "setxattr",     "lsetxattr",
                     "fsetxattr",       "removexattr", "lremovexattr", "fremovexattr", "fallocate",
                     "copy_file_range", "splice",      "tee"})) {
      bad = true;
    } else if (OneOf(name, {"open", "openat", "openat2", "open_by_handle_at"})) {
      for (const std::string& w : Words(args))
        bad =
            bad || OneOf(w, {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND", "O_TMPFILE"});
    } else if (OneOf(name, {"write", "writev", "pwrite64", "pwritev", "pwritev2", "sendfile"})) {
      // A pipe, socket or event counter is no file: the sanitizers' own
      // runtime writes to a pipe of its own to probe memory.
      const int fd = std::atoi(args.c_str());
      const std::size_t after = args.find_first_not_of("0123456789");
      const std::string_view named =
          std::string_view(args).substr(after == std::string::npos ? args.size() : after);
      const bool no_file = named.rfind("<pipe:", 0) == 0 || named.rfind("<socket:", 0) == 0 ||
                           named.rfind("<anon_inode:", 0) == 0;
      bad = fd != 1 && fd != 2 && !no_file;
    }
    if (bad) found.push_back(line);
  }
  return found;
}

class NoWritesTest : public testing::Test {
 protected:
  void SetUp() override {
    // strace needs to be there and to be allowed to trace.
    const Traced probe = RunTraced({"true"}, scratch_);
    if (probe.status != 0)
      GTEST_SKIP() << "strace is missing or may not trace here (ptrace not permitted)";
  }

  TempTree scratch_;  // the record and the output; never listed
};

TEST_F(NoWritesTest, TheWatchSeesEveryKindOfChange) {
  const Traced t =
      RunTraced({"sh", "-c",
                 "cd " + scratch_.Root() +
                     " && echo x > made.txt && echo y >> made.txt && mkdir w && mv made.txt w/ && "
                     "rm w/made.txt && rmdir w"},
                scratch_);
  ASSERT_EQ(t.status, 0) << t.log;
  const std::vector<std::string> v = Violations(t.log);
  const auto seen = [&v](const char* what) {
    for (const auto& line : v)
      if (line.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(seen("O_CREAT"));
  EXPECT_TRUE(seen("O_APPEND"));
  EXPECT_TRUE(seen("O_TRUNC"));
  EXPECT_TRUE(seen("mkdir"));
  EXPECT_TRUE(seen("rename"));
  EXPECT_TRUE(seen("unlink"));
  EXPECT_TRUE(seen("rmdir"));
  // Writes count except to standard output and error.
  EXPECT_EQ(Violations("1 write(3, \"x\", 1) = 1\n").size(), 1u);
  EXPECT_EQ(Violations("1 pwrite64(7, \"x\", 1, 0) = 1\n").size(), 1u);
  EXPECT_TRUE(Violations("1 write(2, \"x\", 1) = 1\n").empty());
  EXPECT_EQ(Violations("1 write(3</tmp/f.txt>, \"x\", 1) = 1\n").size(), 1u);
  EXPECT_TRUE(Violations("1 write(4<pipe:[123]>, \"x\", 1) = 1\n").empty());
  // A name that looks like a flag is only a name.
  EXPECT_TRUE(Violations("1 openat(AT_FDCWD, \"/x/O_WRONLY\", O_RDONLY|O_CLOEXEC) = 3\n").empty());
  EXPECT_TRUE(Violations("1 write(1, \"O_CREAT\", 7) = 7\n").empty());
}

#ifdef DIRVIEW_DIRLIST

class DirListNoWritesTest : public NoWritesTest {
 protected:
  void SetUp() override {
    NoWritesTest::SetUp();
    if (IsSkipped()) return;
    tree_.Dir("docs");
    tree_.Dir("docs/old");
    tree_.Dir(".hidden");
    tree_.File("readme.txt", "hello");
    tree_.File("docs/report.pdf", "pdf");
    tree_.File(".profile");
    tree_.Link("readme.txt", "link.txt");
    tree_.Link("missing", "dangling");
  }

  void ExpectNoWrites(const std::vector<std::string>& args, const std::string& shown) {
    std::vector<std::string> command = {DIRVIEW_DIRLIST};
    command.insert(command.end(), args.begin(), args.end());
    const Traced t = RunTraced(command, scratch_);
    ASSERT_EQ(t.status, 0) << t.out << t.log;
    EXPECT_NE(t.out.find(shown), std::string::npos) << t.out;
    // The record is of the listing itself: the folder was read.
    EXPECT_NE(t.log.find(tree_.Root()), std::string::npos);
    for (const auto& line : Violations(t.log)) ADD_FAILURE() << "dirlist changed a file: " << line;
  }

  TempTree tree_;
};

TEST_F(DirListNoWritesTest, Listing) { ExpectNoWrites({tree_.Root()}, "readme.txt"); }

TEST_F(DirListNoWritesTest, ListingSortedByEachColumn) {
  ExpectNoWrites({"--click", "1", "--click", "2", "--click", "3", "--click", "3", tree_.Root()},
                 "readme.txt");
}

TEST_F(DirListNoWritesTest, TreeWalk) { ExpectNoWrites({"--tree", tree_.Root()}, "docs"); }

TEST_F(DirListNoWritesTest, TreeWalkWithHiddenFolders) {
  ExpectNoWrites({"--tree", "--hidden", "--system", tree_.Root()}, ".hidden");
}

#else

TEST_F(NoWritesTest, DirList) { GTEST_SKIP() << "the dirlist command is not built"; }

#endif

}  // namespace
}  // namespace dv
