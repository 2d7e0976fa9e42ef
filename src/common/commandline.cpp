#include "common/commandline.h"

#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>

namespace torvex {
namespace cmdline {

CArgRecord textArg(const std::string& tag, const std::string& argName, std::string& target, const char* defaultValue,
                   const std::string& description, std::size_t maxLength) {
  return CArgRecord{
      tag,         argName,  AT_TEXT, &target, nullptr, defaultValue != nullptr, defaultValue ? defaultValue : "",
      description, maxLength};
}

CArgRecord intArg(const std::string& tag, const std::string& argName, int& target, const char* defaultValue,
                  const std::string& description) {
  return CArgRecord{
      tag,         argName, AT_INT, nullptr, &target, defaultValue != nullptr, defaultValue ? defaultValue : "",
      description, 0};
}

namespace {

bool isBlank(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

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

// Works on the echo of the command line: consumed parts are blanked in a copy
// of it, so that later searches see only what is left.
class CScanner {
 public:
  CScanner(int argc, const char* const* argv) {
    for (int i = 0; i < argc; ++i) {
      std::string arg = argv[i];
      bool quote = false;
      for (char ch : arg) quote = quote || isBlank(ch);
      if (i > 0) _starts.push_back(_sEcho.size());
      _sEcho += quote ? "'" + arg + "'" : arg;
      _sEcho += ' ';
      if (i == 0) _nBody = _sEcho.size();
    }
    _sLeft = _sEcho;
    blank(0, _nBody);
  }

  const std::string& echo() const { return _sEcho; }

  // The first argument still left that begins with the tag. A tag inside an
  // argument (the "-h" of "out-house.xml") is no tag.
  std::size_t findTag(const std::string& tag) const {
    for (std::size_t start : _starts)
      if (_sLeft.compare(start, tag.size(), tag) == 0) return start;
    return std::string::npos;
  }

  // First character left, from pos on; npos when only blanks remain.
  std::size_t skipBlanks(std::size_t pos) const {
    while (pos < _sLeft.size() && isBlank(_sLeft[pos])) ++pos;
    return pos < _sLeft.size() ? pos : std::string::npos;
  }

  std::size_t wordEnd(std::size_t pos) const {
    while (pos < _sLeft.size() && !isBlank(_sLeft[pos])) ++pos;
    return pos;
  }

  // Reads a value that starts at pos: a single-quoted text (without its
  // quotes) or the word up to white space. Sets end past what was read.
  bool readText(std::size_t pos, std::string& value, std::size_t& end) const {
    if (_sLeft[pos] == '\'') {
      std::size_t close = _sLeft.find('\'', pos + 1);
      if (close == std::string::npos) return false;
      value = _sLeft.substr(pos + 1, close - pos - 1);
      end = close + 1;
      return true;
    }
    end = wordEnd(pos);
    value = _sLeft.substr(pos, end - pos);
    return true;
  }

  void blank(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) _sLeft[i] = ' ';
  }

  std::size_t bodyStart() const { return _nBody; }

 private:
  std::string _sEcho;
  std::string _sLeft;
  std::vector<std::size_t> _starts;
  std::size_t _nBody = 0;
};

struct CFailure {
  std::string message;
  std::string mark;
};

// Reads the value of one record at pos into its target. Returns false when
// the value cannot be read; sets a failure when it is too long.
bool takeValue(CScanner& scan, const CArgRecord& rec, std::size_t pos, std::size_t& end, CFailure& failure) {
  std::string value;
  if (!scan.readText(pos, value, end)) return false;
  if (rec.type == AT_INT) {
    int number = 0;
    if (!parseInt(value, number)) return false;
    *rec.integer = number;
  } else if (value.size() > rec.maxLength) {
    failure.message = rec.tag + rec.argName + " argument longer than " + std::to_string(rec.maxLength) + " characters";
    failure.mark = marker(pos, end - pos);
  } else {
    *rec.text = value;
  }
  scan.blank(pos, end);
  return true;
}

void assignDefaults(const ArgTable& table) {
  for (const CArgRecord& rec : table) {
    if (!rec.hasDefault) continue;
    if (rec.type == AT_TEXT) {
      *rec.text = rec.defaultValue;
    } else {
      bool ok = parseInt(rec.defaultValue, *rec.integer);
      assert(ok && "integer default that is no integer");
      (void)ok;
    }
  }
}

bool scanTagged(CScanner& scan, const CArgRecord& rec, CFailure& failure) {
  std::size_t at = scan.findTag(rec.tag);
  if (at == std::string::npos) {
    if (!rec.hasDefault) {
      failure.message = "missing " + rec.tag + rec.argName + " argument";
      failure.mark = marker(scan.echo().size(), 1);
    }
    return failure.message.empty();
  }
  std::size_t afterTag = at + rec.tag.size();
  scan.blank(at, afterTag);
  std::size_t pos = scan.skipBlanks(afterTag);
  std::size_t end = 0;
  if (pos == std::string::npos || !takeValue(scan, rec, pos, end, failure)) {
    failure.message = "invalid " + rec.tag + rec.argName + " argument";
    failure.mark = marker(afterTag, 1);
    return false;
  }
  if (!failure.message.empty()) return false;
  std::size_t again = scan.findTag(rec.tag);
  if (again != std::string::npos) {
    failure.message = "repeat tag";
    failure.mark = marker(again, rec.tag.size());
    return false;
  }
  return true;
}

bool scanPositional(CScanner& scan, const CArgRecord& rec, CFailure& failure) {
  std::size_t pos = scan.skipBlanks(scan.bodyStart());
  if (pos == std::string::npos) {
    if (!rec.hasDefault) {
      failure.message = rec.argName + " argument expected";
      failure.mark = marker(scan.echo().size(), 1);
    }
    return failure.message.empty();
  }
  std::size_t end = 0;
  if (!takeValue(scan, rec, pos, end, failure)) {
    if (!rec.hasDefault) {
      failure.message = "invalid " + rec.argName + " argument";
      failure.mark = marker(pos, scan.wordEnd(pos) - pos);
    }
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
    std::size_t pos = scan.skipBlanks(scan.bodyStart());
    if (pos != std::string::npos) {
      failure.message = "unexpected argument";
      failure.mark = marker(pos, scan.wordEnd(pos) - pos);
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
