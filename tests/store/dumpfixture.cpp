#include "dumpfixture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace teststore {

CTempDir::CTempDir()
{
    char pattern[] = "/tmp/torvexexport.XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make a scratch folder under /tmp");
    _sPath = pattern;
}

CTempDir::~CTempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(_sPath, ignored);
}

std::vector<std::string> CTempDir::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_sPath))
        names.push_back(std::filesystem::relative(entry.path(), _sPath).string());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

CToolRun runDump(const CScratchDb& db, const std::string& output,
                 const std::vector<std::string>& options)
{
    std::vector<std::string> args{"-h", host(), db.name(), output};
    args.insert(args.end(), options.begin(), options.end());
    return runTool("torvexdump", args);
}

std::string connectionLine(const CScratchDb& db)
{
    return "host='" + host() + "' user='dba' dbname='" + db.name() + "'\n";
}

std::string xmlProblems(const std::string& path)
{
    // The path is the tests' own, made of plain characters.
    FILE* lint = popen(("xmllint --noout '" + path + "' 2>&1").c_str(), "r");
    if (!lint)
        return "cannot run xmllint";
    std::string said;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), lint)) > 0)
        said.append(buf.data(), n);
    const int status = pclose(lint);
    if (status != 0 && said.empty())
        said = "xmllint failed with status " + std::to_string(status);
    return said;
}

} // namespace teststore
