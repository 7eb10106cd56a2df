#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/ProcessorLoad.h"

namespace platform::host {

// Processor counters from /proc/stat below a root folder. The kernel counts
// more kinds of time than the four counters hold: interrupt time counts as
// system time, time waiting for the disk as idle time, and time stolen by a
// hypervisor as neither.
//
// The processor count is read once, when the service is made, from
// /sys/devices/system/cpu/online: it is a fact of the running kernel. The
// statistics file stays open between readings, since each reading makes the
// kernel write it afresh anyway.
class HostProcessorLoad : public system::ProcessorLoad {
public:
    explicit HostProcessorLoad(std::filesystem::path root = "/");
    ~HostProcessorLoad() override;
    HostProcessorLoad(const HostProcessorLoad&) = delete;
    HostProcessorLoad& operator=(const HostProcessorLoad&) = delete;

    std::optional<std::uint32_t> processorCount() const override { return count_; }
    std::optional<std::vector<system::ProcessorTicks>> ticks() const override;

    // Whether the statistics file can be read below the root.
    static bool available(const std::filesystem::path& root);

private:
    bool readStatistics() const;

    std::filesystem::path statPath_;
    std::optional<std::uint32_t> count_;
    mutable int fd_ = -1;
    mutable std::string buffer_;
};

// The per-processor lines ("cpu0 ...") of a statistics text; nullopt when a
// processor line is malformed or there is none.
std::optional<std::vector<system::ProcessorTicks>> parseProcessorTicks(std::string_view statistics);
// The number of processors in a kernel list such as "0-3,6,8-9"; nullopt when malformed.
std::optional<std::uint32_t> countProcessorList(std::string_view list);

}  // namespace platform::host
