// The account of what runs: the names of the running regular applications,
// the names of the other applications and of the companion's processes, and
// the rows of the pickers. A refresh walks every running application, so it
// runs only when something needs it, and never under the user's hands while a
// picker is on screen unless one refresh was allowed explicitly.

#include <algorithm>
#include <cctype>
#include <optional>
#include <exception>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/ControlReads.h"
#include "drawing/StatusIconKit.h"
#include "features/FeatureTrace.h"
#include "features/running_apps/RunningApps.h"
#include "platform/foundation/DataFolders.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Workspace.h"

namespace {

constexpr std::string_view kOwnName = "korvane";

bool isPopoverShown(const platform::Ref<platform::ui::Popover>& popover) { return popover && popover->isShown(); }

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Korvane is never among the applications it can wait for, whatever its
// window class or program is called.
bool isOwnName(std::string_view name) { return lowerCase(name) == kOwnName; }

// Names as a person reads them: "editor" beside "Editor", not after "Zoom".
bool readsBefore(const RunningAppEntry& a, const RunningAppEntry& b) {
    const std::string left = lowerCase(a.name), right = lowerCase(b.name);
    return left != right ? left < right : a.name < b.name;
}

}  // namespace

bool RunningApps::runningAppsPickerIsShowing() const {
    return isPopoverShown(runningAppsPopover) || session_.triggerPickerShown();
}

void RunningApps::maintainRunningAppsAndProcesses(platform::Object* sender) {
    FeatureTrace scope(tracer_, "maintainRunningAppsAndProcesses");
    const bool otherEditorShowing = session_.triggerEditorShowsOtherCriterion();
    // The two hide-helper boxes show one choice: the one clicked sets the other.
    // A click on either is the person asking for the list again, so it passes
    // even while the picker it sits in is on screen.
    const platform::Ref<platform::ui::Button> twinBox = session_.triggerHelperBox();
    const bool helperBoxClicked = isSender(sender, twinBox) || isSender(sender, dontShowHelperApps);
    const bool gateOpen = allowAppAndProcessRefresh || helperBoxClicked || otherEditorShowing ||
                          takingLaunchIntoPicker_ ||
                          (!runningAppsPickerIsShowing() && runningAppAndProcessMonitoringIsNeeded);
    if (!gateOpen) {
        return;
    }
    tellWhetherProcessesAreRead();

    try {
        const bool explicitRefresh = allowAppAndProcessRefresh;
        allowAppAndProcessRefresh = false;
        if (explicitRefresh) {
            // Whoever allowed this refresh reads the lists next: the processes
            // polled a while ago (or not at all) would not do.
            platform_.workspace->refreshBackgroundProcesses();
        }
        if (isSender(sender, twinBox) && dontShowHelperApps) {
            dontShowHelperApps->setState(twinBox->state());
        } else if (isSender(sender, dontShowHelperApps) && twinBox) {
            twinBox->setState(dontShowHelperApps->state());
        }
        const bool regularOnly = isTicked(dontShowHelperApps);

        std::vector<std::string> appNames;
        std::vector<std::string> processNames;
        std::vector<RunningAppEntry> visibleRows;
        std::unordered_set<std::string> rowNames;
        // A program seen both by its window class and by its process name
        // ("Xfce4-panel", "xfce4-panel") is one row; both names still match
        // the triggers stored with either.
        std::unordered_set<std::string> shownNames;
        const auto showRow = [&](RunningAppEntry row) {
            if (shownNames.insert(lowerCase(row.name)).second) visibleRows.push_back(std::move(row));
        };
        const auto& workspace = *platform_.workspace;

        for (const auto& application : workspace.runningApplications()) {
            if (!application || !application->localizedName()) {
                continue;
            }
            RunningAppEntry row;
            if (getAppIcons) {
                auto [name, icon] = getAppNameAndIcon(*application);
                row.name = std::move(name);
                row.image = std::move(icon);
            } else {
                row.name = *application->localizedName();
            }
            row.source = RunningAppEntry::kSourceSandbox;
            if (rowNames.contains(row.name) || isOwnName(row.name)) {
                continue;
            }
            rowNames.insert(row.name);
            const bool regular = application->activationPolicy() == platform::ui::ActivationPolicy::Regular;
            (regular ? appNames : processNames).push_back(row.name);
            if (!regularOnly || regular) {
                showRow(std::move(row));
            }
        }

        for (const std::string& name : session_.companionProcesses()) {
            if (name.empty() || isOwnName(name) || rowNames.contains(name)) {
                continue;
            }
            rowNames.insert(name);
            processNames.push_back(name);
            if (!regularOnly) {
                showRow(RunningAppEntry{name, nullptr, std::string(RunningAppEntry::kSourceVuvuzodo)});
            }
        }

        if (runningAppsPickerIsShowing() || getAppIcons) {
            std::sort(visibleRows.begin(), visibleRows.end(), readsBefore);
        }
        // The row a person chose on a picker stays chosen when the rows change under it.
        std::optional<std::string> chosen;
        if (runningAppsArrayController && runningAppsPickerIsShowing()) {
            const auto selected = runningAppsArrayController->selectedObjects();
            if (!selected.empty()) chosen = selected.front().name;
        }
        if (runningAppsArrayController) {
            runningAppsArrayController->setContent(std::move(visibleRows));
        }

        const std::unordered_set<std::string> applications(appNames.begin(), appNames.end());
        std::erase_if(processNames, [&applications](const std::string& name) { return applications.contains(name); });
        runningProcessNames = std::move(processNames);
        runningAppNames = std::move(appNames);

        if (runningAppsPickerIsShowing()) {
            refreshAppSearch();
            if (chosen) reselect(*chosen);
        }
    } catch (const std::exception& error) {
        platform_.log->write(std::string("The running applications could not be listed: ") + error.what());
    }

    if (session_.appBasedSessionApp()) {
        runChecksForAppBasedSessions();
    }
}

void RunningApps::reselect(const std::string& name) {
    const auto rows = runningAppsArrayController->arrangedObjects();
    const auto row = std::find_if(rows.begin(), rows.end(), [&name](const RunningAppEntry& entry) { return entry.name == name; });
    if (row != rows.end()) runningAppsArrayController->setSelectionIndex(row - rows.begin());
}

void RunningApps::refreshAppsAndProcesses(platform::Object* sender) {
    getAppIcons = true;
    allowAppAndProcessRefresh = true;
    maintainRunningAppsAndProcesses(sender);
}

std::pair<std::string, platform::Ref<platform::graphics::Image>> RunningApps::getAppNameAndIcon(
    const platform::ui::RunningApplication& application) const {
    const std::string name = application.localizedName().value_or("");
    const auto& workspace = *platform_.workspace;
    // Icons come only from applications installed in the user's or the
    // system's applications folders.
    if (const auto path = workspace.fullPathForApplication(name)) {
        const auto folders = platform::files::dataFolders(platform::files::processEnvironment());
        const bool installed = std::any_of(folders.begin(), folders.end(), [&path](const auto& folder) {
            return path->find((folder / "applications").string()) != std::string::npos;
        });
        // An entry naming no icon the theme has carries the generic one: no icon known.
        if (installed) {
            if (auto icon = workspace.iconForFile(*path); icon && icon != workspace.iconForFileType("app")) {
                return {name, icon};
            }
        }
    }
    if (name == platform_.strings->localized("finder_app_name")) {
        return {name, StatusIconKit::imageOfFinder()};
    }
    return {name, nullptr};
}
