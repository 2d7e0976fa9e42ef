/*
 * Saves bytes through COutputFile to regular files, links, a FIFO and folders without write
 * permission, then checks the exit status, the message and what is left on disk. save() works in
 * the test's own process and turns a CRunExit into a status; inChild() forks around a body where a
 * test needs another user or a fatal signal. The listing from entries() and the stat data from
 * statOf() then show whether a temporary stayed behind and whether a file was replaced or written
 * in place.
 */
#include "dump/outputfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/runexit.h"
#include "files.h"
#include "scratchdir.h"

using testsupport::CScratchDir;
using testsupport::readFile;

using namespace torvex;
using namespace torvex::dump;

namespace {

const std::string kBytes = "<MetaMatrix/>\n";
// Serves as user id and as group id, both for the child that gives up root and for the file of
// another owner.
const uid_t kNobody = 65534;

// Writes the bytes through an output file; the run's exit status (0 when it
// went through) and what it printed.
std::pair<int, std::string> save(const std::string& path, const std::string& bytes = kBytes) {
  // A CRunExit is caught below, so success and failure both reach the return that ends this
  // capture; googletest allows one stdout capture at a time.
  testing::internal::CaptureStdout();
  int status = 0;
  try {
    // The object lives inside the try block, so its destructor has run before save() returns and
    // callers list the folder in its final state.
    COutputFile file(path);
    file.stream() << bytes;
    file.commit();
  } catch (const CRunExit& end) {
    status = end.status();
  }
  return {status, testing::internal::GetCapturedStdout()};
}

// Runs body in a child process, as an unprivileged user when asked and the
// tests run as root; the child's wait status.
int inChild(const std::function<int()>& body, bool unprivileged = false) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The group goes first, because after setuid has dropped root the process may no longer change
    // its group. Status 99 marks a failed switch, apart from the 0 and 1 that callers expect from
    // save().
    if (unprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(99);
    // _exit ends the child without unwinding the stack or running exit handlers, so the test's
    // CScratchDir is not destroyed in the child and the folder stays for the parent to inspect.
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // This is the raw wait status: callers need WIFEXITED or WIFSIGNALED before they can take an
  // exit code or a signal number from it.
  return status;
}

// Lists folders as well as what lies in them, as paths relative to the given folder, for instance
// "real" and "real/net.xml". Sorting is needed because directory iteration has no fixed order.
std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.push_back(entry.path().lexically_relative(folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// stat follows links, so the result describes the file at the end of a chain. On failure the test
// is marked failed but goes on with a zeroed struct.
struct stat statOf(const std::string& path) {
  struct stat st = {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st;
}

// The mask can be read only by setting it, so it is zero for a moment and then put back. It
// belongs to the whole process: a file made by another thread in between would get no mask.
mode_t umaskNow() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The bytes go to out.xml in each case, while written names the file where they must arrive. If a
// link were replaced instead of followed, its target would still hold the old text or not exist.
TEST(OutputFile, RegularFilesAreReplacedWholeThroughTheirLinks) {
  struct CCase {
    std::string what;
    std::function<void(const CScratchDir&)> setup;
    std::string written;  // the file that gets the bytes
    mode_t mode;
    std::vector<std::string> entries;  // of the folder afterwards
  };
  // A file that did not exist gets 0666 less the mask: with a mask of 022 that is 0644.
  const mode_t created = 0666 & ~umaskNow();
  const std::vector<CCase> cases = {
      {"new file", [](const CScratchDir&) {}, "out.xml", created, {"out.xml"}},
      {"existing file keeps its mode",
       [](const CScratchDir& d) { chmod(d.write("out.xml", "old").c_str(), 0640); },
       "out.xml",
       0640,
       {"out.xml"}},
      {"relative link into another folder",
       [](const CScratchDir& d) {
         std::filesystem::create_directory(d.path("real"));
         chmod(d.write("real/net.xml", "old").c_str(), 0604);
         // The target is relative to the folder of the link, so resolving it against the working
         // directory would miss it.
         symlink("real/net.xml", d.path("out.xml").c_str());
       },
       "real/net.xml",
       0604,
       {"out.xml", "real", "real/net.xml"}},
      {"chain of links to a name without a file",
       [](const CScratchDir& d) {
         std::filesystem::create_directory(d.path("real"));
         // The chain is out.xml to hop to real/new.xml, with a relative and an absolute step. The
         // last name has no file yet, so it must be created there with the default mode.
         symlink((d.path("real") + "/new.xml").c_str(), d.path("hop").c_str());
         symlink("hop", d.path("out.xml").c_str());
       },
       "real/new.xml",
       created,
       {"hop", "out.xml", "real", "real/new.xml"}},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.what);
    CScratchDir dir;
    c.setup(dir);
    const auto [status, printed] = save(dir.path("out.xml"));
    EXPECT_EQ(status, 0) << printed;
    EXPECT_EQ(readFile(dir.path(c.written)), kBytes);
    // 07777 keeps the permission, set-id and sticky bits and drops the file type.
    EXPECT_EQ(statOf(dir.path(c.written)).st_mode & 07777, c.mode);
    EXPECT_EQ(entries(dir.path("")), c.entries);
  }
}

TEST(OutputFile, FifoIsWrittenDirectly) {
  CScratchDir dir;
  const std::string fifo = dir.path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  // Opening a FIFO for writing waits for a reader, so the reading needs its own thread. The join
  // must come before got is looked at.
  std::thread reader([&] { got = readFile(fifo); });
  const auto [status, printed] = save(fifo);
  reader.join();
  EXPECT_EQ(status, 0) << printed;
  EXPECT_EQ(got, kBytes);
  // A temporary renamed over the path would have left a regular file here.
  EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));

  // A reader that goes away is a failure with its reason.
  std::thread leaver([&] { close(open(fifo.c_str(), O_RDONLY)); });
  // A mebibyte is more than a pipe holds by default, so the write cannot finish before the reader
  // has gone. The error has to come back from the write; a SIGPIPE with its default action would
  // end the test process.
  const auto [broken, said] = save(fifo, std::string(1 << 20, 'x'));
  leaver.join();
  EXPECT_EQ(broken, 1);
  EXPECT_EQ(said, "Error saving the output file: could not write file " + fifo + ": Broken pipe\n");
}

// A folder the user may not write: its writable file is written in place.
// As root, a file of another owner is replaced with its owner and mode.
TEST(OutputFile, FolderOrOwnerThatATemporaryCannotHave) {
  CScratchDir dir;
  // Lets the child pass through the scratch folder after it has become another user.
  chmod(dir.path("").c_str(), 0755);
  std::filesystem::create_directory(dir.path("ro"));
  const std::string inPlace = dir.write("ro/out.xml", "old content");
  chmod(inPlace.c_str(), 0666);
  // Without write permission on the folder no temporary can be made beside the file. This comes
  // after the file is written, and the child drops root because root is not bound by these bits.
  chmod(dir.path("ro").c_str(), 0555);
  const ino_t inode = statOf(inPlace).st_ino;
  const int status = inChild([&] { return save(inPlace).first; }, true);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(readFile(inPlace), kBytes);
  // The same inode means the file was written in place; a rename would have brought a new one.
  EXPECT_EQ(statOf(inPlace).st_ino, inode);
  EXPECT_EQ(entries(dir.path("ro")), (std::vector<std::string>{"out.xml"}));

  // Giving a file to another owner takes root, so other users stop here.
  if (geteuid() != 0) return;
  const std::string foreign = dir.write("foreign.xml", "old");
  ASSERT_EQ(chown(foreign.c_str(), kNobody, kNobody), 0);
  chmod(foreign.c_str(), 0620);
  EXPECT_EQ(save(foreign).first, 0);
  const struct stat st = statOf(foreign);
  EXPECT_EQ(readFile(foreign), kBytes);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0620u);
}

