#pragma once

#include <memory>
#include <string>
#include <utility>

#include "interface/effects/KorvWindow.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"

// A titled window with an empty content view of its size. The preferences
// and About windows are KorvWindows; the welcome window is plain. The About
// window is dragged by its background (a KorvView).
template <class WindowClass = KorvWindow, class ContentView = platform::ui::View>
platform::Ref<platform::ui::Window> makeTitledWindow(platform::ui::Application& application,
                                                     platform::graphics::Rect frame, std::string title,
                                                     std::string identifier) {
    auto window = std::make_shared<WindowClass>(application, frame);
    window->setTitle(std::move(title));
    window->identifier = std::move(identifier);
    window->setContentView(
        std::make_shared<ContentView>(platform::graphics::Rect{0, 0, frame.width, frame.height}));
    return window;
}
