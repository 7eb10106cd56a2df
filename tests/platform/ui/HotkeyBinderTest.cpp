// What the hotkey binder tells the desktop's source of global shortcuts.

#include "platform/ui/HotkeyBinder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sim/SimDesktopKeptShortcuts.h"
#include "platform/sim/SimShortcutSource.h"
#include "platform/ui/Event.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

namespace ui = platform::ui;

struct RecordingSource : ui::GlobalShortcutSource {
    explicit RecordingSource(std::vector<std::vector<ui::Shortcut>>& told) : told(told) {}
    void listen(const std::vector<ui::Shortcut>& shortcuts) override { told.push_back(shortcuts); }
    std::vector<std::vector<ui::Shortcut>>& told;
};

using HotkeyBinderTest = platform::ui::testing::UiFixture;

TEST_F(HotkeyBinderTest, TheSourceHearsTheBoundStoredShortcutsWheneverTheyChange) {
    const auto k = ui::Shortcut::forKey("k", ui::ModifierFlag::Control);
    const auto j = ui::Shortcut::forKey("j", ui::ModifierFlag::Control);
    defaults.setObject("A", k.toValue());
    defaults.setObject("B", k.toValue());
    std::vector<std::vector<ui::Shortcut>> told;
    {
        ui::HotkeyBinder binder(defaults);
        binder.bind("A", [] {});
        binder.setSource(std::make_unique<RecordingSource>(told));
        binder.bind("B", [] {});                    // the same shortcut twice is caught once
        defaults.setObject("Other", j.toValue());  // not a bound key
        defaults.setObject("B", j.toValue());
        binder.unbind("A");
        defaults.removeObject("B");
    }
    defaults.setObject("B", k.toValue());  // the binder is gone: nobody is told
    EXPECT_EQ(told, (std::vector<std::vector<ui::Shortcut>>{{k}, {k, j}, {j}, {}}));
}

// What the desktop refuses is the state of each key whose stored shortcut it
// is, and follows the keys: a key given a refused shortcut is refused, one
// given keys the desktop delivers is not, and an answer about shortcuts no
// longer asked for counts for nothing.
TEST_F(HotkeyBinderTest, ARefusalIsTheStateOfTheKeysWhoseShortcutItIsAndFollowsTheirKeys) {
    using ui::ShortcutRefusal;
    const auto k = ui::Shortcut::forKey("k", ui::ModifierFlag::Control);
    const auto j = ui::Shortcut::forKey("j", ui::ModifierFlag::Control);
    const auto m = ui::Shortcut::forKey("m", ui::ModifierFlag::Control);
    defaults.setObject("A", k.toValue());
    defaults.setObject("B", j.toValue());
    defaults.setObject("C", j.toValue());
    ui::HotkeyBinder binder(defaults);
    for (const char* key : {"A", "B", "C"}) binder.bind(key, [] {});
    auto owned = std::make_unique<platform::sim::SimShortcutSource>(binder);
    auto& desktop = *owned;
    desktop.refuse(k, ShortcutRefusal::HeldElsewhere);
    desktop.refuse(m, ShortcutRefusal::NoKey);
    int looks = 0;
    binder.refusedByDesktop().observe([&looks](const auto&, const auto&) { ++looks; });
    const auto states = [&] {
        return std::vector<std::optional<ShortcutRefusal>>{binder.refusal("A"), binder.refusal("B"),
                                                           binder.refusal("C")};
    };
    using States = std::vector<std::optional<ShortcutRefusal>>;
    EXPECT_EQ(states(), (States{std::nullopt, std::nullopt, std::nullopt})) << "no source: nothing is refused";

    binder.setSource(std::move(owned));
    EXPECT_EQ(states(), (States{ShortcutRefusal::HeldElsewhere, std::nullopt, std::nullopt}));

    // The set of shortcuts asked for stays {k, j}: nothing new is asked, the
    // key takes k's state all the same, and whoever shows it looks again.
    const int before = looks;
    defaults.setObject("C", k.toValue());
    EXPECT_EQ(states(), (States{ShortcutRefusal::HeldElsewhere, std::nullopt, ShortcutRefusal::HeldElsewhere}));
    EXPECT_GT(looks, before);

    defaults.setObject("A", m.toValue());
    EXPECT_EQ(states(), (States{ShortcutRefusal::NoKey, std::nullopt, ShortcutRefusal::HeldElsewhere}));

    // The other program lets k go; a change of the keyboard catches it again.
    desktop.release(k);
    desktop.catchAgain();
    EXPECT_EQ(states(), (States{ShortcutRefusal::NoKey, std::nullopt, std::nullopt}));

    // A late answer about a shortcut nobody asks for any more is dropped.
    defaults.setObject("A", j.toValue());
    binder.refuse({{m, ShortcutRefusal::NoKey}, {j, ShortcutRefusal::NotAccepted}});
    EXPECT_EQ(binder.refusedByDesktop().get(), (std::vector<ui::RefusedShortcut>{{j, ShortcutRefusal::NotAccepted}}));
    EXPECT_EQ(states(), (States{ShortcutRefusal::NotAccepted, ShortcutRefusal::NotAccepted, std::nullopt}));
    EXPECT_EQ(binder.refusal("Unbound"), std::nullopt);

    // Another source: what the old one refused is forgotten.
    binder.setSource(std::make_unique<platform::sim::SimShortcutSource>(binder));
    EXPECT_EQ(states(), (States{std::nullopt, std::nullopt, std::nullopt}));
}

