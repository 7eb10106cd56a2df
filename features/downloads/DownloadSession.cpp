/*
 * Runs a download-watching session: chooseFile asks for a stall limit and a file, and start arms a
 * one-second repeating timer on that file. Each tick's poll measures the file on a serial queue
 * and posts the result back for apply to show and judge. A generation counter, a pending flag and
 * a weak token keep only one measure in flight and drop results that come back for an ended
 * session or a destroyed object. The host does all on-screen work and ends the session when apply
 * finds the file gone or stalled.
 */
#include "features/downloads/DownloadSession.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/PopUpButton.h"

namespace ui = platform::ui;

namespace {

// The stall limits the question offers (seconds); 0 marks a separator.
constexpr std::pair<const char*, int64_t> kTimeoutChoices[] = {
    {"pref_duration_5secs", 5},   {"pref_duration_10secs", 10}, {"pref_duration_15secs", 15},
    {"pref_duration_30secs", 30}, {nullptr, 0},                 {"pref_duration_1min", 60},
    {"pref_duration_5mins", 300}, {"pref_duration_10mins", 600}, {"pref_duration_30mins", 1800},
    {nullptr, 0},                 {"pref_duration_1hr", 3600},
};

}  // namespace

namespace {

// Defaults: a 30-second stall limit, and the limit question shown.
constexpr SettingDeclaration kDownloadDownloadTimeout{
    .key = PrefKey::DownloadTimeout, .kind = StoredKind::Number, .number = 30};
constexpr SettingDeclaration kDownloadShowDownloadTimeout{
    .key = PrefKey::ShowDownloadTimeout, .kind = StoredKind::Truth, .number = 1};

}  // namespace

const SettingDeclarations& DownloadSession::declaredSettings() {
    static const SettingDeclarations all{&kDownloadDownloadTimeout, &kDownloadShowDownloadTimeout};
    return all;
}

DownloadSession::DownloadSession(platform::Platform& platform, platform::UserDefaults& store,
                                 DownloadSessionHost& host)
    : platform_(platform), store_(store), host_(host) {}

DownloadSession::~DownloadSession() { stopPolling(); }

std::optional<std::string> DownloadSession::chooseFile() {
    const platform::StringsTable& strings = *platform_.strings;
    // Any open question closes first, so this one is not stacked on top of it.
    host_.abandonQuestion();
    if (store_.boolForKey(PrefKey::ShowDownloadTimeout)) {
        auto limits = std::make_shared<ui::PopUpButton>(false);
        limits->setFrame({0, 0, 200, 24});
        for (const auto& [key, tag] : kTimeoutChoices) {
            // A null key marks a separator; every other entry becomes a menu item whose tag
            // carries its seconds.
            if (key == nullptr) {
                limits->menu()->addItem(ui::MenuItem::separator());
            } else {
                limits->addItemWithTitle(strings.localized(key))->setTag(tag);
            }
        }
        platform::Ref<ui::Button> dontAskAgain;
        const auto compose = [&](ui::Alert& alert) {
            alert.addButtonWithTitle(strings.localized("gen_use_continue"));
            alert.addButtonWithTitle(strings.localized("gen_use_cancel"))->setKeyEquivalent("\x1b");
            alert.setMessageText(strings.localized("file_dwnld_title"));
            alert.setInformativeText(strings.localized("file_dwnld_body"));
            alert.setShowsSuppressionButton(true);
            alert.suppressionButton()->setTitle(strings.localized("alert_dont_ask_again"));
            // Kept so the checkbox's state can be read after the question has closed.
            dontAskAgain = alert.suppressionButton();
            alert.setAccessoryView(limits);
            alert.setAlertStyle(ui::AlertStyle::Warning);
        };
        // Any answer but Continue, including a question closed for an absent person, cancels the
        // whole choice.
        if (host_.ask(compose) != ui::AlertResponse::FirstButton) {
            return std::nullopt;
        }
        // The chosen tag is stored as the limit; ticking the suppression box stores false, so
        // later choices go straight to the file panel.
        store_.setInteger(PrefKey::DownloadTimeout, limits->selectedTag());
        store_.setBool(PrefKey::ShowDownloadTimeout, dontAskAgain->state() != ui::ControlState::On);
    }

    auto panel = std::make_shared<ui::OpenPanel>(*platform_.application);
    panel->setTitle(platform_.strings->localized("dialog_download_title"));
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    host_.bringToFront();
    panel->runModal();
    // Only the first chosen URL counts; none means cancel.
    if (panel->urls().empty()) {
        return std::nullopt;
    }
    return panel->urls().front();
}

