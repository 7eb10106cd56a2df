/*
 * Keeps the table's columns and routes rows and selection either to the bound content or to the
 * table's own row count and selection. A user's click goes through selectRowIndexes and then sends
 * an action. Cell text, images and tick state are read from the content. Check box edits work only
 * when the content is an ArrayController of Value whose rows are dictionaries.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <memory>

#include "platform/ui/ArrayController.h"

namespace platform::ui {

// A null column is ignored and announces nothing.
void TableView::addTableColumn(Ref<TableColumn> column) {
    if (column) {
        columns_.push_back(std::move(column));
        announceChange();
    }
}

// Identifiers are not checked for duplicates, and a single change is announced after all are
// added, even for an empty list.
void TableView::addColumnsWithIdentifiers(std::initializer_list<std::string_view> identifiers) {
    for (const auto identifier : identifiers) {
        columns_.push_back(std::make_shared<TableColumn>(std::string(identifier)));
    }
    announceChange();
}

void TableView::removeTableColumn(const TableColumn* column) {
    // Columns are matched by pointer, and a change is announced only when one was actually
    // removed.
    if (std::erase_if(columns_, [column](const Ref<TableColumn>& c) { return c.get() == column; }) > 0) {
        announceChange();
    }
}

// A linear scan where the first match wins, so with duplicate identifiers the later columns are
// never found by identifier.
int64_t TableView::columnWithIdentifier(std::string_view identifier) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i]->identifier() == identifier) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

Ref<TableColumn> TableView::tableColumnWithIdentifier(std::string_view identifier) const {
    const int64_t index = columnWithIdentifier(identifier);
    return index < 0 ? nullptr : columns_[static_cast<size_t>(index)];
}

// While content is bound, its arranged count wins and ownRows_ is ignored.
size_t TableView::numberOfRows() const { return content_ != nullptr ? content_->arrangedCount() : ownRows_; }

void TableView::setNumberOfRows(size_t rows) {
    if (rows == ownRows_) return;
    ownRows_ = rows;
    // Shrinking drops selected rows that no longer exist: a selection of {1, 4} with a new count
    // of 3 becomes {1}.
    std::erase_if(ownSelection_, [rows](size_t row) { return row >= rows; });
    announceChange();
}

std::vector<size_t> TableView::selectedRowIndexes() const {
    return content_ != nullptr ? content_->selectionIndexes() : ownSelection_;
}

int64_t TableView::selectedRow() const {
    const auto rows = selectedRowIndexes();
    // This is the last index in the list; for the table's own selection that is the highest one,
    // because selectRowIndexes keeps it sorted.
    return rows.empty() ? -1 : static_cast<int64_t>(rows.back());
}

bool TableView::isRowSelected(size_t row) const {
    // Each call fetches a fresh copy of the selection and scans it.
    const auto rows = selectedRowIndexes();
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// Example with 5 rows and single selection: {7, 2, 3} loses 7 (so the call returns false), keeps
// only 3, and the selection becomes {3}. With multiple selection, extending {1, 3} by {2, 3} gives
// {1, 2, 3}.
bool TableView::selectRowIndexes(std::vector<size_t> rows, bool byExtendingSelection) {
    const size_t count = numberOfRows();
    const size_t before = rows.size();
    std::erase_if(rows, [count](size_t row) { return row >= count; });
    const bool allValid = rows.size() == before;
    // An extension keeps the current selection only when multiple selection is allowed; otherwise
    // the new rows replace it.
    std::vector<size_t> selection =
        byExtendingSelection && allowsMultiple_ ? selectedRowIndexes() : std::vector<size_t>{};
    if (!allowsMultiple_ && !rows.empty()) {
        rows = {rows.back()};
    }
    selection.insert(selection.end(), rows.begin(), rows.end());
    // Sorting and then removing adjacent duplicates leaves each row once, in ascending order.
    std::sort(selection.begin(), selection.end());
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    if (content_ != nullptr) {
        content_->setSelectionIndexes(selection);
    } else {
        assignAndAnnounce(ownSelection_, std::move(selection));
    }
    // The result only tells whether a row was dropped. An empty list returns true and, when not
    // extending, clears the selection.
    return allValid;
}

void TableView::deselectAll() {
    // Bound content is always told to clear, while the table's own selection announces only if it
    // held rows.
    if (content_ != nullptr) {
        content_->setSelectionIndexes({});
    } else if (!ownSelection_.empty()) {
        ownSelection_.clear();
        announceChange();
    }
}

bool TableView::clickRow(int64_t row) {
    if (!isEnabled()) {
        return false;
    }
    // A negative row or a row past the end records -1 and clears the selection; with 3 rows,
    // clickRow(5) does this. The action is sent in both cases.
    if (row >= 0 && static_cast<size_t>(row) < numberOfRows()) {
        clickedRow_ = row;
        selectRowIndexes({static_cast<size_t>(row)}, false);
    } else {
        clickedRow_ = -1;
        deselectAll();
    }
    sendAction();
    return true;
}

bool TableView::doubleClickRow(int64_t row) {
    // A disabled table sends neither the action nor the double action.
    if (!clickRow(row)) {
        return false;
    }
    doubleAction_.send(this);
    return true;
}

namespace {

const Value* recordAt(const ArrangedContent* content, size_t row) {
    // Only an ArrayController of Value yields records; any other content gives nullptr here, so
    // the cell readers fall back or report unticked.
    const auto* records = dynamic_cast<const ArrayController<Value>*>(content);
    return records != nullptr ? records->arrangedObjectAt(row) : nullptr;
}

}  // namespace

bool TableView::clickCheckBox(int64_t row, std::string_view columnIdentifier) {
    const Ref<TableColumn> column = tableColumnWithIdentifier(columnIdentifier);
    auto* records = dynamic_cast<ArrayController<Value>*>(content_);
    // Every precondition is checked before anything changes, so a refused click leaves the record,
    // clickedRow and actions untouched.
    if (!isEnabled() || !column || column->cellKind() != TableCellKind::CheckBox || records == nullptr || row < 0) {
        return false;
    }
    const Value* record = records->arrangedObjectAt(static_cast<size_t>(row));
    if (record == nullptr || !record->isDictionary()) {
        return false;
    }
    // The record is copied, edited and handed back through replaceObjectAtArrangedIndex, so the
    // controller sees a replacement rather than an edit in place.
    Value switched = *record;
    // A record that keeps the state as a number 0 or 1 keeps it so.
    const bool ticked = !isCellTicked(static_cast<size_t>(row), *column);
    Value& state = (*switched.asDictionary())[column->identifier()];
    // An integer state is written back as 1 or 0; any other state becomes a bool.
    state = state.isInteger() ? Value(int64_t{ticked ? 1 : 0}) : Value(ticked);
    // clickedRow is set before the replacement and the action, so both see the clicked row.
    clickedRow_ = row;
    records->replaceObjectAtArrangedIndex(static_cast<size_t>(row), std::move(switched));
    column->action().send(this);
    return true;
}

std::optional<std::string> TableView::cellText(size_t row, const TableColumn& column) const {
    const Value* record = recordAt(content_, row);
    if (record != nullptr && column.cellText()) {
        // The column's cellText closure is used only for Value records; other content always goes
        // through arrangedKeyText.
        return column.cellText()(*record);
    }
    // Without bound content there is no text.
    return content_ != nullptr ? content_->arrangedKeyText(row, column.identifier()) : std::nullopt;
}

Ref<graphics::Image> TableView::cellImage(size_t row, const TableColumn& column) const {
    // Non-image columns and unbound tables have no picture.
    if (content_ == nullptr || column.cellKind() != TableCellKind::ImageAndText) {
        return nullptr;
    }
    return content_->arrangedKeyImage(row, column.identifier());
}

bool TableView::isCellTicked(size_t row, const TableColumn& column) const {
    const Value* record = recordAt(content_, row);
    if (record == nullptr) {
        return false;
    }
    // A missing record counts as unticked, and a stored value is read with boolOr, defaulting to
    // false.
    return (*record)[column.identifier()].boolOr(false);
}

}  // namespace platform::ui
