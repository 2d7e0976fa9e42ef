/*
 * Runs the importer and builds the texts that its output is compared with, so spaces and line ends
 * here have to match to the letter. The start time, which differs between runs, is checked against
 * the clock and cut out, which leaves text that can be compared as it stands.
 */
#include "importfixture.h"

#include <ftw.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <stdexcept>

namespace testimport {

const char* const kReadLines = "Reading XML...\nDone \nCreating Network...\nDone \nDatabase Update...\n";

CImportRun importFile(const std::string& db, const std::string& file, const std::vector<std::string>& options,
                      const teststore::EnvChanges& env, const std::function<void(pid_t)>& started) {
  std::vector<std::string> args = options;
  args.push_back(db);
  args.push_back(file);
  // Whole seconds, so a run within one second has before equal to after; the bounds below are
  // inclusive for that.
  const long long before = std::time(nullptr);
  teststore::CToolRun run = teststore::runTool("torvexload", args, env, started);
  const long long after = std::time(nullptr);

  CImportRun result{run.status, run.out, run.err};
  // The second line is the start time; the help and a rejected command
  // line print none.
  const std::size_t first = run.out.find('\n');
  // Without a first newline npos is passed on, as npos + 1 would wrap to 0.
  const std::size_t second = first == std::string::npos ? first : run.out.find('\n', first + 1);
  if (second != std::string::npos && run.out.compare(0, 5, "host=") == 0) {
    const std::string line = run.out.substr(first + 1, second - first - 1);
    const long long seconds = std::atoll(line.c_str());
    // atoll stops at the first non-digit and gives 0 for none; turning the number back into text
    // rejects "12x" or an empty line.
    if (line != std::to_string(seconds) || seconds < before || seconds > after)
      throw std::runtime_error("torvexload printed no start time: " + run.out);
    // Takes the newline too: with first 9 and second 14, five characters go from 10 on.
    result.out.erase(first + 1, second - first);
  }
  return result;
}

std::string untrustedEdgeReport(const std::string& source, const std::string& target) {
  const std::string id = source + "_Agent2Agent_" + target;
  return "Error executing query insert into edge (edgeID,sourceID,targetID,edgeType, \"edgeconfidence\") values ('" +
         id + "', '" + source + "', '" + target +
         "', 'Agent2Agent', 'bad')\n"
         "ERROR:  new row for relation \"edge\" violates check constraint \"trusted\"\n"
         "DETAIL:  Failing row contains (" +
         id + ", " + source + ", " + target + ", Agent2Agent, null, bad).\n";
}

// The user is fixed, so this fits only runs that connect as dba.
std::string connectionLine(const std::string& db) {
  return "host='" + teststore::host() + "' user='dba' dbname='" + db + "'\n";
}

}  // namespace testimport
