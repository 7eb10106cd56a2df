#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Action.h"
#include "platform/ui/ArrangedContent.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableColumn.h"

namespace platform::ui {

// A table of rows and columns. Its rows and selection come from the content
// it is bound to (an array controller); a table without content has a row
// count of its own and keeps its own selection.
class TableView : public Control {
public:
    using Control::Control;

    // --- Columns -----------------------------------------------------------------
    const std::vector<Ref<TableColumn>>& tableColumns() const { return columns_; }
    void addTableColumn(Ref<TableColumn> column);
    // New columns, in order, with empty headers.
    void addColumnsWithIdentifiers(std::initializer_list<std::string_view> identifiers);
    void removeTableColumn(const TableColumn* column);
    // -1 when absent.
    int64_t columnWithIdentifier(std::string_view identifier) const;
    Ref<TableColumn> tableColumnWithIdentifier(std::string_view identifier) const;

    // --- Rows ------------------------------------------------------------------------
    // The content must outlive the binding (unbind with nullptr).
    void bind(ArrangedContent* content) { assignAndAnnounce(content_, content); }
    ArrangedContent* content() const { return content_; }
    size_t numberOfRows() const;
    // Used while no content is bound.
    void setNumberOfRows(size_t rows);
    void reloadData() {
        ++reloads_;
        announceChange();
    }
    size_t reloadCount() const { return reloads_; }

    // --- Selection -------------------------------------------------------------------
    bool allowsMultipleSelection() const { return allowsMultiple_; }
    void setAllowsMultipleSelection(bool allows) { assignAndAnnounce(allowsMultiple_, allows); }
    // The last selected row, -1 when none.
    int64_t selectedRow() const;
    std::vector<size_t> selectedRowIndexes() const;
    // Rows out of range are left out (false); without multiple selection only
    // the last row counts.
    bool selectRowIndexes(std::vector<size_t> rows, bool byExtendingSelection);
    void deselectAll();
    bool isRowSelected(size_t row) const;

    void scrollRowToVisible(int64_t row) { lastScrolledRow_ = row; }
    std::optional<int64_t> lastScrolledRow() const { return lastScrolledRow_; }

    // --- The user's clicks --------------------------------------------------------------
    const Action& doubleAction() const { return doubleAction_; }
    void setDoubleAction(Action action) { doubleAction_ = std::move(action); }
    // The row the user clicked last, -1 for a click below the rows.
    int64_t clickedRow() const { return clickedRow_; }
    // A click on a row selects it and sends the action; a row past the end
    // clears the selection. False while disabled.
    bool clickRow(int64_t row);
    // The same, then the double action.
    bool doubleClickRow(int64_t row);
    // A click on the check box of a row in a check box column: the row's
    // value under the column's identifier is switched, then the column's
    // action is sent. False while disabled, or for a row, column or content
    // that holds no such box.
    bool clickCheckBox(int64_t row, std::string_view columnIdentifier);

    // --- What a cell shows ---------------------------------------------------------------
    // The text of a row's cell (the column's cell text, else the row's value
    // under the identifier); nullopt outside the rows or without a record.
    std::optional<std::string> cellText(size_t row, const TableColumn& column) const;
    // The picture of a row's cell in an image-and-text column (the row's
    // image under the identifier); nullptr when it has none.
    Ref<graphics::Image> cellImage(size_t row, const TableColumn& column) const;
    // Whether a row's check box is ticked.
    bool isCellTicked(size_t row, const TableColumn& column) const;

private:
    std::vector<Ref<TableColumn>> columns_;
    ArrangedContent* content_ = nullptr;
    size_t ownRows_ = 0;
    std::vector<size_t> ownSelection_;
    bool allowsMultiple_ = false;
    size_t reloads_ = 0;
    std::optional<int64_t> lastScrolledRow_;
    int64_t clickedRow_ = -1;
    Action doubleAction_;
};

}  // namespace platform::ui
