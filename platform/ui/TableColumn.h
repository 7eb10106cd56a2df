#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Action.h"

namespace platform::ui {

// How a column shows its rows: as text, as a check box a person ticks, or as
// text after a picture (the row's image under the identifier, drawn at the
// row's height; a row without one shows its text alone).
enum class TableCellKind { Text, CheckBox, ImageAndText };

// A column of a table: an identifier (the key of the rows it shows), the
// header's text, a width, and how its cells show.
class TableColumn : public Object {
public:
    // The text a cell shows for its row; nullopt shows nothing.
    using CellText = std::function<std::optional<std::string>(const Value& row)>;

    explicit TableColumn(std::string identifier, std::string headerTitle = {})
        : identifier_(std::move(identifier)), header_(std::move(headerTitle)) {}

    const std::string& identifier() const { return identifier_; }
    const std::string& headerTitle() const { return header_; }
    void setHeaderTitle(std::string title) { header_ = std::move(title); }
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }

    TableCellKind cellKind() const { return kind_; }
    void setCellKind(TableCellKind kind) { kind_ = kind; }
    // Without one, a cell shows its row's value under the identifier.
    const CellText& cellText() const { return cellText_; }
    void setCellText(CellText text) { cellText_ = std::move(text); }
    // A check box column sends it, with the table as sender, after a
    // person's click has switched the row's value.
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }

private:
    std::string identifier_;
    std::string header_;
    double width_ = 100.0;
    bool editable_ = true;
    bool hidden_ = false;
    TableCellKind kind_ = TableCellKind::Text;
    CellText cellText_;
    Action action_;
};

}  // namespace platform::ui
