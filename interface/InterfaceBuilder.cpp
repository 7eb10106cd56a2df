/*
 * Makes the interface's controls in code and titles them from the strings table. A pane opened by
 * beginPane receives every control made afterwards through place, until endPane clears it or
 * another beginPane replaces it. timeField and the static pop-up helpers never place anything. The
 * title helpers turn counts of seconds or percents into localized text for pop-up items.
 */
#include "interface/InterfaceBuilder.h"

#include <memory>

#include "platform/Platform.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"

namespace ui = platform::ui;
using platform::Ref;

InterfaceBuilder::InterfaceBuilder(platform::Platform& platform) : platform_(platform) {}

std::string InterfaceBuilder::text(std::string_view key) const {
    // Without a strings table the key is shown as it is, so every title still gets some text.
    return platform_.strings ? platform_.strings->localized(key) : std::string(key);
}

Ref<ui::View> InterfaceBuilder::beginPane(std::string identifier) {
    pane_ = std::make_shared<ui::View>();
    pane_->identifier = std::move(identifier);
    return pane_;
}

void InterfaceBuilder::place(const Ref<ui::View>& view) {
    // With no open pane the view is only returned, and its caller must put it in place.
    if (pane_) {
        pane_->addSubview(view);
    }
}

Ref<ui::Button> InterfaceBuilder::checkbox(std::string_view titleKey) {
    auto box = ui::Button::checkbox(text(titleKey));
    place(box);
    return box;
}

Ref<ui::Button> InterfaceBuilder::pushButton(std::string_view titleKey) {
    auto button = ui::Button::push(text(titleKey));
    place(button);
    return button;
}

Ref<ui::PopUpButton> InterfaceBuilder::popUp() {
    auto popUp = std::make_shared<ui::PopUpButton>();
    place(popUp);
    return popUp;
}

Ref<ui::ShortcutRecorder> InterfaceBuilder::shortcutRecorder() {
    auto recorder = std::make_shared<ui::ShortcutRecorder>();
    place(recorder);
    return recorder;
}

Ref<ui::Slider> InterfaceBuilder::slider(double minValue, double maxValue, int64_t tickMarks) {
    // The slider starts at its minimum. With a positive tick count it stops only on ticks: 0 to 22
    // with 23 ticks allows each whole number.
    auto slider = std::make_shared<ui::Slider>(minValue, maxValue, minValue);
    if (tickMarks > 0) {
        slider->setNumberOfTickMarks(tickMarks);
        slider->setAllowsTickMarkValuesOnly(true);
    }
    place(slider);
    return slider;
}

Ref<ui::TextField> InterfaceBuilder::field() {
    auto field = std::make_shared<ui::TextField>();
    place(field);
    return field;
}

Ref<ui::DatePicker> InterfaceBuilder::timeField() const {
    auto picker = std::make_shared<ui::DatePicker>();
    picker->setCalendar(platform_.calendar.get());
    picker->setRefusalNote(text("gen_use_not_a_time"));
    return picker;
}

Ref<ui::TextField> InterfaceBuilder::label(std::string text) {
    auto label = ui::TextField::label(std::move(text));
    place(label);
    return label;
}

Ref<ui::MenuItem> InterfaceBuilder::addItem(ui::PopUpButton& popUp, std::string title, int64_t tag) {
    auto item = popUp.addItemWithTitle(std::move(title));
    item->setTag(tag);
    return item;
}

Ref<ui::MenuItem> InterfaceBuilder::addSeparator(ui::PopUpButton& popUp, int64_t tag) {
    auto separator = ui::MenuItem::separator();
    separator->setTag(tag);
    popUp.menu()->addItem(separator);
    return separator;
}

std::string InterfaceBuilder::secondsTitle(int64_t seconds) const {
    // Hours are used only when the count divides evenly, and minutes truncate. So 30 gives 30
    // seconds, 90 gives 1 minute, 5400 gives 90 minutes and 7200 gives 2 hours.
    if (seconds < 60) {
        return platform::format("%li %@", {seconds, text(seconds == 1 ? "gen_use_second" : "gen_use_seconds")});
    }
    if (seconds < 3600 || seconds % 3600 != 0) {
        const int64_t minutes = seconds / 60;
        return platform::format("%li %@", {minutes, text(minutes == 1 ? "gen_use_minute" : "gen_use_minutes")});
    }
    const int64_t hours = seconds / 3600;
    return platform::format("%li %@", {hours, text(hours == 1 ? "gen_use_hour" : "gen_use_hours")});
}

// The doubled percent sign writes a literal one, so 25 gives 25%.
std::string InterfaceBuilder::percentTitle(int64_t percent) { return platform::format("%li%%", {percent}); }
