#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// The fake machine folders under tests/fixtures/host: "laptop", "desktop",
// "discharging", "status-only".
inline std::filesystem::path hostFixture(const std::string& name) {
    return std::filesystem::path(KORV_SOURCE_DIR) / "tests" / "fixtures" / "host" / name;
}

// An empty temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korv-host-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes the text to the file below the folder, making its folders.
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative) << text;
    }

private:
    std::filesystem::path path_;
};

// Makes the file the way KDE and others make a new file: an unnamed file
// written whole, then linked into place, which a folder watch sees only as
// its creation (no close after writing, no move). False when the file system
// makes no unnamed files.
inline bool linkIntoPlace(const std::filesystem::path& file, const std::string& text) {
    const int fd = ::open(file.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const bool linked = written && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.c_str(), AT_SYMLINK_FOLLOW) == 0;
    ::close(fd);
    return linked;
}

// A temporary copy of a fixture that a test may change; removed at the end.
class FixtureCopy {
public:
    explicit FixtureCopy(const std::string& name) {
        std::filesystem::copy(hostFixture(name), folder_.path(), std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& root() const { return folder_.path(); }

private:
    TemporaryFolder folder_;
};
