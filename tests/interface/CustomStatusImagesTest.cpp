/*
 * Tests custom status-icon pictures from three sides. The first is the icon-style pop-up's item
 * images; the second is the sheet where a person drops, saves or cancels an idle and a running
 * picture; the third is pictures already in the store at launch. Pictures are solid coloured
 * squares, and stored values are compared with PNG data encoded from an equal square, so a match
 * needs the same size and colour. Tag 99 names the custom item in the pop-up, while the stored
 * Icon Style holds its index, 19.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Strings.h"
#include "platform/graphics/Image.h"
#include "platform/ui/StatusBarButton.h"
#include "tests/app/AppFixture.h"
#include "interface/CustomImageSheet.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"

namespace {

using platform::Value;
using platform::graphics::Color;
using platform::graphics::Image;
using AlertAnswer = platform::sim::ScriptedUser::AlertAnswer;

// Tag of the custom item in the icon-style pop-up's menu.
constexpr int64_t kCustomTag = 99;

// A plain square of the colour, `side` points (and pixels) wide.
platform::Ref<Image> square(double side, Color color) {
    // The handler fills the whole side-by-side rectangle with the colour, leaving no transparent
    // pixels.
    return Image::make({side, side}, [side, color](platform::graphics::Context& ctx) {
        ctx.setFillColor(color);
        ctx.fillPath(platform::graphics::BezierPath::rect({0, 0, side, side}));
        return true;
    });
}

Value pngOf(const platform::Ref<Image>& image) {
    // Encodes at scale 1 and wraps the bytes as a data Value, the form that stored pictures are
    // compared against.
    const auto bytes = image->encodePNG(1);
    return Value::data(Value::Data(bytes.begin(), bytes.end()));
}

// --- The icon-style pop-up's pictures -----------------------------------------------------------

class IconPicker : public AppFixture {
protected:
    // Whether every style's item shows its idle (true) or running picture.
    bool showsIdle(bool idle) const {
        // Compares each row's item image by identity; an empty dict returns false, so the check
        // cannot pass with no rows.
        for (const auto& row : app().status().statusIconsDict) {
            if (row.item->image() != (idle ? row.inactiveImage : row.activeImage)) {
                return false;
            }
        }
        return !app().status().statusIconsDict.empty();
    }
};

TEST_F(IconPicker, AlternatesEverySecondWhileItsMenuIsOpenAndSwitchesOnceMoreAfterClosing) {
    // With the menu closed, the items show their running pictures, and opening the menu switches
    // them to idle at once.
    EXPECT_TRUE(showsIdle(false));
    ASSERT_TRUE(user().openMenu(app().status().pAppr_IconStyle->menu()));
    EXPECT_TRUE(showsIdle(true));
    // The menu tracks in its own run-loop mode: the timers still fire.
    for (const bool idle : {false, true, false}) {
        // Each whole second flips every item between running and idle.
        advance(1.0);
        EXPECT_TRUE(showsIdle(idle));
    }
    advance(0.5);
    ASSERT_TRUE(user().closeMenu());
    EXPECT_TRUE(showsIdle(false));
    advance(0.6);  // the timer armed while open fires once more
    EXPECT_TRUE(showsIdle(true));
    // After that last flip the pictures stay idle, and three more seconds change nothing.
    advance(3.0);
    EXPECT_TRUE(showsIdle(true));
}

TEST_F(IconPicker, TheCustomItemShowsTheUsersPicturesOnlyWhenBothWellsHoldOne) {
    const auto custom = app().status().pAppr_IconStyle->menu()->itemWithTag(kCustomTag);
    const auto before = custom->image();
    const auto idle = square(16, {1, 0, 0, 1});
    app().customImageSheet().inactiveWell->setImage(idle);
    app().status().updateStatusIconPickerOn();
    // With only the idle well filled, the custom item keeps its earlier image.
    EXPECT_EQ(custom->image(), before);

    const auto running = square(16, {0, 1, 0, 1});
    app().customImageSheet().activeWell->setImage(running);
    app().status().updateStatusIconPickerOn();
    // With both wells filled, the picker-on update shows the idle picture and the off update shows
    // the running one, which is a template image.
    EXPECT_EQ(custom->image(), idle);
    app().status().updateStatusIconPickerOff();
    EXPECT_EQ(custom->image(), running);
    EXPECT_TRUE(running->isTemplate());
}

// --- The custom-image sheet -------------------------------------------------------------------

class CustomImages : public AppFixture {
protected:
    // Brings Preferences forward and picks the custom tag; the sheet must be attached before a
    // case goes on.
    void chooseCustomStyle() {
        app().prefs().prefsWindow->makeKeyAndOrderFront();
        ASSERT_TRUE(user().chooseTag(*app().status().pAppr_IconStyle, kCustomTag));
        ASSERT_EQ(app().prefs().prefsWindow->attachedSheet(), app().customImageSheet().sheet);
    }
    platform::ui::StatusBarButton& button() const { return *app().status().statusItem->button(); }
    int64_t selectedTag() const { return app().status().pAppr_IconStyle->selectedItem()->tag(); }
    std::string lastAlertTitle() const {
        const auto alerts = user().alertsShown();
        // Returns an empty string when no alert has been shown.
        return alerts.empty() ? std::string() : alerts.back()->messageText();
    }
};

TEST_F(CustomImages, SaveStoresBothPicturesAsPngAndTheStatusItemShowsThem) {
    chooseCustomStyle();
    // The 32-point squares are stored at full size, while the status button draws its picture 16
    // high.
    ASSERT_TRUE(user().dropImage(*app().customImageSheet().inactiveWell, square(32, {1, 0, 0, 1})));
    ASSERT_TRUE(user().dropImage(*app().customImageSheet().activeWell, square(32, {0, 0, 1, 1})));
    ASSERT_TRUE(user().click(*app().customImageSheet().saveButton));

    EXPECT_EQ(app().prefs().prefsWindow->attachedSheet(), nullptr);
    // A full save shows no alert, closes the sheet and keeps the custom item chosen.
    EXPECT_TRUE(user().alertsShown().empty());
    EXPECT_EQ(selectedTag(), kCustomTag);
    EXPECT_EQ(stored("CustomActiveImage"), pngOf(square(32, {0, 0, 1, 1})));
    EXPECT_EQ(stored("CustomInactiveImage"), pngOf(square(32, {1, 0, 0, 1})));
    ASSERT_TRUE(button().image());
    EXPECT_DOUBLE_EQ(button().image()->size().height, 16.0);
}

TEST_F(CustomImages, SaveWithOneWellEmptyStoresTheOtherWarnsAndTakesTheFirstStyle) {
    // Even with an idle picture stored beforehand, saving with only the running well filled stores
    // null for the idle key, shows the save-error alert and returns to the first style.
    store("CustomInactiveImage", pngOf(square(8, {1, 0, 0, 1})));
    chooseCustomStyle();
    ASSERT_TRUE(user().dropImage(*app().customImageSheet().activeWell, square(32, {0, 0, 1, 1})));
    // The answer is queued before the click because the warning appears during it.
    user().answerNextAlert(AlertAnswer::pressing(0));
    ASSERT_TRUE(user().click(*app().customImageSheet().saveButton));

    EXPECT_EQ(stored("CustomActiveImage"), pngOf(square(32, {0, 0, 1, 1})));
    EXPECT_TRUE(stored("CustomInactiveImage").isNull());
    EXPECT_EQ(lastAlertTitle(), sim().strings->localized("cust_img_save_err_title"));
    EXPECT_EQ(app().status().pAppr_IconStyle->indexOfSelectedItem(), 0);
}

TEST_F(CustomImages, CancelPutsTheStoredPicturesBackOrEmptiesTheWellsAndTakesTheFirstStyle) {
    store("CustomActiveImage", pngOf(square(20, {0, 0, 1, 1})));
    store("CustomInactiveImage", pngOf(square(10, {1, 0, 0, 1})));
    chooseCustomStyle();
    ASSERT_TRUE(user().dropImage(*app().customImageSheet().activeWell, square(40, {0, 1, 0, 1})));
    // Cancel discards the dropped 40-point picture and puts the stored 20- and 10-point pictures
    // back in the wells.
    ASSERT_TRUE(user().click(*app().customImageSheet().cancelButton));
    EXPECT_TRUE(user().alertsShown().empty());
    ASSERT_TRUE(app().customImageSheet().activeWell->image());
    EXPECT_DOUBLE_EQ(app().customImageSheet().activeWell->image()->size().width, 20.0);  // as stored, not scaled
    EXPECT_DOUBLE_EQ(app().customImageSheet().inactiveWell->image()->size().width, 10.0);

    // With both keys removed, cancel empties the wells and warns that the pictures were not found.
    defaults().removeObject("CustomActiveImage");
    defaults().removeObject("CustomInactiveImage");
    chooseCustomStyle();
    user().answerNextAlert(AlertAnswer::pressing(0));
    ASSERT_TRUE(user().click(*app().customImageSheet().cancelButton));
    EXPECT_EQ(app().customImageSheet().activeWell->image(), nullptr);
    EXPECT_EQ(app().customImageSheet().inactiveWell->image(), nullptr);
    EXPECT_EQ(lastAlertTitle(), sim().strings->localized("cust_img_not_found_title"));
    EXPECT_EQ(app().status().pAppr_IconStyle->indexOfSelectedItem(), 0);
}

// --- Stored pictures at launch ---------------------------------------------------------------------

class StoredCustomImages : public AppFixtureBeforeLaunch {
protected:
    // Writes the settings a launch reads, skipping the welcome window, then launches.
    void launchWithCustomStyle(Value active, Value inactive) {
        store("Show Welcome Window", 0);
        store("CustomActiveImage", std::move(active));
        store("CustomInactiveImage", std::move(inactive));
        // The custom item's index: the styles' places, a separator, then the item.
        store("Icon Style", 19);
        launch();
    }
};

TEST_F(StoredCustomImages, AreRestoredAtLaunchAndDrawnAsTheIcon) {
    // A 32-point blue running picture and a 64-point red idle one; the idle well receives the red
    // picture scaled to 16 high.
    launchWithCustomStyle(pngOf(square(32, {0, 0, 1, 1})), pngOf(square(64, {1, 0, 0, 1})));
    ASSERT_EQ(app().status().pAppr_IconStyle->selectedItem()->tag(), kCustomTag);
    ASSERT_TRUE(app().customImageSheet().inactiveWell->image());
    EXPECT_DOUBLE_EQ(app().customImageSheet().inactiveWell->image()->size().height, 16.0);
    const auto& icon = app().status().statusItem->button()->image();
    ASSERT_TRUE(icon);
    // The idle picture, red all over.
    const auto pixels = icon->rasterize(1);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(platform::graphics::colorAt(*pixels, 8, 8), (Color{1, 0, 0, 1}));
}

TEST_F(StoredCustomImages, BadOrOversizedDataFallsBackToTheFirstStyle) {
    const auto good = pngOf(square(16, {0, 0, 1, 1}));
    // Three bad idle values: bytes that do not form a readable picture, a 4097-point square, and a
    // string instead of data.
    std::vector<Value> bad{Value::data({0x89, 'P', 'N', 'G', 1, 2, 3}), pngOf(square(4097, {1, 0, 0, 1})),
                           Value("not data")};
    for (const auto& stored : bad) {
        // Labels each pass with the data's byte count, or 0 for the string.
        SCOPED_TRACE(stored.isData() ? stored.asData()->size() : 0);
        makePlatform();
        // Each pass starts a new launch after makePlatform, with the good running picture and one
        // bad idle value.
        launchWithCustomStyle(good, stored);
        EXPECT_TRUE(logged("Custom status icon image data is missing or corrupted, using default icon"));
        EXPECT_EQ(app().status().pAppr_IconStyle->indexOfSelectedItem(), 0);
        // The fallback also writes 0 back under Icon Style.
        EXPECT_EQ(this->stored("Icon Style"), Value(int64_t{0}));
    }
}

// Whatever the pop-up's first item is, the fallback ends.
TEST_F(StoredCustomImages, TheFallbackEndsEvenWhenTheFirstItemIsTheCustomOne) {
    // Unreadable data for both pictures makes the launch fall back; the custom item is then moved
    // to the top and selected to test a later update.
    launchWithCustomStyle(Value::data({1, 2, 3}), Value::data({1, 2, 3}));
    auto& popUp = *app().status().pAppr_IconStyle;
    const auto custom = popUp.menu()->itemWithTag(kCustomTag);
    popUp.menu()->removeItem(custom.get());
    popUp.menu()->insertItem(custom, 0);
    popUp.selectItemAtIndex(0);
    // Clears the launch's log lines so that only this update's lines are counted.
    sim().log->clear();

    app().status().updateStatusIcon(&app());
    EXPECT_EQ(logCount("Custom status icon image data is missing or corrupted, using default icon"), 1u);
    // The update logs once and uses the first dict row's idle picture rather than the custom item
    // now at position 0.
    EXPECT_EQ(app().status().statusItem->button()->image(), app().status().statusIconsDict.front().inactiveImage);
}

}  // namespace
