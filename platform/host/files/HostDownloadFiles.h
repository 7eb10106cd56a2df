#pragma once

#include "platform/system/DownloadFiles.h"

namespace platform::host {

// stat() for the measure, the file's extended attributes for the rest.
class HostDownloadFiles : public system::DownloadFiles {
public:
    std::variant<system::FileMeasure, int> measure(const std::string& path) const override;
    std::optional<std::string> attribute(const std::string& path, std::string_view name,
                                         std::size_t maxBytes) const override;
};

}  // namespace platform::host
