#pragma once

// A simulated platform whose window GTK presents on the test program's
// virtual display, and waits that keep the model's loop and GLib running.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "platform/sim/SimPlatform.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/gtk/GtkDesktop.h"

class ModelOnScreen : public ::testing::Test {
protected:
    // After SKIP_WITHOUT_DESKTOP in SetUp: the platform, its presenters and
    // the window the test fills.
    void makeWindow(platform::graphics::Rect frame) {
        sim_ = platform::sim::makeSimulatedPlatform({});
        presenters_ = std::make_unique<platform::host::gtk::GtkPresenters>(*sim_->application);
        window_ = std::make_shared<platform::ui::Window>(*sim_->application, frame);
    }
    void TearDown() override {
        presenters_.reset();
        window_.reset();
        sim_.reset();
    }

    std::function<void()> runModel() const {
        return [this] { sim_->runLoop->runUntilIdle(); };
    }
    bool pumpUntil(const std::function<bool()>& done, double seconds = 5.0) const {
        return GtkDesktop::pumpUntil(done, seconds, runModel());
    }
    GtkWidget* widget(const platform::ui::View& view) const { return presenters_->widgetOf(view); }
    static bool mapped(GtkWidget* widget) { return widget != nullptr && gtk_widget_get_mapped(widget); }
    bool mapped(const platform::ui::View& view) const { return mapped(widget(view)); }

    std::unique_ptr<platform::sim::SimPlatform> sim_;
    std::unique_ptr<platform::host::gtk::GtkPresenters> presenters_;
    platform::Ref<platform::ui::Window> window_;
};
