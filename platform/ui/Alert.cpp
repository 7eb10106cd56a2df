/*
 * Builds an alert panel and runs it either as a modal run of the application's run loop or as a
 * sheet of a parent window. Buttons added in order answer consecutive responses from 1000, and
 * each button's action goes to respond(), which ends whichever mode is current: it stops the modal
 * run, ends the sheet, or keeps the answer in pending_ when a presenter answers before the run has
 * begun. state_ blocks a second showing, and layout() rebuilds the window's content each time the
 * alert goes up.
 */
#include "platform/ui/Alert.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/EscapeButton.h"

namespace platform::ui {

Alert::Alert(Application& application)
    : app_(application),
      suppression_(Button::checkbox(std::string(kDefaultSuppressionTitle))),
      window_(std::make_shared<Window>(application, graphics::Rect{0, 0, 420, 150}, WindowStyle::Titled)) {}

Ref<Button> Alert::addButtonWithTitle(std::string title) {
    auto button = Button::push(std::move(title));
    // With two buttons already added, the third answers 1000 + 2 = 1002.
    const int64_t response = AlertResponse::FirstButton + static_cast<int64_t>(buttons_.size());
    button->setTag(response);
    if (buttons_.empty()) {
        button->setKeyEquivalent("\r");
    }
    // The action captures its own response, so a later button cannot change what this one answers.
    button->setAction([this, response](Object*) { respond(response); }, "alertButtonPressed");
    buttons_.push_back(button);
    return button;
}

void Alert::layout() {
    const Ref<View>& content = window_->contentView();
    // Removing from the back until empty matters because removeFromSuperview shrinks the same list
    // being walked.
    while (!content->subviews().empty()) {
        content->subviews().back()->removeFromSuperview();
    }
    if (accessory_) {
        content->addSubview(accessory_);
    }
    for (const Ref<Button>& button : buttons_) {
        content->addSubview(button);
    }
    suppression_->setHidden(!showsSuppression_);
    content->addSubview(suppression_);
}

int64_t Alert::runModal() {
    if (state_ != State::Idle) {
        return kModalResponseAbort;  // already up: it cannot wait for itself
    }
    if (buttons_.empty()) {
        addButtonWithTitle("OK");
    }
    // Keeps the alert alive until the run returns, even if its owner lets go of it from a handler
    // during the run.
    const auto keep = weak_from_this().lock();
    layout();
    pending_.reset();
    state_ = State::Modal;
    // Presenters may press a button right here; respond() then finds no session owned by this
    // alert and stores the answer in pending_, which skips the modal run.
    app_.present(*this);
    int64_t response;
    if (pending_) {
        response = *pending_;  // answered while being presented
    } else {
        response = app_.runModal(window_, this);
    }
    pending_.reset();
    state_ = State::Idle;
    announceInterfaceChange();
    lastResponse_ = response;
    return response;
}

bool Alert::beginSheetModal(const Ref<Window>& parent, std::function<void(int64_t)> completion) {
    if (state_ != State::Idle || !parent) {
        return false;
    }
    if (buttons_.empty()) {
        addButtonWithTitle("OK");
    }
    layout();
    // The completion holds self, so the alert lives until its sheet ends.
    const auto self = std::static_pointer_cast<Alert>(weak_from_this().lock());
    const bool attached =
        parent->beginSheet(window_, [this, self, completion = std::move(completion)](int64_t response) {
            state_ = State::Idle;
            announceInterfaceChange();
            lastResponse_ = response;
            if (completion) {
                completion(response);
            }
        });
    if (!attached) {
        return false;
    }
    state_ = State::Sheet;
    app_.present(*this);
    return true;
}

void Alert::respond(int64_t response) {
    switch (state_) {
        case State::Idle:
            break;
        case State::Modal: {
            const auto* session = app_.currentModalSession();
            // Either no run exists yet or another run is nested above this alert's own, so
            // stopModal would end the wrong run.
            if (session == nullptr || session->owner != this) {
                pending_ = response;  // not waiting yet (being presented)
            } else {
                app_.stopModal(response);
            }
            break;
        }
        case State::Sheet:
            app_.endSheet(*window_, response);
            break;
    }
}

bool Alert::isUp() const {
    // A modal alert stays Modal until runModal returns, so the application is asked whether its
    // run has already been stopped.
    return state_ == State::Sheet || (state_ == State::Modal && !app_.isModalSessionEnded(this));
}

void Alert::abandon() {
    respond(kModalResponseAbort);
}

bool Alert::pressButton(size_t index) {
    if (index >= buttons_.size() || buttons_[index]->isHidden()) {
        return false;
    }
    return buttons_[index]->performClick();
}

Button* Alert::escapeButton() const {
    std::vector<Button*> buttons;
    for (const Ref<Button>& button : buttons_) {
        buttons.push_back(button.get());
    }
    return ui::escapeButton(buttons);
}

bool Alert::pressKeyEquivalent(std::string_view key) {
    if (key == "\x1b") {
        Button* escape = escapeButton();
        return escape != nullptr && escape->performClick();
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // An empty key never matches, so buttons without a key equivalent are not pressed by it.
        if (!key.empty() && buttons_[i]->keyEquivalent() == key) {
            return pressButton(i);
        }
    }
    return false;
}

}  // namespace platform::ui
