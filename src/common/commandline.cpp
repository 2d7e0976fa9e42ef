#include "common/commandline.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>

namespace torvex {
namespace cmdline {

CArgRecord textArg(const std::string& tag, const std::string& argName, std::string& target, const char* defaultValue,
                   const std::string& description) {
  return CArgRecord{
      tag, argName, AT_TEXT, &target, nullptr, defaultValue != nullptr, defaultValue ? defaultValue : "", description};
}

CArgRecord intArg(const std::string& tag, const std::string& argName, int& target, const char* defaultValue,
                  const std::string& description) {
  return CArgRecord{
      tag, argName, AT_INT, nullptr, &target, defaultValue != nullptr, defaultValue ? defaultValue : "", description};
}

namespace {

bool isBlank(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

bool holdsBlank(const std::string& text) {
  for (char ch : text)
    if (isBlank(ch)) return true;
  return false;
}

// Decimal, 0x hexadecimal or 0-led octal, with an optional sign; the whole
// text must be the number.
bool parseInt(const std::string& text, int& value) {
  if (text.empty() || isBlank(text[0])) return false;
  errno = 0;
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

std::string marker(std::size_t pos, std::size_t width) { return std::string(pos, ' ') + std::string(width, '^'); }

// Values are taken from the arguments as the shell passed them, each whole,
// so that no quote or blank inside one changes where it ends. The echo of
// the command line serves only the messages: each argument's place in it is
// kept for the marker line.
class CScanner {
 public:
  CScanner(int argc, const char* const* argv) {
    for (int i = 0; i < argc; ++i) {
      const std::string arg = argv[i];
      const bool quote = holdsBlank(arg);
      if (i > 0) _args.push_back(CArg{arg, _sEcho.size(), arg.size() + (quote ? 2 : 0), quote, false});
      _sEcho += quote ? "'" + arg + "'" : arg;
      _sEcho += ' ';
    }
  }

  const std::string& echo() const { return _sEcho; }
  std::size_t count() const { return _args.size(); }

  // The first argument still left that begins with the tag; count() when
  // there is none. A tag inside an argument (the "-h" of "out-house.xml") is
  // no tag, and neither is an argument that the echo shows in quotes.
  std::size_t findTag(const std::string& tag, std::size_t from = 0) const {
    for (std::size_t i = from; i < _args.size(); ++i)
      if (!_args[i].taken && !_args[i].quoted && _args[i].text.compare(0, tag.size(), tag) == 0) return i;
    return _args.size();
  }

  // The first argument still left, from i on; count() when none is.
  std::size_t nextLeft(std::size_t i = 0) const {
    while (i < _args.size() && _args[i].taken) ++i;
    return i;
  }

  const std::string& text(std::size_t i) const { return _args[i].text; }
  std::size_t start(std::size_t i) const { return _args[i].start; }
  std::size_t width(std::size_t i) const { return _args[i].width; }
  void take(std::size_t i) { _args[i].taken = true; }

 private:
  struct CArg {
    std::string text;   // as passed
    std::size_t start;  // place in the echo
    std::size_t width;  // in the echo, quotes included
    bool quoted;
    bool taken;
  };

  std::string _sEcho;
  std::vector<CArg> _args;
};

struct CFailure {
  std::string message;
  std::string mark;
};

// Stores a value in the record's target; false when an integer record's
// value is no integer. A text value is taken whole.
bool store(const CArgRecord& rec, const std::string& value) {
  if (rec.type == AT_INT) return parseInt(value, *rec.integer);
  *rec.text = value;
  return true;
}

void assignDefaults(const ArgTable& table) {
  for (const CArgRecord& rec : table) {
    if (!rec.hasDefault) continue;
    bool ok = store(rec, rec.defaultValue);
    assert(ok && "integer default that is no integer");
    (void)ok;
  }
}

// The value follows the tag inside its argument, or is the next argument
// still left.
bool scanTagged(CScanner& scan, const CArgRecord& rec, CFailure& failure) {
  const std::size_t at = scan.findTag(rec.tag);
  if (at == scan.count()) {
    if (!rec.hasDefault) {
      failure.message = "missing " + rec.tag + rec.argName + " argument";
      failure.mark = marker(scan.echo().size(), 1);
    }
    return failure.message.empty();
  }
  scan.take(at);
  bool read = false;
  if (scan.text(at).size() > rec.tag.size()) {
    read = store(rec, scan.text(at).substr(rec.tag.size()));
  } else {
    const std::size_t value = scan.nextLeft(at + 1);
    if (value < scan.count()) {
      read = store(rec, scan.text(value));
      scan.take(value);
    }
  }
  if (!read) {
    failure.message = "invalid " + rec.tag + rec.argName + " argument";
    failure.mark = marker(scan.start(at) + rec.tag.size(), 1);
    return false;
  }
  const std::size_t again = scan.findTag(rec.tag);
  if (again != scan.count()) {
    failure.message = "repeat tag";
    failure.mark = marker(scan.start(again), rec.tag.size());
    return false;
  }
  return true;
}

bool scanPositional(CScanner& scan, const CArgRecord& rec, CFailure& failure) {
  const std::size_t at = scan.nextLeft();
  if (at == scan.count()) {
    if (!rec.hasDefault) {
      failure.message = rec.argName + " argument expected";
      failure.mark = marker(scan.echo().size(), 1);
    }
    return failure.message.empty();
  }
  if (store(rec, scan.text(at))) {
    scan.take(at);
  } else if (!rec.hasDefault) {
    failure.message = "invalid " + rec.argName + " argument";
    failure.mark = marker(scan.start(at), scan.width(at));
  }
  return failure.message.empty();
}

}  // namespace

bool scanArgs(int argc, const char* const* argv, const ArgTable& table, std::string& cmdline, std::string& errmsg,
              std::string& errmark) {
  CScanner scan(argc, argv);
  cmdline = scan.echo();
  assignDefaults(table);

  CFailure failure;
  bool ok = true;
  for (const CArgRecord& rec : table)
    if (ok && !rec.tag.empty()) ok = scanTagged(scan, rec, failure);
  for (const CArgRecord& rec : table)
    if (ok && rec.tag.empty()) ok = scanPositional(scan, rec, failure);
  if (ok) {
    const std::size_t left = scan.nextLeft();
    if (left != scan.count()) {
      failure.message = "unexpected argument";
      failure.mark = marker(scan.start(left), std::max<std::size_t>(scan.width(left), 1));
      ok = false;
    }
  }
  errmsg = failure.message;
  errmark = failure.mark;
  return ok;
}

std::string syntaxLine(const ArgTable& table) {
  std::string line;
  for (const CArgRecord& rec : table) {
    if (!line.empty()) line += ' ';
    std::string item = rec.tag + rec.argName;
    line += rec.hasDefault ? "[" + item + "]" : item;
  }
  return line;
}

std::string glossary(const ArgTable& table) {
  std::string text;
  for (const CArgRecord& rec : table)
    if (!rec.description.empty()) text += "   " + rec.tag + rec.argName + rec.description + "\n";
  return text;
}

std::string helpOutput(const std::string& description, const std::string& progName, const ArgTable& table) {
  return description + "Usage: " + progName + " " + syntaxLine(table) + "\n" + glossary(table) + "\n";
}

std::string errorOutput(const std::string& cmdline, const std::string& errmsg, const std::string& errmark) {
  return "ERROR: " + cmdline + "\n" + "       " + errmark + " " + errmsg + "\n";
}

bool readCommandLine(int argc, const char* const* argv, const std::string& description, const ArgTable& table,
                     int& status) {
  if (argc == 1) {
    std::cout << helpOutput(description, argv[0], table);
    status = 0;
    return false;
  }
  std::string cmdline, errmsg, errmark;
  if (!scanArgs(argc, argv, table, cmdline, errmsg, errmark)) {
    std::cout << errorOutput(cmdline, errmsg, errmark);
    status = 1;
    return false;
  }
  return true;
}

}  // namespace cmdline
}  // namespace torvex
