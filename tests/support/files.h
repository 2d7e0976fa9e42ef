// Reading the files that a test's subject wrote.
#ifndef TESTS_SUPPORT_FILES_H
#define TESTS_SUPPORT_FILES_H

#include <string>

namespace testsupport {

// The file's bytes; a file that cannot be read fails the test and reads as
// "(no file)".
std::string readFile(const std::string& path);

// True when the path names anything, a dangling link included.
bool fileExists(const std::string& path);

}  // namespace testsupport

#endif
