#pragma once

#include <memory>

#include "platform/host/gtk/ViewPresenter.h"

namespace platform::ui {
class Button;
class DatePicker;
class ImageView;
class PopUpButton;
class SegmentedControl;
class ShortcutRecorder;
class Slider;
class StackView;
class TableView;
class TextField;
}  // namespace platform::ui

// One presenter per control class, each in its file of the same name.
namespace platform::host::gtk {

std::unique_ptr<ViewPresenter> makeButtonPresenter(const Ref<ui::Button>& button, PresenterContext& context);
std::unique_ptr<ViewPresenter> makePopUpButtonPresenter(const Ref<ui::PopUpButton>& popUp, PresenterContext& context);
std::unique_ptr<ViewPresenter> makeTextFieldPresenter(const Ref<ui::TextField>& field, PresenterContext& context);
// The label or entry a text field's widget shows: the widget, or the one
// child of a counting label's holder.
GtkWidget* shownTextField(GtkWidget* widget);
std::unique_ptr<ViewPresenter> makeSegmentedControlPresenter(const Ref<ui::SegmentedControl>& control,
                                                             PresenterContext& context);
std::unique_ptr<ViewPresenter> makeSliderPresenter(const Ref<ui::Slider>& slider, PresenterContext& context);
std::unique_ptr<ViewPresenter> makeDatePickerPresenter(const Ref<ui::DatePicker>& picker, PresenterContext& context);
// The note a typed field shows under its entry while the entry holds a text
// the field refused: a popover with one label, kept on the entry under this key.
inline constexpr const char* kRefusalNoteKey = "korvane-refusal-note";
// A picker of the clock style: a clock face showing its time.
std::unique_ptr<ViewPresenter> makeClockFacePresenter(const Ref<ui::DatePicker>& picker, PresenterContext& context);
std::unique_ptr<ViewPresenter> makeImageViewPresenter(const Ref<ui::ImageView>& imageView, PresenterContext& context);
std::unique_ptr<ViewPresenter> makeTableViewPresenter(const Ref<ui::TableView>& table, PresenterContext& context);
std::unique_ptr<ViewPresenter> makeShortcutRecorderPresenter(const Ref<ui::ShortcutRecorder>& recorder,
                                                             PresenterContext& context);
std::unique_ptr<ViewPresenter> makeStackViewPresenter(const Ref<ui::StackView>& stack, PresenterContext& context);

}  // namespace platform::host::gtk
