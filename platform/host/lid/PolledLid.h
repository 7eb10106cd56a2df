#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Object.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/system/LidState.h"

namespace platform {
class RunLoop;
class Timer;
}  // namespace platform

namespace platform::host {

// A lid whose source sends no change notice: it is read on every question,
// and every two seconds while an observer waits for changes.
class PolledLid : public system::LidState {
public:
    using Reader = std::function<std::optional<bool>()>;
    // Reads without the main thread waiting for the answer, which reaches the
    // callback on the main thread later.
    using Poller = std::function<void(std::function<void(std::optional<bool>)>)>;
    static constexpr double kPollInterval = 2.0;

    // Without a poller, the watch reads with the reader.
    PolledLid(RunLoop& loop, Reader reader, Poller poller = {})
        : loop_(loop), read_(std::move(reader)), poll_(std::move(poller)) {}
    ~PolledLid() override;

    // logind's LidClosed, when logind answers with it. logind answers even
    // where there is no lid, so ask only where hasLidSwitch is not false.
    static std::unique_ptr<PolledLid> fromLogind(dbus::BusConnections& bus);
    // The first /proc/acpi/button/lid/*/state under root, when there is one.
    static std::unique_ptr<PolledLid> fromAcpi(RunLoop& loop, const std::filesystem::path& root);
    // Whether an input device under root's /sys/class/input reports a lid
    // switch; unknown when that folder cannot be read.
    static std::optional<bool> hasLidSwitch(const std::filesystem::path& root);

    std::optional<bool> isClosed() override { return read_(); }
    void setObserver(Observer observer) override;

private:
    void take(std::optional<bool> now);

    RunLoop& loop_;
    Reader read_;
    Poller poll_;
    std::shared_ptr<PolledLid*> self_ = std::make_shared<PolledLid*>(this);
    Observer observer_;
    Ref<Timer> timer_;
    std::optional<bool> last_;
};

}  // namespace platform::host