TEST(OutputFile, FailuresSayWhyAndLeaveNothing) {
  struct CCase {
    std::string what;
    std::function<void(const CScratchDir&)> setup;
    std::string output;
    std::string reason;
  };
  const std::vector<CCase> cases = {
      {"folder that does not exist", [](const CScratchDir&) {}, "missing/out.xml",
       "could not create file %: No such file or directory"},
      {"a folder", [](const CScratchDir& d) { std::filesystem::create_directory(d.path("out.xml")); }, "out.xml",
       "could not write file %: Is a directory"},
      {"links in a loop", [](const CScratchDir& d) { symlink("out.xml", d.path("out.xml").c_str()); }, "out.xml",
       "could not create file %: Too many levels of symbolic links"},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.what);
    CScratchDir dir;
    c.setup(dir);
    // The setup may leave a folder or a link of its own, so the listing is compared with this one
    // and not with an empty folder.
    const std::vector<std::string> before = entries(dir.path(""));
    const std::string path = dir.path(c.output);
    std::string reason = c.reason;
    // The percent sign holds the place of the full path, which is known once the scratch folder
    // exists.
    reason.replace(reason.find('%'), 1, path);
    EXPECT_EQ(save(path), std::make_pair(1, "Error saving the output file: " + reason + "\n"));
    EXPECT_EQ(entries(dir.path("")), before);
  }

  // A folder the user may not write, without the file.
  CScratchDir dir;
  chmod(dir.path("").c_str(), 0755);
  std::filesystem::create_directory(dir.path("ro"));
  chmod(dir.path("ro").c_str(), 0555);
  const int status = inChild([&] { return save(dir.path("ro/out.xml")).first; }, true);
  // Status 1 is the failed save; a child that could not change its user would give 99 instead.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_TRUE(entries(dir.path("ro")).empty());
}

// Stopped while it writes, an export removes its temporary and ends as the
// signal ends a process; the file it was to replace stays as it was.
TEST(OutputFile, SignalsRemoveTheTemporary) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    CScratchDir dir;
    const std::string out = dir.write("out.xml", "old");
    const int status = inChild([&] {
      COutputFile file(out);
      file.stream() << std::string(1 << 20, 'x');
      // Pushes the bytes out of the stream before the signal comes, so the export is stopped with
      // data already written and no commit made.
      file.stream().flush();
      raise(sig);
      // Reached if the signal did not end the child; the parent then sees a normal exit and
      // WIFSIGNALED fails.
      return 0;
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(entries(dir.path("")), (std::vector<std::string>{"out.xml"}));
    EXPECT_EQ(readFile(out), "old");
  }
}

}  // namespace
