#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/SettingDeclaration.h"
#include "features/downloads/DownloadMeasure.h"
#include "platform/Platform.h"
#include "platform/foundation/BackgroundWork.h"
#include "platform/foundation/Timer.h"

namespace platform::ui {
class Alert;
}

// What a download session needs of the session side; the controller answers.
class DownloadSessionHost {
public:
    virtual ~DownloadSessionHost() = default;
    // The question on screen, if any, closes without its default action.
    virtual void abandonQuestion() = 0;
    // Shows a question that compose fills in (texts, buttons, accessory), the
    // program brought to the front first; it closes itself for an absent
    // person. Its answer.
    virtual int64_t ask(const std::function<void(platform::ui::Alert& question)>& compose) = 0;
    // Makes the program the frontmost one, ahead of the others.
    virtual void bringToFront() = 0;
    virtual bool sessionActive() const = 0;
    // Ends the running session without the end's notification.
    virtual void endSessionQuietly() = 0;
    // Starts the untimed session marked as a download session.
    virtual void startDownloadSession() = 0;
    virtual void endSession() = 0;
    virtual void showActivity(const std::string& reason) = 0;
    // The status title shows the percent while it shows the session's time.
    virtual void showPercent(long long percent) = 0;
};

// A session that lasts while a chosen file keeps growing. The file is
// measured once a second on a queue of its own, so a slow disk never holds up
// the interface; the result comes back to the main thread. The session ends
// when the file is gone or has not grown for the stored limit.
class DownloadSession {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    DownloadSession(platform::Platform& platform, platform::UserDefaults& store, DownloadSessionHost& host);
    ~DownloadSession();
    DownloadSession(const DownloadSession&) = delete;
    DownloadSession& operator=(const DownloadSession&) = delete;

    // The limit question (unless turned off) and the file chooser: the chosen
    // file, or nothing when the person cancels either.
    std::optional<std::string> chooseFile();
    // Ends a running session and starts the download session on the file.
    void start(const std::string& path);
    // The poll's tick: measures the file on the download queue.
    void poll();
    // Main thread: the measure of one poll.
    void apply(const DownloadPoll& measure);
    // The session ended: no more polls.
    void stopPolling();

    uint64_t stallLimit() const { return stallLimit_; }
    uint64_t pollGeneration() const { return pollGeneration_; }
    uint64_t pollsWithoutGrowth() const { return pollsWithoutGrowth_; }

private:
    platform::Platform& platform_;
    platform::UserDefaults& store_;  // "Download Timeout" (seconds) and "Show Download Timeout"
    DownloadSessionHost& host_;
    platform::Ref<platform::Timer> pollTimer_;  // user info: the watched path
    // The running session's stall limit in polls, the largest size seen
    // (1 KiB blocks) and the polls since it last grew (all bits: none yet).
    uint64_t stallLimit_ = 0;
    uint64_t largestSize_ = 0;
    uint64_t pollsWithoutGrowth_ = 0;
    platform::Ref<platform::SerialQueue> queue_;  // measures the watched file off the main thread
    uint64_t pollGeneration_ = 0;  // a poll's result counts only for the session that asked
    bool pollPending_ = false;     // one measure at a time
    // Held while this object lives: a measure coming back after it went is dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
