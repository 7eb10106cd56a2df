#pragma once

// A launched controller (an AppFixture or one built on it) whose windows GTK
// presents on the test program's virtual display, and a wait that keeps the
// model's loop and GLib running.

#include <functional>
#include <memory>

#include "platform/host/gtk/GtkPresenters.h"
#include "tests/gtk/GtkDesktop.h"

template <class Fixture>
class PresentedOnScreen : public Fixture {
protected:
    // After the launch: GTK presents what the application shows from here on.
    void present() { presenters_ = std::make_unique<platform::host::gtk::GtkPresenters>(*this->sim().application); }
    void TearDown() override {
        presenters_.reset();
        Fixture::TearDown();
    }
    std::function<void()> runModel() const {
        return [this] { this->sim().runLoop->runUntilIdle(); };
    }
    bool pumpUntil(const std::function<bool()>& done, double seconds = 5.0) const {
        return GtkDesktop::pumpUntil(done, seconds, runModel());
    }

    std::unique_ptr<platform::host::gtk::GtkPresenters> presenters_;
};
