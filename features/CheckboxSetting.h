#pragma once

#include "core/SettingDeclaration.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Setting.h"
#include "platform/ui/Button.h"
#include "platform/ui/SettingBinding.h"

namespace platform {
class StringsTable;
}

// A yes/no preference with a checkbox of its own: the box, captioned from the
// strings table by its declaration, shows the setting at once and on every
// change, and a person's choice is stored in the setting. Whoever reacts to
// the preference observes the setting, not the box; the pane that places the
// box gives it its row (layout::checkboxRow, with the declared help topic).
// The box's identifier is the stored key, by which it is found among a pane's
// views whatever its title says at the time.
class CheckboxSetting : public platform::Setting<bool> {
public:
    // With no strings table the caption's key is the box's title.
    CheckboxSetting(platform::UserDefaults& store, const platform::StringsTable* strings,
                    const CheckboxDeclaration& declared);

    const SettingDeclaration& declared() const { return declared_; }
    const platform::Ref<platform::ui::Button>& box() const { return box_; }

private:
    const SettingDeclaration& declared_;
    platform::Ref<platform::ui::Button> box_;
    platform::ui::SettingBinding binding_;
};
