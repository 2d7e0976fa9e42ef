// Ends a run with an exit status. Routines that end the run throw it and only
// main catches it, so main alone decides how the process ends.
#ifndef TORVEX_RUNEXIT_H
#define TORVEX_RUNEXIT_H

#include <string>

namespace torvex {

class CRunExit {
 public:
  explicit CRunExit(int status) : _iStatus(status) {}
  int status() const { return _iStatus; }

 private:
  int _iStatus;
};

// Prints the text of a failure as it stands (its line end included) and ends
// the run with status 1.
[[noreturn]] void failRun(const std::string& text);

// Runs a program's body and turns the CRunExit that ends it early into its
// exit status.
template <typename Body>
int statusOf(Body body, int argc, char** argv) {
  try {
    return body(argc, argv);
  } catch (const CRunExit& end) {
    return end.status();
  }
}

}  // namespace torvex

#endif
