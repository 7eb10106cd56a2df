#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace platform {
struct Platform;
}

// Small helpers for building the interface in code: controls made in a pane,
// titled from the strings table; the interface's layout places them
// (interface/layout/).
class InterfaceBuilder {
public:
    explicit InterfaceBuilder(platform::Platform& platform);

    platform::Platform& platform() const { return platform_; }
    // A text of the strings table; the key itself where there is no table.
    std::string text(std::string_view key) const;

    // A pane view of the preferences window; later controls go into it.
    platform::Ref<platform::ui::View> beginPane(std::string identifier);
    // Later controls belong to no pane: their builder puts them in place.
    void endPane() { pane_.reset(); }

    platform::Ref<platform::ui::Button> checkbox(std::string_view titleKey);
    platform::Ref<platform::ui::Button> pushButton(std::string_view titleKey);
    platform::Ref<platform::ui::PopUpButton> popUp();
    platform::Ref<platform::ui::Slider> slider(double minValue, double maxValue, int64_t tickMarks);
    platform::Ref<platform::ui::TextField> field();
    // A field for a time of day, written and read in the person's calendar
    // and clock; not placed.
    platform::Ref<platform::ui::DatePicker> timeField() const;
    platform::Ref<platform::ui::ShortcutRecorder> shortcutRecorder();
    platform::Ref<platform::ui::TextField> label(std::string text = {});

    // Items of a pop-up: each title must be unique within its pop-up.
    static platform::Ref<platform::ui::MenuItem> addItem(platform::ui::PopUpButton& popUp, std::string title,
                                                         int64_t tag);
    static platform::Ref<platform::ui::MenuItem> addSeparator(platform::ui::PopUpButton& popUp, int64_t tag = 0);

    // Titles made from counts: "5 minutes", "1 hour", "30 seconds", "25%".
    std::string secondsTitle(int64_t seconds) const;
    static std::string percentTitle(int64_t percent);

private:
    void place(const platform::Ref<platform::ui::View>& view);

    platform::Platform& platform_;
    platform::Ref<platform::ui::View> pane_;
};

