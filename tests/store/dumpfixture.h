// What the export tests share: a scratch folder for output files, file
// reading, and torvexdump runs against a scratch database.
#ifndef TORVEX_DUMPFIXTURE_H
#define TORVEX_DUMPFIXTURE_H

#include "storefixture.h"

#include <optional>
#include <string>
#include <vector>

namespace teststore {

// A fresh folder under /tmp, removed with its content at the end.
class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    std::string file(const std::string& name) const { return _sPath + "/" + name; }
    // Everything inside, as paths relative to the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::string _sPath;
};

// The file's bytes; nullopt when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// torvexdump on db's store, writing `output`, the options after the two
// positional arguments.
CToolRun runDump(const CScratchDb& db, const std::string& output,
                 const std::vector<std::string>& options = {});

// The connection line that every run against db prints first.
std::string connectionLine(const CScratchDb& db);

// xmllint's verdict on the file, empty when it is well-formed.
std::string xmlProblems(const std::string& path);

} // namespace teststore

#endif
