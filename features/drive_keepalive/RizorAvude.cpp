// Rizor Avude: keeps the chosen drives from spinning down by rewriting a small
// hidden file on each at a fixed interval, for every mounted drive while a
// session runs and at all times for the drives marked so.

#include "features/drive_keepalive/RizorAvude.h"

#include <algorithm>

#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "core/StatusMenuItemTag.h"
#include "features/drive_keepalive/DriveKeepAliveRule.h"
#include "features/drive_keepalive/DriveShownName.h"
#include "features/drive_keepalive/KorvBookmark.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/system/DriveFolders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace ui = platform::ui;
using platform::Value;

namespace {

// Seconds between writes when the interval field is missing or holds zero or less.
constexpr double kDefaultWakeInterval = 10.0;

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

const Value::Data& bookmarkOf(const Value& record) {
    // A record without bookmark data yields this shared empty value.
    static const Value::Data none;
    const Value::Data* data = record["Bookmark"].asData();
    return data ? *data : none;
}

}  // namespace

namespace {

// The enable and show-in-menu flags are saved with the window; the interval is stored as text with
// "10" as its default.
constexpr CheckboxDeclaration kDrivesEnableRizorAvude{{.key = PrefKey::EnableRizorAvude,
                                                     .kind = StoredKind::Flag,
                                                     .savedWithWindow = true,
                                                     .caption = "pref_drive_enable",
                                                     .helpTopic = 12}};
constexpr CheckboxDeclaration kDrivesShowWokeDrivesInMenu{{.key = PrefKey::ShowWokeDrivesInMenu,
                                                         .kind = StoredKind::Flag,
                                                         .savedWithWindow = true,
                                                         .caption = "pref_drive_show_in_menu"}};
constexpr SettingDeclaration kDrivesDriveWakeInterval{
    .key = PrefKey::DriveWakeInterval, .kind = StoredKind::Text, .text = "10"};

}  // namespace

const SettingDeclarations& RizorAvude::declaredSettings() {
    static const SettingDeclarations all{
        &kDrivesEnableRizorAvude, &kDrivesShowWokeDrivesInMenu, &kDrivesDriveWakeInterval};
    return all;
}

RizorAvude::RizorAvude(platform::Platform& platform, platform::UserDefaults& store, RizorAvudeSession& session,
                       FeatureTracer& tracer)
    : enabled(store, platform.strings.get(), kDrivesEnableRizorAvude),
      showInMenu(store, platform.strings.get(), kDrivesShowWokeDrivesInMenu),
      platform_(platform),
      session_(session),
      tracer_(tracer) {
    // A timer without an action: never valid, so nothing is written to the
    // drives until Rizor Avude starts its own timer.
    if (platform_.runLoop) {
        timer = platform_.runLoop->makeTimer(10.0, true, {});
    }
}

// Stops whichever timer is current, so its callback, which captures this object, does not run
// after the object is gone.
RizorAvude::~RizorAvude() {
    if (timer) {
        timer->invalidate();
    }
}

void RizorAvude::addRemoveAction(platform::Object* sender) {
    const auto* control = dynamic_cast<const ui::SegmentedControl*>(sender);
    // Segment 0 adds a drive; any other segment, or a sender that is not a segmented control,
    // removes the selected row.
    if (control && control->selectedSegment() == 0) {
        addDrive();
    } else {
        session_.removeSelectedRow(sender);
    }
}

