/*
 * Factory and copy helpers for PaneRow. Checkbox rows take the box and help topic from the
 * setting's declaration. apart and pushedIn return changed copies and leave the original
 * untouched, so calls chain.
 */
#include "features/PaneRow.h"

#include <utility>

#include "features/CheckboxSetting.h"

PaneRow PaneRow::checkbox(const CheckboxSetting& setting) {
    return {.controls = {{.view = setting.box()}}, .helpTopic = setting.declared().helpTopic};
}

PaneRow PaneRow::checkboxWithAmount(const CheckboxSetting& setting, platform::Ref<platform::ui::View> amount) {
    PaneRow row = checkbox(setting);
    // The amount control is appended after the box, so it sits to the box's right.
    row.controls.push_back({.view = std::move(amount)});
    row.boxNamesAmount = true;
    return row;
}

PaneRow PaneRow::apart() const {
    PaneRow row = *this;
    row.startsSection = true;
    return row;
}

PaneRow PaneRow::pushedIn() const {
    PaneRow row = *this;
    row.indented = true;
    return row;
}
