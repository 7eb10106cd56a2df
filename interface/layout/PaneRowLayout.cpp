// The rows the features declare for their panes, placed like every other
// row: the caption before the controls it names, the help topic's "?" at the
// row's right edge, a dependent row pushed in under its subject.

#include <memory>
#include <utility>

#include "interface/layout/InterfaceLayout.h"
#include "platform/ui/Button.h"

namespace ui = platform::ui;

namespace layout {

Box paneRow(Context& context, const PaneRow& declared) {
    Box row = Box::row();
    if (!declared.caption.empty()) {
        auto label = caption(context, declared.caption);
        if (!declared.controls.empty() && declared.controls.front().view) {
            declared.controls.front().view->accessibilityLabel = captionName(label->stringValue());
        }
        row.add(label);
    }
    for (const PaneRow::Control& control : declared.controls) {
        if (control.widest.empty()) {
            row.add(control.view, control.width);
        } else {
            row.addFitting(control.view, control.widest);
        }
    }
    if (declared.boxNamesAmount && declared.controls.size() == 2) {
        const auto box = std::dynamic_pointer_cast<ui::Button>(declared.controls[0].view);
        const auto& amount = declared.controls[1].view;
        if (box && amount) {
            amount->accessibilityLabel = box->title();
        }
    }
    if (declared.group) {
        row.group(declared.group);
    }
    if (declared.helpTopic != SettingDeclaration::kNoHelpTopic) {
        row = withHelp(context, std::move(row), declared.helpTopic);
    }
    return declared.indented ? Box::row().gap(kPaneIndent).add(std::move(row)) : row;
}

void addPaneRows(Context& context, Box& column, const PaneRows& rows) {
    for (const PaneRow& row : rows) {
        if (row.startsSection) {
            column.gap(kPaneSectionGap);
        }
        column.add(paneRow(context, row));
    }
}

}  // namespace layout