void RizorAvude::addDrive() {
    FeatureTrace trace(tracer_, "addNewDrive");
    if (!drives) {
        return;
    }
    // A fresh KorvBookmark per use; scopeABookmark appends the chosen folder's record to drives
    // itself.
    auto bookmarks = std::make_shared<KorvBookmark>(platform_, session_);
    const KorvBookmark::Choice choice = bookmarks->scopeABookmark(*drives);
    // A folder that could not be written is taken out again; a cancel has an empty path and skips
    // this step.
    if (!choice.writable && !choice.path.empty()) {
        platform_.log->write("A bookmark needs to be removed. The following path is not writable: " +
                             platform::escapedForLog(choice.path));
        const auto rows = drives->arrangedObjects();
        // Walks from the end, so removing a row does not shift the indices still to visit; every
        // row with that path is removed, each with its own message.
        for (std::size_t i = rows.size(); i-- > 0;) {
            if (rows[i]["Path"].stringOr("") != choice.path) continue;
            drives->removeObjectAtArrangedIndex(i);
            platform_.log->write("Removed bookmark, notifying user...");
            session_.showMessage(platform_.strings->localized("drive_alive_write_err_title"),
                                 platform_.strings->localized("drive_alive_write_err_body"));
        }
    }
    // The list is saved in every case, including a cancel.
    session_.saveList();
    // The menu lines are rebuilt only while they are shown and the write timer runs.
    if (showInMenu.get() && timer && timer->isValid()) {
        updateList();
    }
}

void RizorAvude::enabledChanged() {
    FeatureTrace trace(tracer_, "enableDisableRizorAvude");
    const bool on = enabled.get();
    if (intervalField) {
        intervalField->setEnabled(on);
    }
    ui::View* scrollView = table ? table->superview() : nullptr;
    const bool timerRuns = timer && timer->isValid();
    // The table's scroll view dims to half opacity while the feature is off.
    if (scrollView) scrollView->setAlphaValue(on ? 1.0 : 0.5);
    if (addRemove) addRemove->setEnabled(on);
    // Turning on starts a timer only when none runs, so a repeated "on" does not restart it.
    if (on && !timerRuns) {
        int64_t seconds = intervalField ? intervalField->integerValue() : 0;
        // E.g. an empty or 0 field gives the 10-second default.
        if (seconds <= 0) seconds = static_cast<int64_t>(kDefaultWakeInterval);
        platform_.log->write("Rizor Avude enabled... starting timer on " + std::to_string(seconds) +
                             " second repeat loop");
        if (timer) timer->invalidate();
        // The new repeating timer calls wakeDrives every interval and is added in the common
        // run-loop modes.
        timer = platform_.runLoop->makeTimer(static_cast<double>(seconds), true,
                                             [this](platform::Timer&) { wakeDrives(); });
        platform_.runLoop->addTimer(timer, platform::RunLoopModes::Common);
        const platform::Ref<platform::Timer> started = timer;
        // Fired once right away, so drives are written now rather than one interval later; the
        // local reference holds the timer for the call.
        started->fire();
    } else if (!on && timerRuns) {
        platform_.log->write("Rizor Avude disabled");
        timer->invalidate();
    }
    // The menu lines refresh after every change, on or off, while they are shown.
    if (showInMenu.get()) {
        updateList();
    }
}

void RizorAvude::wakeDrives() {
    FeatureTrace trace(tracer_, "wakeDrives");
    if (!drives || !platform_.driveFolders) {
        return;
    }
    const std::vector<std::string> mounted = platform_.driveFolders->mountedVolumeNames();
    for (const auto& record : drives->arrangedObjects()) {
        // Reachability is not needed to decide a write: a drive is written when its volume name is
        // mounted and it is marked always or a session runs. A record whose Name is not a string
        // is never written.
        const DriveFacts drive{
            .mounted = record["Name"].isString() && contains(mounted, record["Name"].stringOr("")),
            .keepAliveAlways = record["KeepAliveAlways"].boolOr(false),
            .sessionActive = session_.sessionActive(),
        };
        if (driveIsWritten(drive)) {
            writeMarker(record);
        }
    }
}

void RizorAvude::writeMarker(const Value& record) {
    KorvBookmark(platform_, session_).startAccessingBookmark(bookmarkOf(record), record["Path"].stringOr(""));
}

