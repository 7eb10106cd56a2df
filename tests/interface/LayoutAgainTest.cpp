// The interface laid out again when its controls measure differently (a
// front end that draws them started, the desktop's font or text scale
// changed): every control gets the room it now asks for, the shown window
// takes the new size of its pane, nothing the layout made is made twice, and
// measured as before the window is as narrow as before and the controls whose
// width the layout chooses (fields, sliders), which the large font widened,
// are as big as a fresh layout makes them.

#include <gtest/gtest.h>

#include <map>

#include "interface/triggers/TriggersPane.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/ui/View.h"

namespace {

namespace ui = platform::ui;
using platform::graphics::Rect;
using platform::graphics::Size;

bool showsText(const ui::View& view) {
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        return !field->isEditable();
    }
    const auto* button = dynamic_cast<const ui::Button*>(&view);
    return button != nullptr && (!button->title().empty() || dynamic_cast<const ui::PopUpButton*>(&view) != nullptr);
}

bool takesInput(const ui::View& view) {
    const auto* field = dynamic_cast<const ui::TextField*>(&view);
    return (field != nullptr && field->isEditable()) || dynamic_cast<const ui::Slider*>(&view) != nullptr;
}

// A desktop whose font makes every control that shows a text this big, and
// fields and sliders wider than the interface made them.
class LargeControls final : public ui::ControlMeasurer {
public:
    static constexpr Size kSize{260, 40};
    static constexpr Size kInputSize{420, 40};
    std::optional<Size> measure(const ui::View& view, std::optional<std::string_view>, double width) const override {
        if (takesInput(view)) {
            return kInputSize;
        }
        if (!showsText(view)) {
            return std::nullopt;
        }
        return Size{width > 0 ? width : kSize.width, kSize.height};
    }
};

// Every view under the root with its frame.
void collect(const ui::View& root, std::map<const ui::View*, Rect>& frames) {
    for (const auto& view : root.subviews()) {
        frames[view.get()] = view->frame();
        collect(*view, frames);
    }
}

class LayoutAgain : public AppFixture {
protected:
    std::map<const ui::View*, Rect> framesOfGeneralAndSheet() const {
        std::map<const ui::View*, Rect> frames;
        collect(*app().prefs().prefsGenView, frames);
        collect(*app().triggers().triggerEditor.triggerConfigWindow->contentView(), frames);
        collect(*app().triggers().triggerEditor.triggerType_IdleTime, frames);
        return frames;
    }
};

TEST_F(LayoutAgain, ControlsGetTheRoomTheyNowAskForAndTheShownWindowFollows) {
    app().windows().showPreferencesWindow();
    const auto before = framesOfGeneralAndSheet();
    const Rect windowBefore = app().prefs().prefsWindow->frame();

    LargeControls large;
    sim().application->setControlMeasurer(&large);
    const auto larger = framesOfGeneralAndSheet();
    EXPECT_EQ(larger.size(), before.size()) << "views the layout makes were made again";
    for (const auto& [view, frame] : larger) {
        if (showsText(*view) && !view->isHidden()) {
            EXPECT_GE(frame.height, LargeControls::kSize.height) << typeid(*view).name();
        }
    }
    const Rect pane = app().prefs().prefsGenView->frame();
    EXPECT_GT(pane.width, windowBefore.width);
    EXPECT_EQ(app().prefs().prefsWindow->frame().width, pane.width);
    EXPECT_EQ(app().prefs().prefsWindow->frame().height, pane.height);
    // The window grows downwards: its top edge stays.
    EXPECT_EQ(app().prefs().prefsWindow->frame().y + app().prefs().prefsWindow->frame().height, windowBefore.y + windowBefore.height);

    // Measured as before, the fields and sliders that the large font widened
    // are as big as a fresh layout makes them, and the window as narrow.
    sim().application->setControlMeasurer(nullptr);
    const auto after = framesOfGeneralAndSheet();
    EXPECT_EQ(after.size(), before.size());
    size_t widened = 0;
    for (const auto& [view, frame] : before) {
        const auto again = after.find(view);
        ASSERT_NE(again, after.end()) << typeid(*view).name();
        if (takesInput(*view)) {
            widened += larger.at(view).width > frame.width ? 1 : 0;
            EXPECT_EQ(again->second.size(), frame.size())
                << typeid(*view).name() << " at " << frame.x << "," << frame.y << ": " << frame.width << "x"
                << frame.height << " fresh, " << again->second.width << "x" << again->second.height << " again";
        }
    }
    EXPECT_GT(widened, 0u);
    EXPECT_EQ(app().prefs().prefsWindow->frame().width, windowBefore.width);
}

}  // namespace
