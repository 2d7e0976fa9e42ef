// The programs' command-line layer: a table of argument records scanned
// against the whole command line in one call.
#ifndef TORVEX_COMMANDLINE_H
#define TORVEX_COMMANDLINE_H

#include <string>
#include <vector>

namespace torvex {
namespace cmdline {

enum EArgType { AT_TEXT, AT_INT };

// One argument: positional when it has no tag, optional when it has a default.
struct CArgRecord {
  std::string tag;
  std::string argName;
  EArgType type;
  std::string* text;  // target of a text argument
  int* integer;       // target of an integer argument
  bool hasDefault;
  std::string defaultValue;
  std::string description;
};

// A text record takes its value whole, of any length.
CArgRecord textArg(const std::string& tag, const std::string& argName, std::string& target, const char* defaultValue,
                   const std::string& description);
CArgRecord intArg(const std::string& tag, const std::string& argName, int& target, const char* defaultValue,
                  const std::string& description);

typedef std::vector<CArgRecord> ArgTable;

// Assigns the defaults, then fills the targets from the command line. On
// rejection returns false with the message and the marker line that places
// carets under the offending part of `cmdline`, the echo of the command line.
bool scanArgs(int argc, const char* const* argv, const ArgTable& table, std::string& cmdline, std::string& errmsg,
              std::string& errmark);

std::string syntaxLine(const ArgTable& table);
std::string glossary(const ArgTable& table);

// The help text: description, usage line and glossary, then an empty line.
std::string helpOutput(const std::string& description, const std::string& progName, const ArgTable& table);
// The two lines printed for a rejected command line.
std::string errorOutput(const std::string& cmdline, const std::string& errmsg, const std::string& errmark);

// The start that both programs share: a command line without any argument
// prints the help output, one that the table rejects the two error lines.
// False when the run ends there, with its exit status in `status` (0 after
// the help, 1 after a rejection).
bool readCommandLine(int argc, const char* const* argv, const std::string& description, const ArgTable& table,
                     int& status);

}  // namespace cmdline
}  // namespace torvex

#endif
