// Small file helpers that the benchmark programs share.
#ifndef TORVEX_BENCHFILES_H
#define TORVEX_BENCHFILES_H

#include <fstream>
#include <stdexcept>
#include <string>

namespace bench {

// The first line of a file, such as the store's host or port file.
inline std::string firstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line))
        throw std::runtime_error("cannot read " + path);
    return line;
}

// The folder that holds a path ("." for a bare name).
inline std::string dirOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace bench

#endif
