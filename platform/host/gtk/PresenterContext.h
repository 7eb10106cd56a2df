#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/ui/UserInput.h"

namespace platform::ui {
class Application;
class ChangeCount;
struct Shortcut;
}

namespace platform::host::gtk {

class ViewPresenter;

// What every presenter shares: the application, the person's input path, and
// whether widgets are being brought up to the model (their signals are then
// the program's own, not a person's).
struct PresenterContext {
    explicit PresenterContext(ui::Application& application) : application(application), input(application) {}

    ui::Application& application;
    ui::UserInput input;
    bool syncing = false;
    // Set by a person's act until the next sync, which then brings every
    // widget up to the model, also those whose model did not change (a
    // refused edit is undone in the widget).
    bool syncAll = false;
    // Asks for every widget to be brought up to the model soon (after a
    // person's act, which may have changed anything).
    std::function<void()> requestSync;
    // While a menu of ours holds the keyboard, no key reaches the grabs of
    // the global shortcuts: a press is handed here, answering whether it was
    // one of them (whose action then ran).
    std::function<bool(const ui::Shortcut&)> globalShortcut;
    // The presenters of each view on screen, so that a view's change is
    // brought to its widget without walking the windows' trees for it.
    std::unordered_map<const ui::ChangeCount*, std::vector<ViewPresenter*>> viewPresenters;
    // How many view presenters the syncs have visited: what keeping the
    // widgets up to the model costs.
    uint64_t viewsVisited = 0;
    // How many times a counting label's text was shaped to see whether it fits.
    uint64_t countsMeasured = 0;
    // How many children the views' layouts passed a redraw to.
    uint64_t childrenDrawn = 0;

    // Runs a person's act unless the widgets are being synced, then asks for a sync.
    template <class Act>
    void act(Act&& doAct) {
        if (syncing) {
            return;
        }
        doAct();
        syncAll = true;
        if (requestSync) {
            requestSync();
        }
    }
};

// Sets syncing for its lifetime.
class SyncScope {
public:
    explicit SyncScope(PresenterContext& context) : context_(context), was_(context.syncing) { context_.syncing = true; }
    ~SyncScope() { context_.syncing = was_; }
    SyncScope(const SyncScope&) = delete;
    SyncScope& operator=(const SyncScope&) = delete;

private:
    PresenterContext& context_;
    bool was_;
};

}  // namespace platform::host::gtk
