/*
 * Creates a unique directory under /tmp, writes fixture files into it and deletes the tree on
 * destruction.
 */
#include "support/tempFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace nrktest {

TempDir::TempDir()
{
    char pattern[] = "/tmp/norlak-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made ? made : "/tmp";
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The fallback /tmp must survive; ec keeps remove_all from reporting failures by throwing.
    if (path_ != "/tmp") std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& content) const
{
    const std::string file = path_ + "/" + name;
    std::ofstream out(file, std::ios::binary);
    out << content;
    return file;
}

} // namespace nrktest
