#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/ObservableList.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ArrangedContent.h"
#include "platform/ui/Changes.h"
#include "platform/ui/Predicate.h"
#include "platform/ui/SortDescriptor.h"
#include "platform/ui/TextFolding.h"

namespace platform::ui {

// The text of a key of a property-list row: a string as it is, an integer in
// decimal; nullopt for anything else or a missing key.
std::optional<std::string> valueKeyText(const Value& row, std::string_view key);

// Holds a list of rows (its content) and arranges them for a table: the rows
// that pass the filter predicate, in the order of the sort descriptors. The
// selection is kept by row, so it follows a row when the arrangement changes
// and is dropped for rows that are filtered out or removed.
//
// The content is an ObservableList: it may be shared with other holders, and
// every change the controller makes goes through the list, so the list's tasks
// run. Changes made to a shared list elsewhere rearrange the controller too.
// The controller's own task rearranges it; a task registered on the list
// before the list became the content runs first and may see the previous
// arrangement (never a row out of range).
template <class Row>
class ArrayController : public Object, public ArrangedContent {
public:
    using KeyReader = std::function<std::optional<std::string>(const Row&, std::string_view key)>;
    using ImageReader = std::function<Ref<graphics::Image>(const Row&, std::string_view key)>;
    using List = ObservableList<Row>;

    ArrayController() requires std::same_as<Row, Value> : ArrayController(KeyReader(&valueKeyText)) {}
    explicit ArrayController(KeyReader reader) : reader_(std::move(reader)) { setContent({}); }
    ~ArrayController() override { unhook(); }

    // --- Content --------------------------------------------------------------
    // A new list of its own holding the rows; the selection is cleared.
    void setContent(std::vector<Row> rows) { setContentList(std::make_shared<List>(std::move(rows))); }
    // Shares the list; the selection is cleared.
    void setContentList(Ref<List> list) {
        unhook();
        list_ = list ? std::move(list) : std::make_shared<List>();
        taskId_ = list_->addTask([this](const List&) {
            if (!editing_) {
                // Which rows moved is unknown: keep the selected indexes still in range.
                std::erase_if(selection_, [this](size_t index) { return index >= list_->size(); });
            }
            rearrangeObjects();
            return true;
        });
        selection_.clear();
        rearrangeObjects();
    }
    const Ref<List>& contentList() const { return list_; }
    const std::vector<Row>& content() const { return list_->items(); }

    // --- Arrangement -----------------------------------------------------------
    void setFilterPredicate(std::optional<Predicate> predicate) {
        filter_ = std::move(predicate);
        rearrangeObjects();
    }
    const std::optional<Predicate>& filterPredicate() const { return filter_; }
    void setSortDescriptors(std::vector<SortDescriptor> descriptors) {
        sort_ = std::move(descriptors);
        rearrangeObjects();
    }
    const std::vector<SortDescriptor>& sortDescriptors() const { return sort_; }

    std::vector<Row> arrangedObjects() const {
        std::vector<Row> rows;
        rows.reserve(arrangement_.size());
        for (size_t index : arrangement_) {
            if (const Row* row = list_->at(index)) {
                rows.push_back(*row);
            }
        }
        return rows;
    }
    size_t arrangedCount() const override { return arrangement_.size(); }
    // nullptr outside the arranged rows.
    const Row* arrangedObjectAt(size_t position) const {
        return position < arrangement_.size() ? list_->at(arrangement_[position]) : nullptr;
    }
    std::optional<std::string> arrangedKeyText(size_t position, std::string_view key) const override {
        const Row* row = arrangedObjectAt(position);
        return row != nullptr ? reader_(*row, key) : std::nullopt;
    }
    // Without a reader of the rows' pictures, no row has one.
    void setImageReader(ImageReader reader) { imageReader_ = std::move(reader); }
    Ref<graphics::Image> arrangedKeyImage(size_t position, std::string_view key) const override {
        const Row* row = arrangedObjectAt(position);
        return row != nullptr && imageReader_ ? imageReader_(*row, key) : nullptr;
    }
    std::optional<size_t> contentIndexOfArranged(size_t position) const {
        if (position >= arrangement_.size()) {
            return std::nullopt;
        }
        return arrangement_[position];
    }

