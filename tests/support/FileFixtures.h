#pragma once
#include <string>
#include <utility>
#include <vector>

namespace duroz2d {
namespace test {

// A fresh directory under the system's temporary directory, removed with
// everything in it when this goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, ending with "/".
    const std::string& path() const { return _path; }
    // Writes the file below the directory (folders made as needed) and
    // returns its full path.
    std::string write(const std::string& relative, const std::string& bytes) const;

private:
    std::string _path;
};

std::string readWholeFile(const std::string& path);

// One archive entry; a name ending with "/" is a directory entry.
struct ZipEntry {
    std::string name;
    std::string bytes;
    // Stored entries keep their bytes as they are, so a test can damage them.
    bool stored = false;
};

// Writes a zip archive of the entries, in their order, with minizip's
// writer; returns false when minizip fails.
bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries);

}  // namespace test
}  // namespace duroz2d
