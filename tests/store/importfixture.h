// What the import tests share: runs of torvexload with the line that prints the time taken out.
#ifndef TORVEX_IMPORTFIXTURE_H
#define TORVEX_IMPORTFIXTURE_H

#include <functional>
#include <string>
#include <vector>

#include "scratchdir.h"
#include "storefixture.h"
#include "torvexdoc.h"

namespace testimport {

using testsupport::CScratchDir;
using testsupport::torvexDocument;

struct CImportRun {
  int status;
  std::string out;  // with the time line taken out
  std::string err;
};

// torvexload against the store's database db with the input file; the
// options stand before the positional arguments. The time line must be a
// number of seconds within the run. `started` as for runTool.
CImportRun importFile(const std::string& db, const std::string& file, const std::vector<std::string>& options = {},
                      const teststore::EnvChanges& env = {}, const std::function<void(pid_t)>& started = {});

// The first line torvexload prints for db.
std::string connectionLine(const std::string& db);

// The lines of a run that reads the file and begins the update.
extern const char* const kReadLines;

// The report of an edge insert of Agent to Agent with the edgeConfidence
// 'bad', which the check constraint "trusted" refuses.
std::string untrustedEdgeReport(const std::string& source, const std::string& target);

}  // namespace testimport

#endif