    // Filters and sorts the content again (after rows were edited in place).
    void rearrangeObjects() {
        arrangement_.clear();
        const auto& rows = list_->items();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!filter_ || filter_->evaluate(reader_(rows[i], filter_->key()))) {
                arrangement_.push_back(i);
            }
        }
        if (!sort_.empty()) {
            std::stable_sort(arrangement_.begin(), arrangement_.end(),
                             [this, &rows](size_t a, size_t b) { return before(rows[a], rows[b]); });
        }
        std::erase_if(selection_, [this](size_t index) {
            return std::find(arrangement_.begin(), arrangement_.end(), index) == arrangement_.end();
        });
        if (avoidsEmptySelection_ && selection_.empty() && !arrangement_.empty()) {
            selection_.push_back(arrangement_.front());
        }
        announceInterfaceChange();
    }

    // --- Selection ---------------------------------------------------------------
    std::vector<size_t> selectionIndexes() const override {
        std::vector<size_t> positions;
        for (size_t i = 0; i < arrangement_.size(); ++i) {
            if (std::find(selection_.begin(), selection_.end(), arrangement_[i]) != selection_.end()) {
                positions.push_back(i);
            }
        }
        return positions;
    }
    bool setSelectionIndexes(std::vector<size_t> positions) override {
        bool allValid = true;
        selection_.clear();
        for (size_t position : positions) {
            if (position < arrangement_.size()) {
                selection_.push_back(arrangement_[position]);
            } else {
                allValid = false;
            }
        }
        announceInterfaceChange();
        return allValid;
    }
    // The first selected position, -1 when none.
    int64_t selectionIndex() const {
        const auto positions = selectionIndexes();
        return positions.empty() ? -1 : static_cast<int64_t>(positions.front());
    }
    // -1 clears the selection; false (selection unchanged) out of range.
    bool setSelectionIndex(int64_t position) {
        if (position < 0) {
            selection_.clear();
            announceInterfaceChange();
            return true;
        }
        if (static_cast<size_t>(position) >= arrangement_.size()) {
            return false;
        }
        selection_ = {arrangement_[static_cast<size_t>(position)]};
        announceInterfaceChange();
        return true;
    }
    std::vector<Row> selectedObjects() const {
        std::vector<Row> rows;
        for (size_t position : selectionIndexes()) {
            if (const Row* row = list_->at(arrangement_[position])) {
                rows.push_back(*row);
            }
        }
        return rows;
    }
    // When set, an empty selection becomes the first arranged row whenever the
    // arrangement changes. Off by default.
    void setAvoidsEmptySelection(bool avoids) {
        avoidsEmptySelection_ = avoids;
        rearrangeObjects();
    }

    // --- Edits (through the content list) -------------------------------------------
    void addObject(Row row) { insertAtContentIndex(list_->size(), std::move(row)); }
    void insertAtContentIndex(size_t index, Row row) {
        index = std::min(index, list_->size());
        for (size_t& selected : selection_) {
            selected += selected >= index ? 1 : 0;
        }
        edit([&] { list_->insert(index, std::move(row)); });
    }
    // False when the position is outside the arranged rows.
    bool removeObjectAtArrangedIndex(size_t position) {
        const auto index = contentIndexOfArranged(position);
        if (!index) {
            return false;
        }
        std::erase(selection_, *index);
        for (size_t& selected : selection_) {
            selected -= selected > *index ? 1 : 0;
        }
        edit([&] { list_->remove(*index); });
        return true;
    }
    bool replaceObjectAtArrangedIndex(size_t position, Row row) {
        const auto index = contentIndexOfArranged(position);
        if (!index) {
            return false;
        }
        edit([&] { list_->replace(*index, std::move(row)); });
        return true;
    }
    // Removes every content row the test accepts, one by one; answers how many.
    size_t removeObjectsWhere(const std::function<bool(const Row&)>& test) {
        size_t removed = 0;
        for (size_t i = list_->size(); i-- > 0;) {
            if (test(list_->items()[i])) {
                std::erase(selection_, i);
                for (size_t& selected : selection_) {
                    selected -= selected > i ? 1 : 0;
                }
                edit([&] { list_->remove(i); });
                ++removed;
            }
        }
        return removed;
    }

private:
    // The selection was adjusted for the change already; the list's task
    // rearranges as soon as the list has changed, before later tasks run.
    template <class Fn>
    void edit(Fn&& change) {
        const bool outer = !editing_;
        editing_ = true;
        change();
        if (outer) {
            editing_ = false;
        }
    }

    bool before(const Row& a, const Row& b) const {
        for (const SortDescriptor& descriptor : sort_) {
            auto left = reader_(a, descriptor.key);
            auto right = reader_(b, descriptor.key);
            if (descriptor.caseInsensitive) {
                if (left) {
                    left = foldText(*left, true, false);
                }
                if (right) {
                    right = foldText(*right, true, false);
                }
            }
            if (left == right) {
                continue;
            }
            const bool less = !left || (right && *left < *right);
            return descriptor.ascending ? less : !less;
        }
        return false;
    }

    void unhook() {
        if (list_ && taskId_ != 0) {
            list_->removeTask(taskId_);
        }
        taskId_ = 0;
    }

    KeyReader reader_;
    ImageReader imageReader_;
    Ref<List> list_;
    uint64_t taskId_ = 0;
    bool editing_ = false;
    std::optional<Predicate> filter_;
    std::vector<SortDescriptor> sort_;
    std::vector<size_t> arrangement_;  // content indexes in shown order
    std::vector<size_t> selection_;    // content indexes
    bool avoidsEmptySelection_ = false;
};

}  // namespace platform::ui
