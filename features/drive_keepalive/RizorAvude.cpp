// Rizor Avude: keeps the chosen drives from spinning down by rewriting a small
// hidden file on each at a fixed interval, for every mounted drive while a
// session runs and at all times for the drives marked so.

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "features/drive_keepalive/KorvBookmark.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/status/StatusMenuItemTag.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"

namespace ui = platform::ui;
using platform::Value;

namespace {

constexpr double kDefaultWakeInterval = 10.0;

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

const Value::Data& bookmarkOf(const Value& record) {
    static const Value::Data none;
    const Value::Data* data = record["Bookmark"].asData();
    return data ? *data : none;
}

}  // namespace

void AppDelegate::rizorAvudeTableAddRemoveAction(platform::Object* sender) {
    const auto* control = dynamic_cast<const ui::SegmentedControl*>(sender);
    if (control && control->selectedSegment() == 0) {
        addNewDrive(sender);
    } else {
        removeObjectFromTable(sender);
    }
}

void AppDelegate::addNewDrive(platform::Object*) {
    DebugScope scope(*this, "addNewDrive");
    if (!rizorAvude_ArrayController) {
        return;
    }
    auto bookmarks = std::make_shared<KorvBookmark>(platform_);
    const KorvBookmark::Choice choice = bookmarks->scopeABookmark(*rizorAvude_ArrayController);
    if (!choice.writable && !choice.path.empty()) {
        platform_.log->write("A bookmark needs to be removed. The following path is not writable: " +
                             platform::escapedForLog(choice.path));
        const auto rows = rizorAvude_ArrayController->arrangedObjects();
        for (std::size_t i = rows.size(); i-- > 0;) {
            if (rows[i]["Path"].stringOr("") != choice.path) continue;
            rizorAvude_ArrayController->removeObjectAtArrangedIndex(i);
            platform_.log->write("Removed bookmark, notifying user...");
            KorvAlert::makeKorvaneFrontmost(*platform_.application);
            KorvAlert::displayAlert(platform_, platform_.strings->localized("drive_alive_write_err_title"),
                                    platform_.strings->localized("drive_alive_write_err_body"));
        }
    }
    saveTableData(rizorAvude_ArrayController.get());
    if (isNotOff(pDrive_ShowInMenu) && rizorAvudeTimer && rizorAvudeTimer->isValid()) {
        updateRizorAvudeList(this);
    }
}

void AppDelegate::enableDisableRizorAvude(platform::Object*) {
    DebugScope scope(*this, "enableDisableRizorAvude");
    const int state = checkboxState(globalEnableRizorAvude);
    const bool on = state == ui::ControlState::On;
    const bool off = state == ui::ControlState::Off;
    if (pDrive_Interval) {
        pDrive_Interval->setEnabled(on);
    }
    ui::View* scrollView = rizorAvudeTable ? rizorAvudeTable->superview() : nullptr;
    const bool timerRuns = rizorAvudeTimer && rizorAvudeTimer->isValid();
    if (on || off) {
        if (scrollView) scrollView->setAlphaValue(on ? 1.0 : 0.5);
        if (rizorAvudeAddRemove) rizorAvudeAddRemove->setEnabled(on);
    }
    if (on && !timerRuns) {
        int64_t seconds = pDrive_Interval ? pDrive_Interval->integerValue() : 0;
        if (seconds <= 0) seconds = static_cast<int64_t>(kDefaultWakeInterval);
        platform_.log->write("Rizor Avude enabled... starting timer on " + std::to_string(seconds) +
                             " second repeat loop");
        if (rizorAvudeTimer) rizorAvudeTimer->invalidate();
        rizorAvudeTimer = platform_.runLoop->makeTimer(static_cast<double>(seconds), true,
                                                       [this](platform::Timer&) { wakeDrives(nullptr); });
        platform_.runLoop->addTimer(rizorAvudeTimer, platform::RunLoopModes::Common);
        const platform::Ref<platform::Timer> timer = rizorAvudeTimer;
        timer->fire();
    } else if (off && timerRuns) {
        platform_.log->write("Rizor Avude disabled");
        rizorAvudeTimer->invalidate();
    }
    if (isNotOff(pDrive_ShowInMenu)) {
        updateRizorAvudeList(this);
    }
}

