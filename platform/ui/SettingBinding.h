#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/Object.h"
#include "platform/foundation/Setting.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/PopUpButton.h"

namespace platform::ui {

// A control and a setting showing one value: the control shows the setting's
// value at once and whenever it changes, and a value chosen in the control
// (each time it sends its action) is stored in the setting before the action
// runs. Undone when the binding goes, which must be before the setting goes;
// a control that went first is left alone.
class SettingBinding {
public:
    SettingBinding() = default;

    template <class T, class C>
    SettingBinding(const Ref<C>& control, Setting<T>& setting, std::function<T(const C&)> read,
                   std::function<void(C&, const T&)> show) {
        if (!control) {
            return;
        }
        show(*control, setting.get());
        std::weak_ptr<C> weak = control;
        const uint64_t fromSetting = setting.observe([weak, show](const T&, const T& now) {
            if (const auto shown = weak.lock()) {
                show(*shown, now);
            }
        });
        const uint64_t fromControl = control->addValueObserver([&setting, read](Control& sender) {
            setting.set(read(static_cast<const C&>(sender)));
        });
        undo_ = [weak, &setting, fromSetting, fromControl] {
            setting.unobserve(fromSetting);
            if (const auto shown = weak.lock()) {
                shown->removeValueObserver(fromControl);
            }
        };
    }

    SettingBinding(SettingBinding&& other) noexcept : undo_(std::exchange(other.undo_, {})) {}
    SettingBinding& operator=(SettingBinding&& other) noexcept {
        if (this != &other) {
            unbind();
            undo_ = std::exchange(other.undo_, {});
        }
        return *this;
    }
    SettingBinding(const SettingBinding&) = delete;
    SettingBinding& operator=(const SettingBinding&) = delete;
    ~SettingBinding() { unbind(); }

    void unbind() {
        if (undo_) {
            std::exchange(undo_, {})();
        }
    }

private:
    std::function<void()> undo_;
};

// A checkbox ticked while the setting is true.
SettingBinding bindCheckbox(const Ref<Button>& box, Setting<bool>& setting);
// A pop-up showing the item whose tag is the setting's value.
SettingBinding bindSelectedTag(const Ref<PopUpButton>& popUp, Setting<std::int64_t>& setting);
// A pop-up showing the item at the setting's position.
SettingBinding bindSelectedIndex(const Ref<PopUpButton>& popUp, Setting<std::int64_t>& setting);
// A slider or number field: the value as a whole number, truncated toward zero.
SettingBinding bindWholeNumber(const Ref<Control>& control, Setting<std::int64_t>& setting);
// A field showing the setting's text.
SettingBinding bindText(const Ref<Control>& control, Setting<std::string>& setting);

}  // namespace platform::ui
