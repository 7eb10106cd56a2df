/*
 * Builds the checkbox for a declared yes/no setting: it captions the box, binds it to this setting
 * and sets its identifier to the stored key.
 */
#include "features/CheckboxSetting.h"

#include <string>

#include "platform/foundation/Strings.h"

// binding_ is declared after box_, so the box already exists when the binding is made from it.
CheckboxSetting::CheckboxSetting(platform::UserDefaults& store, const platform::StringsTable* strings,
                                 const CheckboxDeclaration& declared)
    : Setting<bool>(store, declared.key),
      declared_(declared),
      box_(platform::ui::Button::checkbox(strings != nullptr ? strings->localized(declared.caption)
                                                             : std::string(declared.caption))),
      binding_(platform::ui::bindCheckbox(box_, *this)) {
    box_->identifier = std::string(declared.key);
}
