/*
 * Turns the connected DRM connectors under sysfs into screens measured in points.
 * readDrmConnectors builds a sorted list, ConnectorDisplays keeps it and answers queries from it,
 * and follow hands screensFor's output to ui::Screens whenever refresh finds a different list.
 * Changes come from X or udev events when they can be set up; otherwise a repeating timer polls
 * every two seconds. followToolkitScale sets pixelsPerPoint_ from the gdkScale text or, failing
 * that, from an X setting, and redoes the screens when the scale changes. The event handlers and
 * the timer capture this.
 */
#include "platform/host/displays/ConnectorDisplays.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/host/SmallFiles.h"
#include "platform/host/appearance/XSettingsTheme.h"
#include "platform/host/displays/DisplayChangeEvents.h"
#include "platform/ui/Screens.h"

namespace platform::host {

namespace {

constexpr double kConnectorPollInterval = 2.0;
constexpr double kMenuBarHeight = 24.0;

// "card0-eDP-1" → "eDP-1"; empty for the cards themselves ("card0").
std::string connectorName(std::string_view entry) {
    // Only entries starting with card count. The name is everything after the first dash, so
    // card0-DP-1 gives DP-1, and card0 alone gives empty.
    if (entry.rfind("card", 0) != 0) return {};
    const auto dash = entry.find('-');
    return dash == std::string_view::npos ? std::string() : std::string(entry.substr(dash + 1));
}

// The first mode the connector lists ("1920x1080"), its preferred one.
void readPreferredMode(const std::filesystem::path& modes, DisplayConnector& connector) {
    std::ifstream file(modes);
    std::string line;
    if (!std::getline(file, line)) return;
    const auto x = line.find('x');
    if (x == std::string::npos) return;
    const auto width = parseInteger(std::string_view(line).substr(0, x));
    std::string_view rest = std::string_view(line).substr(x + 1);
    // Height keeps only the leading digits after the x, so a line of 1920x1080i reads as 1920 by
    // 1080.
    rest = rest.substr(0, std::min(rest.find_first_not_of("0123456789"), rest.size()));
    const auto height = parseInteger(rest);
    // Any value outside 1 to 99999, or any unparsable value, leaves the connector's width and
    // height untouched.
    if (width && height && *width > 0 && *height > 0 && *width < 100000 && *height < 100000) {
        connector.width = static_cast<int>(*width);
        connector.height = static_cast<int>(*height);
    }
}

// The kernel's connector number when it tells it, else a number made from
// the name, the same in every run.
system::DisplayId connectorId(const std::filesystem::path& folder, std::string_view entry) {
    // Only a positive id no larger than 0xffffffff is used as it stands.
    if (const auto id = readInteger(folder / "connector_id"); id && *id > 0 && *id <= 0xffffffffLL) {
        return static_cast<system::DisplayId>(*id);
    }
    // Otherwise a hash of the entry name alone, so the same connector gets the same id in every
    // run. A hash of 0 becomes 1, so the id is never 0.
    std::uint32_t hash = 2166136261u;
    for (const char c : entry) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash == 0 ? 1 : hash;
}

}  // namespace

bool isPanelName(std::string_view name) {
    for (std::string_view type : {"eDP", "LVDS", "DSI"}) {
        // A type matches only as the whole name or when followed by a dash: eDP and eDP-1 are
        // panels, eDPX is not.
        if (name.rfind(type, 0) == 0 && (name.size() == type.size() || name[type.size()] == '-')) return true;
    }
    return false;
}

std::vector<DisplayConnector> readDrmConnectors(const std::filesystem::path& root) {
    std::vector<DisplayConnector> connectors;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(under(root, "/sys/class/drm"), error)) {
        const std::string entryName = entry.path().filename().string();
        std::string name = connectorName(entryName);
        // Card entries, and connectors whose status is not exactly connected, are skipped.
        if (name.empty() || readTrimmed(entry.path() / "status") != "connected") continue;
        DisplayConnector connector;
        connector.id = connectorId(entry.path(), entryName);
        connector.name = std::move(name);
        connector.builtin = isPanelName(connector.name);
        readPreferredMode(entry.path() / "modes", connector);
        connectors.push_back(std::move(connector));
    }
    std::sort(connectors.begin(), connectors.end(), [](const DisplayConnector& a, const DisplayConnector& b) {
        // Panels come first and the rest follow by name. The front entry, which mainDisplay
        // answers, is therefore a panel whenever one is connected.
        return a.builtin != b.builtin ? a.builtin : a.name < b.name;
    });
    return connectors;
}

