/*
 * Maps paths to a measure and named attributes that a test sets; a path absent from the map
 * measures as ENOENT and has no attributes.
 */
#pragma once

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/system/DownloadFiles.h"

namespace platform::sim {

// Files as a test sets them: a missing file answers ENOENT.
class SimDownloadFiles : public system::DownloadFiles {
public:
    std::variant<system::FileMeasure, int> measure(const std::string& path) const override {
        const auto it = files_.find(path);
        // The int arm of the variant carries an errno code; this class only ever produces ENOENT.
        if (it == files_.end()) return ENOENT;
        return it->second.measure;
    }
    std::optional<std::string> attribute(const std::string& path, std::string_view name,
                                         std::size_t maxBytes) const override {
        const auto it = files_.find(path);
        if (it == files_.end()) return std::nullopt;
        const auto value = it->second.attributes.find(std::string(name));
        // A value longer than maxBytes answers nullopt, just as a missing attribute does; for
        // example, maxBytes 4 with a 5-byte value gives nullopt.
        if (value == it->second.attributes.end() || value->second.size() > maxBytes) return std::nullopt;
        return value->second;
    }

    // Creates the entry if it is absent and keeps any attributes already set. setAttribute on an
    // unknown path likewise creates a file with a default measure, which then measures
    // successfully.
    void setFile(const std::string& path, system::FileMeasure measure) { files_[path].measure = measure; }
    void setAttribute(const std::string& path, const std::string& name, std::string value) {
        files_[path].attributes[name] = std::move(value);
    }
    // Drops the measure and every attribute together.
    void removeFile(const std::string& path) { files_.erase(path); }

private:
    struct File {
        system::FileMeasure measure;
        std::map<std::string, std::string> attributes;
    };
    std::map<std::string, File> files_;
};

}  // namespace platform::sim
