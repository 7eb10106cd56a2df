// What the hotkey binder tells the desktop's source of global shortcuts.

#include "platform/ui/HotkeyBinder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

}  // namespace
