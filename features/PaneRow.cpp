#include "features/PaneRow.h"

#include "features/CheckboxSetting.h"

PaneRow PaneRow::checkbox(const CheckboxSetting& setting) {
    return {.controls = {{.view = setting.box()}}, .helpTopic = setting.declared().helpTopic};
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
