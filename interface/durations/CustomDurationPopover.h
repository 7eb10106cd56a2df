#pragma once

#include "core/SettingDeclaration.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Popover.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform {
struct Platform;
class UserDefaults;
}  // namespace platform
class InterfaceBuilder;

// The custom-duration popover under the status item: a session for a number
// of hours and minutes, or until a time of day, the type selector showing one
// of the two parts. It opens with what it held when it last closed, even
// across restarts. The layout places its controls (interface/layout/WindowLayouts.cpp).
class CustomDurationPopover {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    CustomDurationPopover(platform::Platform& platform, const InterfaceBuilder& builder);
    CustomDurationPopover(const CustomDurationPopover&) = delete;
    CustomDurationPopover& operator=(const CustomDurationPopover&) = delete;

    platform::Ref<platform::ui::Popover> popover;
    platform::Ref<platform::ui::ViewController> controller;  // given the view at launch
    platform::Ref<platform::ui::View> view;
    platform::Ref<platform::ui::SegmentedControl> typeSelector;  // 0 hours and minutes, else until a time
    platform::Ref<platform::ui::TextField> hours;
    platform::Ref<platform::ui::TextField> minutes;
    platform::Ref<platform::ui::DatePicker> timePicker;
    platform::Ref<platform::ui::DatePicker> clock;  // kept equal to timePicker, drawn as a clock face
    platform::Ref<platform::ui::View> shownPart;    // shows one of the two parts below
    platform::Ref<platform::ui::View> forPart;      // hours and minutes
    platform::Ref<platform::ui::View> untilPart;    // the time of day
    platform::Ref<platform::ui::Button> startButton;

    // Fills the fields and the time from the store (the time: the last one
    // chosen, else now), shows the popover under the view and the part the
    // type selector chooses.
    void show(platform::UserDefaults& store, const platform::Ref<platform::ui::View>& under);
    // The time picker and the clock show the same time: the one not changed follows.
    void keepTimesEqual(platform::Object* sender);

private:
    platform::Platform& platform_;
};
