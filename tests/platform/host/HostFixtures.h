#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

// The fake machine folders under tests/fixtures/host: "laptop", "desktop",
// "discharging", "status-only".
inline std::filesystem::path hostFixture(const std::string& name) {
    return std::filesystem::path(KORV_SOURCE_DIR) / "tests" / "fixtures" / "host" / name;
}

// A temporary copy of a fixture that a test may change; removed at the end.
class FixtureCopy {
public:
    explicit FixtureCopy(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / "korv-host-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            root_ = pattern;
            std::filesystem::copy(hostFixture(name), root_, std::filesystem::copy_options::recursive);
        }
    }
    ~FixtureCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    FixtureCopy(const FixtureCopy&) = delete;
    FixtureCopy& operator=(const FixtureCopy&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};
