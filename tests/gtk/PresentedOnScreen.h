#pragma once

// A launched controller (an AppFixture or one built on it) whose windows GTK
// presents on the test program's virtual display, and a wait that keeps the
// model's loop and GLib running.

#include <functional>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "tests/gtk/GtkDesktop.h"

template <class Fixture>
class PresentedOnScreen : public Fixture {
protected:
    // Where a virtual display runs: the fixture's launch, then GTK presents
    // what the application shows from here on.
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        Fixture::SetUp();
        present();
    }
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
    // From here on an alert or panel run modally is drawn by GTK and answered
    // by the person on screen: each pass of the run lets GTK work, then runs
    // the person's look at the screen, and a little time passes. A run the
    // person could not end is stopped after twenty seconds (the test fails).
    void answerModalRunsOnScreen(std::function<void()> eachPass) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        this->sim().runLoop->setModalDriver([eachPass = std::move(eachPass), deadline](platform::RunLoop& loop) {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            eachPass();
            if (std::chrono::steady_clock::now() > deadline) {
                loop.abortModal();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            loop.advanceBy(0.005);
        });
    }

    std::unique_ptr<platform::host::gtk::GtkPresenters> presenters_;
};