void DownloadSession::start(const std::string& path) {
    if (host_.sessionActive()) {
        host_.endSessionQuietly();
    }
    // Polls come once a second, so the stored seconds serve as the limit in polls.
    stallLimit_ = static_cast<uint64_t>(store_.integerForKey(PrefKey::DownloadTimeout));
    largestSize_ = 0;
    // All bits set marks "no poll yet" for recordDownloadGrowth.
    pollsWithoutGrowth_ = std::numeric_limits<uint64_t>::max();
    if (!queue_ && platform_.backgroundWork) {
        queue_ = platform_.backgroundWork->makeSerialQueue();
    }
    // A new generation makes any measure still in flight for an earlier session be ignored when it
    // returns; clearing the pending flag lets this session poll without waiting for it.
    ++pollGeneration_;
    pollPending_ = false;
    if (pollTimer_) {
        pollTimer_->invalidate();
    }
    // The watched path rides in the timer's user info, which poll reads back on each tick.
    pollTimer_ = platform_.runLoop->makeTimer(1.0, true, [this](platform::Timer&) { poll(); }, platform::Value(path));
    platform_.runLoop->addTimer(pollTimer_, platform::RunLoopModes::Common);
    host_.startDownloadSession();
}

void DownloadSession::poll() {
    if (!pollTimer_ || pollPending_ || !platform_.downloadFiles) {
        return;
    }
    const std::string path = pollTimer_->userInfo().stringOr("");
    const uint64_t generation = pollGeneration_;
    const platform::system::DownloadFiles* files = platform_.downloadFiles.get();
    platform::RunLoop* loop = platform_.runLoop.get();
    // Only a weak reference goes along to the queue: the posted result checks it on the main
    // thread and is dropped if this object has been destroyed.
    const std::weak_ptr<int> alive = alive_;
    // Captures the files and run loop as raw pointers and the path and generation by value, so the
    // background work reads no member of this object.
    auto measureAndReport = [this, files, loop, alive, path, generation] {
        DownloadPoll measure = measureDownload(*files, path);
        measure.generation = generation;
        loop->post([this, alive, measure = std::move(measure)] {
            if (alive.lock()) {
                apply(measure);
            }
        });
    };
    // Set before dispatch and cleared only by apply for the same generation, or by start, so a
    // slow disk makes later ticks return early instead of queuing measures.
    pollPending_ = true;
    if (queue_) {
        queue_->async(std::move(measureAndReport));
    } else {
        // Without a background queue the measure runs on this thread, but its result is still
        // posted, so apply always runs from the run loop.
        measureAndReport();
    }
}

void DownloadSession::apply(const DownloadPoll& measure) {
    if (measure.generation != pollGeneration_) {
        return;  // asked for a session that has ended since
    }
    pollPending_ = false;
    // A result for a session whose timer has since stopped still clears the pending flag but
    // changes nothing else.
    if (!pollTimer_ || !pollTimer_->isValid()) {
        return;
    }
    const platform::StringsTable& strings = *platform_.strings;
    // The plain activity text is set first and replaced below when a size can be shown; a missing
    // file keeps it.
    host_.showActivity(strings.localized("pref_duration_download"));
    // A progress of exactly 0 counts as none: only the size is shown, with no percent.
    if (measure.percent && *measure.percent > 0.0) {
        host_.showActivity(
            platform::format(strings.localized("pref_duration_download_progress"), {measure.size, *measure.percent}));
        host_.showPercent(std::llround(*measure.percent));
    } else if (!measure.missing) {
        host_.showActivity(
            platform::format(strings.localized("pref_duration_download_progress_unknown"), {measure.size}));
    }
    // A missing file's zero blocks are not recorded as a size.
    if (!measure.missing) {
        recordDownloadGrowth(measure.blocks, largestSize_, pollsWithoutGrowth_);
    }
    if (downloadShouldEnd(pollsWithoutGrowth_, stallLimit_, measure.missing)) {
        // The timer stops before the host ends the session.
        pollTimer_->invalidate();
        host_.endSession();
    }
}

void DownloadSession::stopPolling() {
    if (pollTimer_) {
        pollTimer_->invalidate();
    }
}