ConnectorDisplays::ConnectorDisplays(Reader read, ChangeEvents events)
    : read_(std::move(read)), events_(events), connectors_(read_()) {}

ConnectorDisplays::ConnectorDisplays(const std::filesystem::path& root)
    : ConnectorDisplays([root] { return readDrmConnectors(root); },
                        root == "/" ? ChangeEvents::Kernel : ChangeEvents::None) {}

ConnectorDisplays::~ConnectorDisplays() {
    // The event source and the timer both call refresh on this, so they are stopped before the
    // members go.
    changes_.reset();
    if (timer_) timer_->invalidate();
}

bool ConnectorDisplays::available(const std::filesystem::path& root) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(under(root, "/sys/class/drm"), error)) {
        if (!connectorName(entry.path().filename().string()).empty()) return true;
    }
    return false;
}

std::optional<system::DisplayId> ConnectorDisplays::mainDisplay() const {
    if (connectors_.empty()) return std::nullopt;
    return connectors_.front().id;
}

std::vector<system::DisplayId> ConnectorDisplays::screens() const {
    std::vector<system::DisplayId> ids;
    for (const DisplayConnector& connector : connectors_) ids.push_back(connector.id);
    return ids;
}

const DisplayConnector* ConnectorDisplays::find(system::DisplayId display) const {
    const auto found = std::find_if(connectors_.begin(), connectors_.end(),
                                    [display](const DisplayConnector& c) { return c.id == display; });
    return found == connectors_.end() ? nullptr : &*found;
}

bool ConnectorDisplays::isBuiltin(system::DisplayId display) const {
    const DisplayConnector* connector = find(display);
    return connector && connector->builtin;
}

bool ConnectorDisplays::isInMirrorSet(system::DisplayId display) const {
    const DisplayConnector* connector = find(display);
    return connector && connector->mirrored;
}

void ConnectorDisplays::follow(RunLoop& loop, ui::Screens& screens) {
    screens_ = &screens;
    // Only a non-empty list is pushed; with nothing connected, the screens are left as they were.
    if (!connectors_.empty()) screens.setScreens(screensFor(connectors_, pixelsPerPoint_));
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
    changes_.reset();
    const auto changed = [this] { refresh(); };
    if (events_ == ChangeEvents::X) changes_ = DisplayChangeEvents::fromX(loop, changed);
    // X events are used only when asked for. udev serves the Kernel case, and is also the fallback
    // when the X events could not be set up.
    if (!changes_ && events_ != ChangeEvents::None) changes_ = DisplayChangeEvents::fromUdev(loop, changed);
    // A change that came while the events were being set up.
    if (changes_) {
        refresh();
        return;
    }
    // Reached only without an event source: the timer repeats, and runs in the common modes.
    timer_ = loop.scheduleTimer(kConnectorPollInterval, true, [this](Timer&) { refresh(); }, {}, RunLoopModes::Common);
}

bool ConnectorDisplays::refresh() {
    auto now = read_();
    // Equal lists mean no setScreens call. The result tells the caller whether anything changed.
    if (now == connectors_) return false;
    connectors_ = std::move(now);
    if (screens_) screens_->setScreens(screensFor(connectors_, pixelsPerPoint_));
    return true;
}

