// scripts/needs.sh, run against stand-ins for id, dpkg-query and apt-get.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files.h"
#include "scratchdir.h"

using testsupport::CScratchDir;
using testsupport::fileExists;
using testsupport::readFile;

namespace {

const std::string kScript = std::string(TORVEX_TEST_DATA) + "/../../scripts/needs.sh";

struct CRun {
  int status;
  std::string said;  // standard output and error
  std::string apt;   // the apt-get calls, one a line
};

// Runs the script with only the stand-ins on its PATH: id says uid,
// dpkg-query reports the missing packages as not installed (and is absent
// without dpkg), apt-get logs its arguments and where its input comes from.
CRun runNeeds(const std::string& uid, const std::string& missing, bool dpkg) {
  CScratchDir dir;
  const std::string bin = dir.path("bin");
  mkdir(bin.c_str(), 0755);
  const auto tool = [&](const std::string& name, const std::string& body) {
    chmod(dir.write("bin/" + name, "#!/bin/bash\n" + body + "\n").c_str(), 0755);
  };
  tool("id", "echo " + uid);
  if (dpkg)
    tool("dpkg-query",
         "for m in " + missing + "; do [[ $m == \"${@: -1}\" ]] && exit 1; done; printf 'install ok installed'");
  tool("apt-get", "echo \"$* <$(/usr/bin/readlink /proc/self/fd/0)\" >> " + dir.path("apt.log"));
  FILE* run = popen(("env -i PATH=" + bin + " /bin/bash " + kScript + " 2>&1").c_str(), "r");
  std::string said;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, run)) > 0) said.append(buf, n);
  const int status = pclose(run);
  // No apt-get call leaves no log.
  const std::string log = dir.path("apt.log");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said, fileExists(log) ? readFile(log) : ""};
}

TEST(NeedsScript, InstallsWhatIsMissingAsRootAndNamesItOtherwise) {
  const struct {
    std::string what;
    std::string uid;
    std::string missing;
    bool dpkg;
    int status;
    std::string said;
    std::string apt;
  } cases[] = {
      {"all there", "1000", "", true, 0, "", ""},
      {"root, two missing", "0", "cmake clang-format", true, 0, "== installing cmake clang-format\n",
       "update </dev/null\ninstall -y cmake clang-format </dev/null\n"},
      {"not root, two missing", "1000", "cmake clang-format", true, 1,
       "needs: these packages are missing: cmake clang-format\n"
       "needs: run this again as root to install them, or install them yourself\n",
       ""},
      {"no dpkg", "1000", "", false, 0,
       "needs: no dpkg here, so the packages are not checked; the build needs: build-essential cmake g++ libpq-dev "
       "postgresql libtinyxml-dev libgtest-dev googletest libxml2-utils clang clang-format libclang-rt-14-dev\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CRun run = runNeeds(c.uid, c.missing, c.dpkg);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.said, c.said);
    EXPECT_EQ(run.apt, c.apt);
  }
}

}  // namespace
