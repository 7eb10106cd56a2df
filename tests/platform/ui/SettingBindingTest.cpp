#include "platform/ui/SettingBinding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Setting.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

class SettingBindingTest : public testing::UiFixture {
protected:
    SettingBindingTest() {
        defaults.registerDefaults({{"Flag", 1}, {"Count", 5}, {"Name", "none"}});
    }
};

TEST_F(SettingBindingTest, ASettingReadsTheStoreAndTellsOnlyRealChanges) {
    Setting<bool> flag(defaults, "Flag");
    Setting<std::int64_t> count(defaults, "Count");
    EXPECT_TRUE(flag.get());
    EXPECT_EQ(count.get(), 5);

    std::vector<std::int64_t> seen;
    count.observe([&](const std::int64_t&, const std::int64_t& now) { seen.push_back(now); });
    defaults.setInteger("Count", 5);  // the default, stored: no change to tell
    defaults.setInteger("Count", 9);  // someone else writes the store
    defaults.setInteger("Other", 3);
    count.reset();                     // back to the registered default
    count.set(7);
    count.set(7);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{9, 5, 7}));

    // Yes/no settings keep the stored form of a checkbox: 0 or 1.
    flag.set(false);
    EXPECT_EQ(defaults.object("Flag"), Value(0));

    // A reload follows the file.
    defaults.synchronize();
    defaults.setInteger("Count", 11);
    defaults.reload();
    EXPECT_EQ(count.get(), 7);
    EXPECT_FALSE(flag.get());
}

TEST_F(SettingBindingTest, AControlShowsItsSettingAndAPersonsChoiceIsStoredBeforeTheActionRuns) {
    Setting<bool> flag(defaults, "Flag");
    Setting<std::int64_t> count(defaults, "Count");
    Setting<std::string> name(defaults, "Name");

    auto box = std::make_shared<Button>();
    box->setButtonType(ButtonType::Switch);
    auto popUp = std::make_shared<PopUpButton>();
    popUp->addItemsWithTitles({"a", "b", "c"});
    for (int64_t i = 0; i < 3; ++i) popUp->itemAtIndex(i)->setTag(i * 5);
    auto field = std::make_shared<TextField>();
    auto slider = std::make_shared<Slider>();
    slider->setMaxValue(100);

    bool storedWhenActed = true;
    box->setAction([&](Object*) { storedWhenActed = defaults.boolForKey("Flag"); });

    {
        SettingBinding byState = bindCheckbox(box, flag);
        SettingBinding byTag = bindSelectedTag(popUp, count);
        SettingBinding byText = bindText(field, name);
        SettingBinding byNumber = bindWholeNumber(slider, count);

        // Shown at once, and nothing written back for showing it.
        EXPECT_EQ(box->state(), ControlState::On);
        EXPECT_EQ(popUp->selectedTag(), 5);
        EXPECT_EQ(field->stringValue(), "none");
        EXPECT_EQ(slider->integerValue(), 5);
        EXPECT_TRUE(defaults.persistentKeys().empty());

        user.click(*box);
        EXPECT_FALSE(flag.get());
        EXPECT_FALSE(storedWhenActed);

        user.chooseTag(*popUp, 10);
        EXPECT_EQ(count.get(), 10);
        EXPECT_EQ(slider->integerValue(), 10);

        user.slide(*slider, 42.7);
        EXPECT_EQ(defaults.integerForKey("Count"), 42);

        user.type(*field, "typed");
        user.endEditing(*field);
        EXPECT_EQ(name.get(), "typed");

        // A change from elsewhere (a script, a reset) shows in the controls.
        flag.reset();
        defaults.setString("Name", "scripted");
        EXPECT_EQ(box->state(), ControlState::On);
        EXPECT_EQ(field->stringValue(), "scripted");

        // Code setting a control is not a person's choice.
        box->setState(ControlState::Off);
        EXPECT_TRUE(flag.get());
    }

    // Bindings gone: neither side follows the other.
    flag.set(false);
    EXPECT_EQ(box->state(), ControlState::Off);
    box->setState(ControlState::On);
    user.click(*box);
    EXPECT_FALSE(flag.get());
}

// The binding holds its control weakly: a control that went first is not kept
// alive by it, and neither a later change of the setting nor the undoing of
// the binding reaches for it (under the sanitizer such a touch fails the run).
TEST_F(SettingBindingTest, AControlThatWentFirstIsLeftAlone) {
    Setting<bool> flag(defaults, "Flag");
    auto box = std::make_shared<Button>();
    const std::weak_ptr<Button> held = box;
    SettingBinding binding = bindCheckbox(box, flag);
    box.reset();
    EXPECT_TRUE(held.expired()) << "the binding keeps the control alive";
    flag.set(true);
    binding.unbind();
}

TEST_F(SettingBindingTest, AStoreThatRefusesSettingsKeepsEveryChoiceOutButTheProgramsOwnRecords) {
    Setting<bool> flag(defaults, "Flag");
    Setting<std::int64_t> count(defaults, "Count");
    auto box = std::make_shared<Button>();
    box->setButtonType(ButtonType::Switch);
    auto slider = std::make_shared<Slider>();
    slider->setMaxValue(100);
    SettingBinding byState = bindCheckbox(box, flag);
    SettingBinding byNumber = bindWholeNumber(slider, count);

    defaults.refuseSettings();
    user.click(*box);
    user.slide(*slider, 42);
    flag.set(false);
    count.reset();
    EXPECT_TRUE(defaults.persistentKeys().empty());
    EXPECT_TRUE(flag.get());
    EXPECT_EQ(count.get(), 5);

    // Written past the settings, a record still reaches the store, and the
    // settings follow it.
    defaults.setInteger("Count", 9);
    EXPECT_EQ(count.get(), 9);
    EXPECT_EQ(slider->integerValue(), 9);
}

}  // namespace
}  // namespace platform::ui
