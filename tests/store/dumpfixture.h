// What the export tests share: torvexdump runs against a scratch database.
#ifndef TORVEX_DUMPFIXTURE_H
#define TORVEX_DUMPFIXTURE_H

#include <string>
#include <vector>

#include "files.h"
#include "importfixture.h"
#include "storefixture.h"

namespace teststore {

using testimport::CScratchDir;
using testsupport::fileExists;
using testsupport::readFile;

// Everything inside the folder, as paths relative to it, sorted.
std::vector<std::string> folderEntries(const std::string& folder);

// torvexdump on db's store, writing `output`, the options after the two
// positional arguments.
CToolRun runDump(const CScratchDb& db, const std::string& output, const std::vector<std::string>& options = {});

// The views in db, whichever session's: a temporary view shows while the
// session that made it lasts.
std::vector<std::string> leftViews(CScratchDb& db);

// The connection line that every run against db prints first.
std::string connectionLine(const CScratchDb& db);

// xmllint's verdict on the file, empty when it is well-formed.
std::string xmlProblems(const std::string& path);

}  // namespace teststore

#endif