void ConnectorDisplays::followToolkitScale(RunLoop& loop, const char* xDisplay, const char* gdkScale) {
    const auto useScale = [this](std::optional<std::int64_t> scale) {
        // Unparsable text, no value, or a value outside 1 to 8 all mean 1. For example, "2" gives
        // 2, while "0" or "12" gives 1.
        const int pixels = scale && *scale >= 1 && *scale <= 8 ? static_cast<int>(*scale) : 1;
        if (pixels == pixelsPerPoint_) return;
        pixelsPerPoint_ = pixels;
        if (screens_ && !connectors_.empty()) screens_->setScreens(screensFor(connectors_, pixelsPerPoint_));
    };
    // The toolkit takes the environment's word over the settings manager's.
    if (gdkScale != nullptr && *gdkScale != '\0') {
        useScale(parseInteger(gdkScale));
        return;
    }
    if (xDisplay == nullptr) return;
    const auto useSetting = [useScale](const std::optional<std::string>& scale) {
        useScale(scale ? parseInteger(*scale) : std::nullopt);
    };
    // The watch calls useSetting on each change of the setting. Its lambda captures this, and the
    // watch is kept in a member.
    scaleWatch_ = XSettingsThemeWatch::start(xDisplay, loop, "Gdk/WindowScalingFactor", useSetting);
    // Known at once: the windows centred at launch are placed before the main loop runs.
    if (scaleWatch_) useSetting(scaleWatch_->reading());
}

std::vector<ui::Screen> ConnectorDisplays::screensFor(const std::vector<DisplayConnector>& connectors,
                                                      int pixelsPerPoint) {
    std::vector<ui::Screen> screens;
    if (connectors.empty()) return screens;
    const ui::Screen fallback = ui::Screens::defaultScreen();
    // A scale below 1 is raised to 1, so the divisions below never divide by zero.
    const double scale = std::max(1, pixelsPerPoint);
    // In pixels: the fallback's points at the scale.
    const auto sizeOf = [&fallback, scale](const DisplayConnector& c) {
        // An unknown size falls back to the default screen's points times the scale, so it is in
        // pixels like the known ones.
        return std::pair<double, double>{c.width > 0 ? c.width : fallback.frame.width * scale,
                                         c.height > 0 ? c.height : fallback.frame.height * scale};
    };
    const DisplayConnector& main = connectors.front();
    // Every origin is shifted by the main screen's origin, so the main screen sits at x 0.
    const auto [mainX, mainY] = main.origin.value_or(std::pair{0, 0});
    const double mainBottom = mainY + sizeOf(main).second;
    double nextX = 0;
    for (const DisplayConnector& connector : connectors) {
        const auto [width, height] = sizeOf(connector);
        // The server's space has y going down from the top; ours goes up from the main screen's bottom.
        const double x = connector.origin ? connector.origin->first - mainX : nextX;
        // Flips y. If the main screen sits at (0,0) and is 1080 high, mainBottom is 1080. A
        // 1080-high screen at server y 1080, below the main one, gets y = 1080 - 2160 = -1080.
        const double y = connector.origin ? mainBottom - (connector.origin->second + height) : 0;
        // Dividing by the scale turns pixels into points: at scale 2, a 3840x2160 connector gets a
        // 1920x1080 frame.
        const graphics::Rect frame{x / scale, y / scale, width / scale, height / scale};
        // Only the first screen, the main one, loses kMenuBarHeight from the top of its visible
        // frame.
        const double menuBar = screens.empty() ? kMenuBarHeight : 0;
        screens.push_back({frame, {frame.x, frame.y, frame.width, frame.height - menuBar}, connector.id, connector.name});
        // nextX advances past placed connectors as well as unplaced ones, so an unplaced connector
        // always lands right of every screen laid out before it.
        nextX = std::max(nextX, x + width);
    }
    return screens;
}

}  // namespace platform::host
