#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SettingDeclaration.h"
#include "platform/foundation/Object.h"
#include "platform/ui/View.h"

class CheckboxSetting;

// One row of a preferences pane as the feature it shows declares it: what the
// row holds, left to right, for the interface to place from the controls'
// natural sizes. A feature lists its rows top to bottom; the pane that shows
// them decides where the list goes among the pane's other rows.
struct PaneRow {
    // A control of the row, at its natural size unless the row says otherwise.
    struct Control {
        platform::Ref<platform::ui::View> view = {};
        double width = 0.0;               // a fixed width, where above zero
        std::vector<std::string> widest = {};  // the texts it may come to show: as wide as the widest of them
    };

    // The strings table's key of the caption leading the row; the caption
    // names the first control for assistive technology. A row of a caption
    // alone heads the rows below it.
    std::string_view caption = {};
    std::vector<Control> controls = {};
    std::int64_t helpTopic = SettingDeclaration::kNoHelpTopic;  // its "?" at the row's right edge
    bool indented = false;        // pushed in under the row whose choice it depends on
    bool startsSection = false;   // set apart from the rows above
    bool boxNamesAmount = false;  // a checkbox and the pop-up that sets its amount: the box names the pop-up
    platform::Ref<platform::ui::View> group = {};  // the view that holds the row's controls, where one does

    // A declared checkbox's row: its box, with its declared help topic.
    static PaneRow checkbox(const CheckboxSetting& setting);
    // A declared checkbox and the control that sets its amount, which the box names.
    static PaneRow checkboxWithAmount(const CheckboxSetting& setting, platform::Ref<platform::ui::View> amount);
    // The same row set apart from the rows above, or pushed in.
    PaneRow apart() const;
    PaneRow pushedIn() const;
};

using PaneRows = std::vector<PaneRow>;