void RizorAvude::updateList() {
    FeatureTrace trace(tracer_, "updateRizorAvudeList");
    const platform::StringsTable& strings = *platform_.strings;
    keptAliveLines.clear();
    // An absent list counts as empty.
    const auto records = drives ? drives->arrangedObjects() : std::vector<Value>{};
    // Three cases, in order: off, no drives, else one line per record; without DriveFolders the
    // list stays empty.
    if (!enabled.get()) {
        keptAliveLines.emplace_back(strings.localized("csdv_drive_alive_not_enabled"));
    } else if (records.empty()) {
        keptAliveLines.emplace_back(strings.localized("csdv_drive_alive_not_config"));
    } else if (platform_.driveFolders) {
        const std::vector<std::string> mounted = platform_.driveFolders->mountedVolumeNames();
        KorvBookmark bookmarks(platform_, session_);
        for (const auto& record : records) {
            const std::string path = record["Path"].stringOr("");
            const std::string name = record["Name"].stringOr("");
            // On a local volume the drive counts as reachable when its bookmark resolves; off it,
            // or when locality is unknown, it counts as reachable while the session reports the
            // network.
            const DriveFacts drive{
                .mounted = contains(mounted, name),
                .reachable = platform_.driveFolders->isOnLocalVolume(path).value_or(false)
                                 ? bookmarks.checkIfDriveIsAttached(bookmarkOf(record), path)
                                 : session_.onNetwork(),
                .keepAliveAlways = record["KeepAliveAlways"].boolOr(false),
                .sessionActive = session_.sessionActive(),
            };
            // Each line is the drive's shown name with a check or a cross for whether it counts as
            // kept awake.
            keptAliveLines.emplace_back(driveShownName(record) + (driveIsShownKeptAwake(drive) ? " [ ✓ ]" : " [ ✗ ]"));
        }
    }
    // The menu view is rebuilt before the session is told that the lines changed.
    updateMenuItem();
    session_.linesChanged();
}

void RizorAvude::updateMenuItem() {
    // The view and its label are made once and reused; later calls only restyle and resize them.
    if (!menuView) {
        menuView = std::make_shared<ui::View>(platform::graphics::Rect{0, 0, 200, 40});
        menuDriveList = ui::TextField::label("");
        menuView->addSubview(menuDriveList);
    }
    std::string text = platform_.strings->localized("csdv_lbl_drive_alive_title");
    for (const auto& line : keptAliveLines) {
        // Each line is indented and ends in a newline; a line that is not a string adds just the
        // indent.
        text += "    " + line.stringOr("") + "\n";
    }
    const auto first = text.find_first_not_of('\n');
    const auto last = text.find_last_not_of('\n');
    // Leading and trailing newlines are trimmed; text made only of newlines becomes empty.
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);

    ui::AttributedString styled(text);
    // Up to the first 20 characters get the 14-point semibold title font and the rest get
    // 11-point; the min keeps the range inside a shorter text.
    const std::size_t titleLength = std::min<std::size_t>(20, styled.length());
    const ui::ParagraphStyle spacing{1.0, 1.0};
    styled.addAttributes(0, titleLength, ui::TextAttributes::ofFont(ui::Font::system(14.0, ui::FontWeight::Semibold)));
    styled.addAttributes(titleLength, styled.length() - titleLength,
                         ui::TextAttributes::ofFont(ui::Font::system(11.0)));
    styled.addAttributes(ui::TextAttributes{}.withParagraphStyle(spacing));
    menuDriveList->setAttributedStringValue(styled);
    double width = 200.0;
    if (platform_.textMeasurer) {
        menuDriveList->sizeToFit(*platform_.textMeasurer);
        // The width is at least 200 points, widened to fit the measured text.
        width = std::max(width, platform_.textMeasurer->measure(menuDriveList->stringValue(), ui::Font{}).width);
    }
    // Leaves 10 points across and 5 down around the label.
    menuView->setFrameSize({width + 10.0, menuDriveList->frame().height + 5.0});
}

platform::Ref<ui::MenuItem> RizorAvude::makeMenuItem() {
    // Builds the view first, so the item never carries a null view.
    updateMenuItem();
    auto item = ui::MenuItem::make("");
    item->setView(menuView);
    item->setTag(StatusMenuItemRizorAvude);
    return item;
}
