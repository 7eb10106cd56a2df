/*
 * Reads the kernel's connectors from /sys/class/drm and serves them as displays, the first as
 * main. Once follow is called, a repeating two-second timer calls refresh. The screens are
 * replaced only when the new list differs. screensFor lays the screens in a row at y 0, with the
 * menu bar on the first only.
 */
#include "platform/host/displays/DrmDisplays.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/host/SmallFiles.h"
#include "platform/ui/Screens.h"

namespace platform::host {

namespace {

constexpr double kPollInterval = 2.0;
constexpr double kMenuBarHeight = 24.0;

// "card0-eDP-1" → "eDP-1"; empty for the cards themselves ("card0").
std::string connectorName(std::string_view entry) {
    // Only entries starting with "card" count. "card0-HDMI-A-1" gives "HDMI-A-1", everything after
    // the first dash, and "card0" has no dash, so it gives an empty name.
    if (entry.rfind("card", 0) != 0) return {};
    const auto dash = entry.find('-');
    return dash == std::string_view::npos ? std::string() : std::string(entry.substr(dash + 1));
}

bool isPanel(std::string_view name) {
    for (std::string_view type : {"eDP", "LVDS", "DSI"}) {
        // Matches a prefix followed by nothing or a dash: "eDP" and "eDP-1" are panels, "eDPx" is
        // not.
        if (name.rfind(type, 0) == 0 && (name.size() == type.size() || name[type.size()] == '-')) return true;
    }
    return false;
}

// The first mode the connector lists ("1920x1080"), its preferred one.
void readPreferredMode(const std::filesystem::path& modes, DrmConnector& connector) {
    std::ifstream file(modes);
    std::string line;
    if (!std::getline(file, line)) return;
    const auto x = line.find('x');
    if (x == std::string::npos) return;
    const auto width = parseInteger(std::string_view(line).substr(0, x));
    std::string_view rest = std::string_view(line).substr(x + 1);
    // The height stops at the first non-digit, so "1920x1080i" gives 1080; with no such character
    // the whole rest is kept.
    rest = rest.substr(0, std::min(rest.find_first_not_of("0123456789"), rest.size()));
    const auto height = parseInteger(rest);
    // A missing or zero number, or one of 100000 or more, leaves the connector at 0 by 0, which
    // screensFor replaces with the default screen's size.
    if (width && height && *width > 0 && *height > 0 && *width < 100000 && *height < 100000) {
        connector.width = static_cast<int>(*width);
        connector.height = static_cast<int>(*height);
    }
}

// The kernel's connector number when it tells it, else a number made from
// the name, the same in every run.
system::DisplayId connectorId(const std::filesystem::path& folder, std::string_view entry) {
    if (const auto id = readInteger(folder / "connector_id"); id && *id > 0 && *id <= 0xffffffffLL) {
        return static_cast<system::DisplayId>(*id);
    }
    std::uint32_t hash = 2166136261u;
    for (const char c : entry) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // Folds each byte of the entry name into a 32-bit hash, xor then multiply; a zero result
    // becomes 1 so the id is never 0, the field's default.
    return hash == 0 ? 1 : hash;
}

}  // namespace

std::vector<DrmConnector> readDrmConnectors(const std::filesystem::path& root) {
    std::vector<DrmConnector> connectors;
    std::error_code error;
    // A missing folder sets error and ends the loop with no entries, so the result is empty rather
    // than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(under(root, "/sys/class/drm"), error)) {
        const std::string entryName = entry.path().filename().string();
        std::string name = connectorName(entryName);
        if (name.empty() || readTrimmed(entry.path() / "status") != "connected") continue;
        DrmConnector connector{connectorId(entry.path(), entryName), std::move(name), false, 0, 0};
        connector.builtin = isPanel(connector.name);
        readPreferredMode(entry.path() / "modes", connector);
        connectors.push_back(std::move(connector));
    }
    std::sort(connectors.begin(), connectors.end(), [](const DrmConnector& a, const DrmConnector& b) {
        // Panels sort first; among equals the name decides bytewise, so "DP-1" comes before
        // "HDMI-A-1".
        return a.builtin != b.builtin ? a.builtin : a.name < b.name;
    });
    return connectors;
}

DrmDisplays::DrmDisplays(std::filesystem::path root) : root_(std::move(root)), connectors_(readDrmConnectors(root_)) {}

DrmDisplays::~DrmDisplays() {
    if (timer_) timer_->invalidate();
}

bool DrmDisplays::available(const std::filesystem::path& root) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(under(root, "/sys/class/drm"), error)) {
        if (!connectorName(entry.path().filename().string()).empty()) return true;
    }
    return false;
}

std::optional<system::DisplayId> DrmDisplays::mainDisplay() const {
    if (connectors_.empty()) return std::nullopt;
    return connectors_.front().id;
}

std::vector<system::DisplayId> DrmDisplays::screens() const {
    std::vector<system::DisplayId> ids;
    for (const DrmConnector& connector : connectors_) ids.push_back(connector.id);
    return ids;
}

bool DrmDisplays::isBuiltin(system::DisplayId display) const {
    return std::any_of(connectors_.begin(), connectors_.end(),
                       [display](const DrmConnector& c) { return c.id == display && c.builtin; });
}

void DrmDisplays::follow(RunLoop& loop, ui::Screens& screens) {
    screens_ = &screens;
    // An empty list leaves the screens as they were rather than handing over none.
    if (!connectors_.empty()) screens.setScreens(screensFor(connectors_));
    if (timer_) timer_->invalidate();
    // A later call replaces the earlier timer. The callback uses this directly, and the destructor
    // invalidates the timer.
    timer_ = loop.scheduleTimer(kPollInterval, true, [this](Timer&) { refresh(); }, {}, RunLoopModes::Common);
}

bool DrmDisplays::refresh() {
    auto now = readDrmConnectors(root_);
    // The defaulted comparison covers every field, so a changed id, name or mode counts, and so
    // does a connector that appeared or went.
    if (now == connectors_) return false;
    connectors_ = std::move(now);
    if (screens_) screens_->setScreens(screensFor(connectors_));
    return true;
}

std::vector<ui::Screen> DrmDisplays::screensFor(const std::vector<DrmConnector>& connectors) {
    std::vector<ui::Screen> screens;
    double x = 0;
    for (const DrmConnector& connector : connectors) {
        const ui::Screen fallback = ui::Screens::defaultScreen();
        const double width = connector.width > 0 ? connector.width : fallback.frame.width;
        const double height = connector.height > 0 ? connector.height : fallback.frame.height;
        const graphics::Rect frame{x, 0, width, height};
        // Only the first, main screen loses the menu bar's height from its visible area: two
        // 1920x1080 connectors give frames at x 0 and 1920, with visible heights 1056 and 1080.
        const double menuBar = screens.empty() ? kMenuBarHeight : 0;
        screens.push_back({frame, {x, 0, width, height - menuBar}, connector.id, connector.name});
        x += width;
    }
    return screens;
}

}  // namespace platform::host
