// Feeds arbitrary command lines to both programs' argument tables: the
// first byte picks the table, the rest is split into arguments at zero
// bytes. Whatever the command line, a text setting ends as its default or
// as a part of the echoed command line, and a rejection says what it
// rejects and marks it within the echo (or just past its end).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dump/dumpsettings.h"
#include "load/loadsettings.h"

using namespace torvex;

namespace {

void check(const std::vector<const char*>& argv, const cmdline::ArgTable& table) {
  std::string echo, message, mark;
  if (cmdline::scanArgs(static_cast<int>(argv.size()), argv.data(), table, echo, message, mark)) {
    for (const cmdline::CArgRecord& rec : table)
      if (rec.type == cmdline::AT_TEXT && *rec.text != rec.defaultValue && echo.find(*rec.text) == std::string::npos)
        std::abort();
  } else if (message.empty() || mark.find('^') == std::string::npos || mark.size() > echo.size() + 1) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> args(1, data[0] % 2 == 0 ? "torvexdump" : "torvexload");
  for (std::size_t from = 0; !body.empty() && from <= body.size() && args.size() < 64;) {
    std::size_t zero = body.find('\0', from);
    if (zero == std::string::npos) zero = body.size();
    args.push_back(body.substr(from, zero - from));
    from = zero + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  if (data[0] % 2 == 0) {
    dump::CDumpSettings settings;
    check(argv, dump::dumpArgTable(settings));
  } else {
    load::CLoadSettings settings;
    check(argv, load::loadArgTable(settings));
  }
  return 0;
}
