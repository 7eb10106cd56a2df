#include "interface/layout/NaturalSize.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMeasurer.h"

namespace ui = platform::ui;
using layout::Measurer;
using platform::graphics::Size;

namespace {

// The toolkit's font may be a little larger than the measured system font
// (a 10-point face at 96 dots per inch, kerning and hinting): texts get this
// much more room.
constexpr double kTextSlack = 1.12;
// Heights of the toolkit's controls: a bordered button, pop-up or field; a
// checkbox; a slider.
constexpr double kBorderedHeight = 34.0;
constexpr double kCheckboxHeight = 24.0;
constexpr double kSliderHeight = 34.0;
// Room beside the text: a button's padding and border, a checkbox's
// indicator, a pop-up's arrow, a segment's padding.
constexpr double kButtonPadding = 34.0;
constexpr double kCheckboxIndicator = 32.0;
constexpr double kPopUpArrow = 60.0;
constexpr double kSegmentPadding = 38.0;
constexpr double kNaturalFieldWidth = 80.0;
constexpr double kPopUpSlack = 6.0;
constexpr double kSliderWidth = 200.0;
constexpr double kRecorderWidth = 150.0;
constexpr double kDatePickerWidth = 120.0;
// A clock face: room for its twelve marks and two hands to read at a glance.
constexpr double kClockFaceSide = 56.0;

double textWidth(std::string_view text, const Measurer& measurer) {
    return std::ceil(measurer.text().measure(text, ui::Font{}).width * kTextSlack);
}

double lineHeight(const Measurer& measurer) { return std::ceil(measurer.text().lineHeight(ui::Font{}) * 1.35); }

// The frame's width or height where the view has one, else the fallback.
double frameOr(double value, double fallback) { return value > 0.0 ? value : fallback; }

Size labelSize(std::string_view text, const Measurer& measurer) {
    size_t lines = 1;
    double widest = 0.0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        widest = std::max(widest, textWidth(text.substr(start, end - start), measurer));
        if (end == std::string_view::npos) {
            break;
        }
        ++lines;
        start = end + 1;
    }
    return {widest + 4.0, lines * lineHeight(measurer) + 2.0};
}

// A control whose width the layout chooses (a field a person types into, a
// slider, a recorder, a date picker, a picture button): the toolkit may ask
// for more, never for less.
bool widthIsChosen(const ui::View& view) {
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        return field->isEditable();
    }
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
        return dynamic_cast<const ui::PopUpButton*>(&view) == nullptr && button->title().empty() &&
               button->buttonType() != ui::ButtonType::Switch && button->buttonType() != ui::ButtonType::Radio;
    }
    return dynamic_cast<const ui::Slider*>(&view) != nullptr ||
           dynamic_cast<const ui::ShortcutRecorder*>(&view) != nullptr ||
           dynamic_cast<const ui::DatePicker*>(&view) != nullptr;
}

bool isClockFace(const ui::DatePicker& picker) { return picker.style() == ui::DatePickerStyle::ClockAndCalendar; }

