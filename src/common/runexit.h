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

// Called from a catch block: prints what the exception being handled says
// failed and gives the status 1 for it.
int escapedFailure() noexcept;

// Runs a program's body and turns the CRunExit that ends it early into its
// exit status. Whatever else escapes it (a library exception, running out of
// memory) is reported and ends the run with status 1, once the body's
// frame, and with it most of what the run holds, is gone.
template <typename Body>
int statusOf(Body body, int argc, char** argv) {
  try {
    return body(argc, argv);
  } catch (const CRunExit& end) {
    return end.status();
  } catch (...) {
    return escapedFailure();
  }
}

}  // namespace torvex

#endif
