// Temporary files and directories for fixtures; removed when the object goes.
#pragma once

#include <string>

namespace nrktest {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file below the directory and returns its path.
    std::string write(const std::string& name, const std::string& content) const;

  private:
    std::string path_;
};

} // namespace nrktest