// What the desktop keeps for itself is the state of the keys whose shortcut
// it keeps, ahead of what the source answered (the X server grants a grab the
// desktop never lets through), follows its settings, and is announced.
TEST_F(HotkeyBinderTest, ShortcutsTheDesktopKeepsAreRefusedAheadOfTheSourcesAnswer) {
    using ui::ShortcutRefusal;
    const auto superK = ui::Shortcut::forKey("k", ui::ModifierFlag::Command);
    const auto superA = ui::Shortcut::forKey("a", ui::ModifierFlag::Command);
    const auto controlJ = ui::Shortcut::forKey("j", ui::ModifierFlag::Control);
    defaults.setObject("A", superK.toValue());
    defaults.setObject("B", superA.toValue());
    defaults.setObject("C", controlJ.toValue());
    ui::HotkeyBinder binder(defaults);
    for (const char* key : {"A", "B", "C"}) binder.bind(key, [] {});
    auto owned = std::make_unique<platform::sim::SimShortcutSource>(binder);
    owned->refuse(superA, ShortcutRefusal::HeldElsewhere);
    binder.setSource(std::move(owned));
    platform::sim::SimDesktopKeptShortcuts desktop(binder);
    int looks = 0;
    binder.refusedByDesktop().observe([&looks](const auto&, const auto&) { ++looks; });
    using States = std::vector<std::optional<ShortcutRefusal>>;
    const auto states = [&] { return States{binder.refusal("A"), binder.refusal("B"), binder.refusal("C")}; };
    const struct {
        const char* change;
        std::function<void()> make;
        States expected;
    } steps[] = {
        {"nothing kept", [] {}, {std::nullopt, ShortcutRefusal::HeldElsewhere, std::nullopt}},
        {"its own binding", [&] { desktop.bind(superA); },
         {std::nullopt, ShortcutRefusal::KeptByGnome, std::nullopt}},
        {"Super alone is its key", [&] { desktop.takeModifier(ui::ModifierFlag::Command); },
         {ShortcutRefusal::KeptByGnome, ShortcutRefusal::KeptByGnome, std::nullopt}},
        {"its binding of Control+J", [&] { desktop.bind(controlJ); },
         {ShortcutRefusal::KeptByGnome, ShortcutRefusal::KeptByGnome, ShortcutRefusal::KeptByGnome}},
        {"Super given back, bindings kept", [&] { desktop.takeModifier(0); },
         {std::nullopt, ShortcutRefusal::KeptByGnome, ShortcutRefusal::KeptByGnome}},
        {"its bindings let go", [&] { desktop.unbind(superA); desktop.unbind(controlJ); },
         {std::nullopt, ShortcutRefusal::HeldElsewhere, std::nullopt}},
    };
    for (const auto& step : steps) {
        const int before = looks;
        step.make();
        EXPECT_EQ(states(), step.expected) << step.change;
        if (step.change != steps[0].change) {
            EXPECT_GT(looks, before) << step.change << ": nobody looks again";
        }
    }
}

}  // namespace
