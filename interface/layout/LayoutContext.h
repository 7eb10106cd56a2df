#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "interface/layout/LayoutState.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"

namespace platform {
struct Platform;
}

namespace layout {

// The interface's parts, each laid out by a pass of its own. The controller
// owns every window and pane, so it joins them (app/InterfaceLayoutParts.cpp).
class InterfaceParts {
public:
    virtual ~InterfaceParts() = default;

    virtual void layOutTriggerEditor() = 0;
    virtual void layOutPreferencePanes() = 0;
    virtual void layOutWindows() = 0;
    // Laid out again, the preferences window takes the new size of the pane it shows.
    virtual void refitPreferences() = 0;
    // The "?" button of a help topic: a click shows the topic.
    virtual platform::Ref<platform::ui::Button> makeHelpButton(int64_t topic) = 0;
};

// What every layout pass works with: the platform's texts and measurers, what
// the layout keeps from one pass to the next, and the parts it lays out.
class Context {
public:
    Context(platform::Platform& platform, InterfaceParts& parts) : platform_(platform), parts_(parts) {}

    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    platform::Platform& platform() const { return platform_; }
    InterfaceParts& parts() const { return parts_; }
    // A text of the strings table; the key itself where there is no table.
    std::string text(std::string_view key) const;

    LayoutState state;

private:
    platform::Platform& platform_;
    InterfaceParts& parts_;
};

}  // namespace layout
