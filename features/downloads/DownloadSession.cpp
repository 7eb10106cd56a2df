// Download sessions: a session that lasts while a chosen file keeps growing.
// The file is measured once a second on a queue of its own, so a slow disk
// never holds up the interface; the result comes back to the main thread.

#include <cmath>
#include <limits>
#include <memory>

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/SessionStartCode.h"
#include "features/downloads/DownloadMeasure.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/BackgroundWork.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/OpenPanel.h"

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

void AppDelegate::selectFileForMonitoring(platform::Object*) {
    DebugScope scope(*this, "selectFileForMonitoring");
    const platform::StringsTable& strings = *platform_.strings;
    if (currentAlert) {
        currentAlert->setAlertDefaultAction(std::string());
        currentAlert->abandon();
    }
    if (defaults && defaults->boolForKey("Show Download Timeout")) {
        auto alert = std::make_shared<KorvAlert>(*platform_.application);
        currentAlert = alert;
        alert->addButtonWithTitle(strings.localized("gen_use_continue"));
        alert->addButtonWithTitle(strings.localized("gen_use_cancel"))->setKeyEquivalent("\x1b");
        alert->setMessageText(strings.localized("file_dwnld_title"));
        alert->setInformativeText(strings.localized("file_dwnld_body"));
        alert->setShowsSuppressionButton(true);
        alert->suppressionButton()->setTitle(strings.localized("alert_dont_ask_again"));
        auto limits = std::make_shared<ui::PopUpButton>(false);
        limits->setFrame({0, 0, 200, 24});
        for (const auto& [key, tag] : kTimeoutChoices) {
            if (key == nullptr) {
                limits->menu()->addItem(ui::MenuItem::separator());
            } else {
                limits->addItemWithTitle(strings.localized(key))->setTag(tag);
            }
        }
        alert->setAccessoryView(limits);
        alert->setAlertStyle(ui::AlertStyle::Warning);
        KorvAlert::makeKorvaneFrontmost(*platform_.application);
        if (runAutoDismissableAlert(alert) != ui::AlertResponse::FirstButton) {
            return;
        }
        defaults->setInteger("Download Timeout", limits->selectedTag());
        defaults->setBool("Show Download Timeout", alert->suppressionButton()->state() != ui::ControlState::On);
    }

    auto panel = std::make_shared<ui::OpenPanel>(*platform_.application);
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
    panel->runModal();
    if (panel->urls().empty()) {
        return;
    }
    startDownloadSession(panel->urls().front());
}

void AppDelegate::startDownloadSession(const std::string& path) {
    DebugScope scope(*this, "startDownloadSession");
    if (korvSession->isActive()) {
        allowEndSessionNotification = false;
        killSession();
        allowEndSessionNotification = true;
    }
    const int64_t timeout = defaults ? defaults->integerForKey("Download Timeout") : 30;
    downloadTimeout = static_cast<uint64_t>(timeout);
    previousFileSize = 0;
    fileSizeCount = std::numeric_limits<uint64_t>::max();
    if (!downloadQueue && platform_.backgroundWork) {
        downloadQueue = platform_.backgroundWork->makeSerialQueue();
    }
    ++downloadPollGeneration;
    downloadPollPending = false;
    if (fileSizeTimer) {
        fileSizeTimer->invalidate();
    }
    fileSizeTimer = platform_.runLoop->makeTimer(1.0, true, [this](platform::Timer&) { checkFileSize(); },
                                                 platform::Value(path));
    platform_.runLoop->addTimer(fileSizeTimer, platform::RunLoopModes::Common);
    korvSession->setDownload(true);
    startSessionWithDuration(statusMenu.get(), SessionStartIndefinite);
}

void AppDelegate::checkFileSize() {
    if (!fileSizeTimer || downloadPollPending || !platform_.downloadFiles) {
        return;
    }
    const std::string path = fileSizeTimer->userInfo().stringOr("");
    const uint64_t generation = downloadPollGeneration;
    const platform::system::DownloadFiles* files = platform_.downloadFiles.get();
    platform::RunLoop* loop = platform_.runLoop.get();
    const std::weak_ptr<platform::Object> controller = weak_from_this();
    auto measureAndReport = [files, loop, controller, path, generation] {
        DownloadPoll poll = measureDownload(*files, path);
        poll.generation = generation;
        loop->post([controller, poll = std::move(poll)] {
            if (const auto app = std::static_pointer_cast<AppDelegate>(controller.lock())) {
                app->applyFileSizePoll(poll);
            }
        });
    };
    downloadPollPending = true;
    if (downloadQueue) {
        downloadQueue->async(std::move(measureAndReport));
    } else {
        measureAndReport();
    }
}

void AppDelegate::applyFileSizePoll(const DownloadPoll& poll) {
    if (poll.generation != downloadPollGeneration) {
        return;  // asked for a session that has ended since
    }
    downloadPollPending = false;
    if (!fileSizeTimer || !fileSizeTimer->isValid()) {
        return;
    }
    const platform::StringsTable& strings = *platform_.strings;
    korvSession->setActivationReason(strings.localized("pref_duration_download"));
    if (poll.percent && *poll.percent > 0.0) {
        korvSession->setActivationReason(
            platform::format(strings.localized("pref_duration_download_progress"), {poll.size, *poll.percent}));
        if (isTicked(pAppr_ShowTimeBar)) {
            updateStatusItemTitle("↓" + std::to_string(std::llround(*poll.percent)) + "%");
        }
    } else if (!poll.missing) {
        korvSession->setActivationReason(
            platform::format(strings.localized("pref_duration_download_progress_unknown"), {poll.size}));
    }
    if (!poll.missing) {
        recordDownloadGrowth(poll.blocks, previousFileSize, fileSizeCount);
    }
    if (downloadShouldEnd(fileSizeCount, downloadTimeout, poll.missing)) {
        fileSizeTimer->invalidate();
        killSession();
    }
}