void AppDelegate::wakeDrives(platform::Object*) {
    DebugScope scope(*this, "wakeDrives");
    if (!rizorAvude_ArrayController || !platform_.driveFolders) {
        return;
    }
    const std::vector<std::string> mounted = platform_.driveFolders->mountedVolumeNames();
    for (const auto& record : rizorAvude_ArrayController->arrangedObjects()) {
        if (!record["Name"].isString() || !contains(mounted, record["Name"].stringOr(""))) {
            continue;
        }
        if (record["KeepAliveAlways"].boolOr(false) || korvSession->isActive()) {
            writeToDiskUsingBookmark(record);
        }
    }
}

void AppDelegate::writeToDiskUsingBookmark(const Value& record) {
    KorvBookmark(platform_).startAccessingBookmark(bookmarkOf(record), record["Path"].stringOr(""));
}

void AppDelegate::updateRizorAvudeList(platform::Object*) {
    DebugScope scope(*this, "updateRizorAvudeList");
    const platform::StringsTable& strings = *platform_.strings;
    drivesKeptAlive.clear();
    const auto records = rizorAvude_ArrayController ? rizorAvude_ArrayController->arrangedObjects() : std::vector<Value>{};
    if (!isNotOff(globalEnableRizorAvude)) {
        drivesKeptAlive.emplace_back(strings.localized("csdv_drive_alive_not_enabled"));
    } else if (records.empty()) {
        drivesKeptAlive.emplace_back(strings.localized("csdv_drive_alive_not_config"));
    } else if (platform_.driveFolders) {
        const std::vector<std::string> mounted = platform_.driveFolders->mountedVolumeNames();
        KorvBookmark bookmarks(platform_);
        for (const auto& record : records) {
            const std::string path = record["Path"].stringOr("");
            const std::string name = record["Name"].stringOr("");
            const bool attached = platform_.driveFolders->isOnLocalVolume(path).value_or(false)
                                      ? bookmarks.checkIfDriveIsAttached(bookmarkOf(record), path)
                                      : !korvValues->getIPAddresses().empty();
            const bool kept = attached && contains(mounted, name) &&
                              (record["KeepAliveAlways"].boolOr(false) || korvSession->isActive());
            drivesKeptAlive.emplace_back(name + (kept ? " [ ✓ ]" : " [ ✗ ]"));
        }
    }
    updateRizorAvudeDetailsMenuItem(this);
}

void AppDelegate::updateRizorAvudeDetailsMenuItem(platform::Object*) {
    if (!rizorAvudeMI_View) {
        rizorAvudeMI_View = std::make_shared<ui::View>(platform::graphics::Rect{0, 0, 200, 40});
        rizorAvudeMI_DriveList = ui::TextField::label("");
        rizorAvudeMI_View->addSubview(rizorAvudeMI_DriveList);
    }
    std::string text = platform_.strings->localized("csdv_lbl_drive_alive_title");
    for (const auto& line : drivesKeptAlive) {
        text += "    " + line.stringOr("") + "\n";
    }
    const auto first = text.find_first_not_of('\n');
    const auto last = text.find_last_not_of('\n');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);

    ui::AttributedString styled(text);
    const std::size_t titleLength = std::min<std::size_t>(20, styled.length());
    const ui::ParagraphStyle spacing{1.0, 1.0};
    styled.addAttributes(0, titleLength, ui::TextAttributes::ofFont(ui::Font::system(14.0, ui::FontWeight::Semibold)));
    styled.addAttributes(titleLength, styled.length() - titleLength,
                         ui::TextAttributes::ofFont(ui::Font::system(11.0)));
    styled.addAttributes(ui::TextAttributes{}.withParagraphStyle(spacing));
    rizorAvudeMI_DriveList->setAttributedStringValue(styled);
    double width = 200.0;
    if (platform_.textMeasurer) {
        rizorAvudeMI_DriveList->sizeToFit(*platform_.textMeasurer);
        width = std::max(width, platform_.textMeasurer->measure(rizorAvudeMI_DriveList->stringValue(), ui::Font{}).width);
    }
    rizorAvudeMI_View->setFrameSize({width + 10.0, rizorAvudeMI_DriveList->frame().height + 5.0});
}

platform::Ref<ui::MenuItem> AppDelegate::createRizorAvudeMenuItem(platform::Object*) {
    updateRizorAvudeDetailsMenuItem(this);
    auto item = ui::MenuItem::make("");
    item->setView(rizorAvudeMI_View);
    item->setTag(StatusMenuItemRizorAvude);
    return item;
}
