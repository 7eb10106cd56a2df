#pragma once

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

// A view by which the user drags its window.
class KorvView : public platform::ui::View {
public:
    using View::View;

    bool mouseDownCanMoveWindow() const override { return true; }
    void mouseDown(const platform::ui::Event& event) override {
        if (platform::ui::Window* window = this->window()) {
            window->performDrag(event);
        }
    }
};