// The size from the text measured in the system font and the toolkit's usual
// room around it.
Size textMeasuredSize(const ui::View& view, std::string_view title, const layout::Measurer& measurer) {
    const Size frame = widthIsChosen(view) ? measurer.chosenSize(view) : view.frame().size();
    if (const auto* popUp = dynamic_cast<const ui::PopUpButton*>(&view)) {
        double widest = 0.0;
        for (const auto& item : popUp->itemTitles()) {
            widest = std::max(widest, textWidth(item, measurer));
        }
        return {widest + kPopUpArrow, kBorderedHeight};
    }
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
        const auto type = button->buttonType();
        if (type == ui::ButtonType::Switch || type == ui::ButtonType::Radio) {
            return {textWidth(title, measurer) + kCheckboxIndicator, kCheckboxHeight};
        }
        if (title.empty()) {
            return {frameOr(frame.width, kBorderedHeight), frameOr(frame.height, kBorderedHeight)};
        }
        return {std::max(textWidth(title, measurer) + kButtonPadding, kBorderedHeight), kBorderedHeight};
    }
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        if (field->isEditable()) {
            return {frameOr(frame.width, kNaturalFieldWidth), kBorderedHeight};
        }
        return labelSize(title, measurer);
    }
    if (const auto* segments = dynamic_cast<const ui::SegmentedControl*>(&view)) {
        double width = 0.0;
        for (size_t i = 0; i < segments->segmentCount(); ++i) {
            width += std::max(textWidth(segments->labelForSegment(i), measurer) + kSegmentPadding, kBorderedHeight);
        }
        return {width, kBorderedHeight};
    }
    if (dynamic_cast<const ui::Slider*>(&view) != nullptr) {
        return {frameOr(frame.width, kSliderWidth), kSliderHeight};
    }
    if (dynamic_cast<const ui::ShortcutRecorder*>(&view) != nullptr) {
        return {frameOr(frame.width, kRecorderWidth), kBorderedHeight};
    }
    if (const auto* picker = dynamic_cast<const ui::DatePicker*>(&view)) {
        if (isClockFace(*picker)) {
            return {frameOr(frame.width, kClockFaceSide), frameOr(frame.height, kClockFaceSide)};
        }
        return {frameOr(frame.width, kDatePickerWidth), kBorderedHeight};
    }
    return frame;
}

}  // namespace

namespace layout {

Size naturalSizeWithTitle(const ui::View& view, std::string_view title, const Measurer& measurer) {
    const Size measured = textMeasuredSize(view, title, measurer);
    const auto drawn = measurer.drawnSize(view, title, 0.0);
    if (!drawn) {
        return measured;
    }
    if (widthIsChosen(view)) {
        // A picture button keeps the height its frame gives the picture, a clock face its side.
        const auto* picker = dynamic_cast<const ui::DatePicker*>(&view);
        const bool picture = dynamic_cast<const ui::Button*>(&view) != nullptr || (picker && isClockFace(*picker));
        return {std::max(measured.width, drawn->width), picture ? std::max(measured.height, drawn->height) : drawn->height};
    }
    if (dynamic_cast<const ui::PopUpButton*>(&view) != nullptr) {
        // Its items' texts follow the clock and the session (a format's
        // example, an amount): room for a digit's difference.
        return {drawn->width + kPopUpSlack, drawn->height};
    }
    return *drawn;
}

Size naturalSize(const ui::View& view, const Measurer& measurer) {
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
        return naturalSizeWithTitle(view, button->title(), measurer);
    }
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        return naturalSizeWithTitle(view, field->stringValue(), measurer);
    }
    return naturalSizeWithTitle(view, {}, measurer);
}

Size naturalSizeInWidth(const ui::View& view, double width, const Measurer& measurer) {
    const auto* field = dynamic_cast<const ui::TextField*>(&view);
    if (field == nullptr || field->isEditable()) {
        return {width, naturalSize(view, measurer).height};
    }
    if (const auto drawn = measurer.drawnSize(view, std::nullopt, width)) {
        return {width, drawn->height};
    }
    // Words are put on a line while they fit; a paragraph break starts a new line.
    const std::string text = field->stringValue();
    const double room = width - 4.0;
    size_t lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view paragraph(text.data() + start, end - start);
        ++lines;
        double used = 0.0;
        size_t word = 0;
        while (word < paragraph.size()) {
            size_t next = paragraph.find(' ', word);
            next = next == std::string_view::npos ? paragraph.size() : next;
            const double wide = textWidth(paragraph.substr(word, next - word + 1), measurer);
            if (used > 0.0 && used + wide > room) {
                ++lines;
                used = 0.0;
            }
            used += wide;
            word = next + 1;
        }
        start = end + 1;
    }
    return {width, lines * lineHeight(measurer) + 2.0};
}

}  // namespace layout
