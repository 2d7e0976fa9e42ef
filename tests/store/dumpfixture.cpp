/*
 * Starts torvexdump against a scratch database and reads back what a run left behind: files, views
 * in the store and whether the XML is well-formed, with no state kept between the helpers.
 */
#include "dumpfixture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace teststore {

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.push_back(std::filesystem::relative(entry.path(), folder).string());
  // Directory iteration has no fixed order; sorted lists can be compared directly.
  std::sort(names.begin(), names.end());
  return names;
}

CToolRun runDump(const CScratchDb& db, const std::string& output, const std::vector<std::string>& options) {
  std::vector<std::string> args{"-h", host(), db.name(), output};
  args.insert(args.end(), options.begin(), options.end());
  return runTool("torvexdump", args);
}

std::vector<std::string> leftViews(CScratchDb& db) {
  std::vector<std::string> views;
  // A temporary view lies in its session's own schema, such as pg_temp_3, so the query leaves out
  // the system schemas instead of naming one to search.
  for (const auto& row : db.query("select n.nspname || '.' || c.relname from pg_class c join pg_namespace n on "
                                  "n.oid = c.relnamespace where c.relkind = 'v' and n.nspname not in "
                                  "('pg_catalog', 'information_schema')"))
    views.push_back(row[0]);
  return views;
}

std::string connectionLine(const CScratchDb& db) { return testimport::connectionLine(db.name()); }

std::string xmlProblems(const std::string& path) {
  // The path is the tests' own, made of plain characters.
  FILE* lint = popen(("xmllint --noout '" + path + "' 2>&1").c_str(), "r");
  if (!lint) return "cannot run xmllint";
  std::string said;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), lint)) > 0) said.append(buf.data(), n);
  const int status = pclose(lint);
  // An empty answer means well-formed, so a silent failure must be given a text here.
  if (status != 0 && said.empty()) said = "xmllint failed with status " + std::to_string(status);
  return said;
}

}  // namespace teststore
