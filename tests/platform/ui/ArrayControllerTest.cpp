// Array controllers and the tables bound to them.
#include <gtest/gtest.h>

#include "platform/ui/ArrayController.h"
#include "platform/ui/Predicate.h"
#include "platform/ui/TableView.h"

namespace platform::ui::testing {
namespace {

// A row is a dictionary holding a single "name" string.
Value row(const char* name) { return Value::dictionary({{"name", Value(name)}}); }

// Reads each arranged row's name, using "?" where the name is missing or is not a string.
std::vector<std::string> names(const ArrayController<Value>& controller) {
    std::vector<std::string> out;
    for (const Value& v : controller.arrangedObjects()) {
        out.push_back(v["name"].stringOr("?"));
    }
    return out;
}

TEST(PredicateTest, ParsesTheFilterFormsAndMatchesIgnoringCaseAndAccents) {
    const auto search = Predicate::parse("name contains[cd] $value");
    ASSERT_TRUE(search);
    EXPECT_FALSE(search->evaluate(std::string("anything")));  // an unfilled variable matches nothing
    // Fills $value. With [cd], contains ignores case and accents, so "CAFE" matches "Café".
    const Predicate filled = search->withSubstitution({{"value", "CAFE"}});
    EXPECT_TRUE(filled.evaluate(std::string("Le Café Noir")));
    EXPECT_FALSE(filled.evaluate(std::string("Coffee")));
    // A missing value never matches.
    EXPECT_FALSE(filled.evaluate(std::nullopt));

    const auto exact = Predicate::parse(R"(name == "Safari")");
    ASSERT_TRUE(exact);
    EXPECT_TRUE(exact->evaluate(std::string("Safari")));
    // Without [c] the comparison is case-sensitive.
    EXPECT_FALSE(exact->evaluate(std::string("safari")));

    // Each of these is rejected: empty text, a key with no operator or operand, an unknown
    // operator, an unknown flag, and a missing key.
    for (const char* bad : {"", "name", "name contains", "name likes $x", "name contains[x] $v", "contains $v"}) {
        EXPECT_FALSE(Predicate::parse(bad)) << bad;
    }
}

TEST(ArrayControllerTest, ArrangesByFilterAndSortAndKeepsTheSelectionByRow) {
    ArrayController<Value> controller;
    controller.setContent({row("Éclair"), row("safari"), row("Mail"), row("eclipse")});
    controller.setSortDescriptors({SortDescriptor{"name", true, false}});
    // The order is by plain character value: the capital M comes first and the accented É comes
    // last.
    EXPECT_EQ(names(controller), (std::vector<std::string>{"Mail", "eclipse", "safari", "Éclair"}));

    ASSERT_TRUE(controller.setSelectionIndex(3));  // Éclair
    controller.setFilterPredicate(Predicate::parse("name contains[cd] $value")->withSubstitution({{"value", "ECL"}}));
    EXPECT_EQ(names(controller), (std::vector<std::string>{"eclipse", "Éclair"}));
    // The selection follows the selected row, Éclair, to its new index 1.
    EXPECT_EQ(controller.selectionIndex(), 1);

    controller.setFilterPredicate(Predicate::parse("name beginswith[c] \"s\""));
    EXPECT_EQ(names(controller), (std::vector<std::string>{"safari"}));
    EXPECT_EQ(controller.selectionIndex(), -1);  // the selected row was filtered out
    // Index 1 is past the only arranged row, so it can't be selected.
    EXPECT_FALSE(controller.setSelectionIndex(1));
}

TEST(ArrayControllerTest, RemovingGoesThroughTheSharedListAndItsTasks) {
    auto list = std::make_shared<ObservableList<Value>>(std::vector<Value>{row("a"), row("b"), row("c")});
    std::vector<size_t> sizesSeenByTask;
    ArrayController<Value> controller;
    controller.setContentList(list);
    // The task runs after each list change, by which time the controller has already rearranged.
    list->addTask([&](const ObservableList<Value>&) {
        sizesSeenByTask.push_back(controller.arrangedCount());  // already rearranged
        return true;
    });
    TableView table;
    table.bind(&controller);

    ASSERT_TRUE(table.selectRowIndexes({2}, false));
    ASSERT_TRUE(controller.removeObjectAtArrangedIndex(0));
    EXPECT_EQ(names(controller), (std::vector<std::string>{"b", "c"}));
    // Removing row 0 moves c up one place, and the table's selection follows it.
    EXPECT_EQ(table.selectedRow(), 1);  // still "c"
    // A removal out of range fails.
    EXPECT_FALSE(controller.removeObjectAtArrangedIndex(5));

    list->append(row("d"));  // changed by another holder
    EXPECT_EQ(table.numberOfRows(), 3u);
    // The task saw 2 rows after the removal and 3 after the append.
    EXPECT_EQ(sizesSeenByTask, (std::vector<size_t>{2, 3}));

    table.deselectAll();
    EXPECT_EQ(table.selectedRow(), -1);
    EXPECT_FALSE(table.selectRowIndexes({7}, false));
}

TEST(TableViewTest, ColumnsAndItsOwnRows) {
    TableView table;
    table.addTableColumn(std::make_shared<TableColumn>("name", "Name"));
    table.addTableColumn(std::make_shared<TableColumn>("enabled", "Enabled"));
    EXPECT_EQ(table.columnWithIdentifier("enabled"), 1);
    EXPECT_EQ(table.columnWithIdentifier("missing"), -1);
    table.tableColumns()[0]->setHeaderTitle("Trigger");
    EXPECT_EQ(table.tableColumnWithIdentifier("name")->headerTitle(), "Trigger");

    table.setNumberOfRows(4);
    int clicks = 0;
    table.setAction([&](Object*) { ++clicks; });
    // Clicking a row selects it and runs the action.
    EXPECT_TRUE(table.clickRow(2));
    EXPECT_EQ(table.selectedRow(), 2);
    // A click past the last row clears the selection but still runs the action, so clicks reaches
    // 2.
    EXPECT_TRUE(table.clickRow(9));  // below the rows
    EXPECT_EQ(table.selectedRow(), -1);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace platform::ui::testing
