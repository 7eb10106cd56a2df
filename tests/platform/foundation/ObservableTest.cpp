/*
 * Tests a value holder that calls its observers with the old and new value on every set, and a
 * list that runs registered tasks after each successful change. Observers may be given an integer
 * context that comes back with each call. Both kinds of callback may re-enter. A set or change
 * made inside a callback is delivered to everyone in full before the outer delivery resumes, and
 * the outer delivery keeps the old and new values it started with.
 */
#include "platform/foundation/Observable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/ObservableList.h"

namespace platform {
namespace {

using Change = std::pair<int, int>;

TEST(ObservableTest, EverySetNotifiesWithOldNewAndContextAlsoWhenUnchanged) {
    Observable<int> state(0);
    std::vector<Change> plain;
    std::vector<int64_t> contexts;
    state.observe([&](const int& o, const int& n) { plain.emplace_back(o, n); });
    // The three-argument form gets back the context 77 it was registered with, on every call.
    state.observe([&](const int&, const int&, int64_t context) { contexts.push_back(context); }, 77);

    state.set(1);
    // Setting the same value again still notifies, as the second pair (1, 1) shows.
    state.set(1);
    EXPECT_EQ(plain, (std::vector<Change>{{0, 1}, {1, 1}}));
    EXPECT_EQ(contexts, (std::vector<int64_t>{77, 77}));
    EXPECT_EQ(state.get(), 1);
}

TEST(ObservableTest, ObserversMayReEnter) {
    Observable<int> state(0);
    std::vector<std::string> events;
    uint64_t late = 0;
    state.observe([&](const int& o, const int& n) {
        events.push_back("a " + std::to_string(o) + "->" + std::to_string(n));
        if (n == 1) {
            state.set(2);  // nested change, delivered in full first
        }
        if (n == 2) {
            state.unobserve(late);
        }
    });
    // late is read by the first observer at call time, after observe has assigned it here.
    late = state.observe([&](const int& o, const int& n) {
        events.push_back("b " + std::to_string(o) + "->" + std::to_string(n));
    });

    state.set(1);
    // The nested set removed b before b heard the nested change, so the
    // outer delivery to b does not happen either.
    EXPECT_EQ(events, (std::vector<std::string>{"a 0->1", "a 1->2"}));
    EXPECT_EQ(state.get(), 2);

    events.clear();
    Observable<std::string> text("x");
    text.observe([&](const std::string& o, const std::string& n) {
        events.push_back(o + "->" + n);
        if (n == "y") {
            text.set("z");
        }
    });
    // Registered second, so during the nested set("z") it hears y->z before the outer x->y reaches
    // it.
    text.observe([&](const std::string& o, const std::string& n) { events.push_back("2nd " + o + "->" + n); });
    text.set("y");
    // The outer delivery goes on with its own old and new values.
    EXPECT_EQ(events, (std::vector<std::string>{"x->y", "y->z", "2nd y->z", "2nd x->y"}));
}

TEST(ObservableListTest, EveryChangeRunsEachTaskAndTasksAnsweringFalseAreDropped) {
    ObservableList<std::string> list;
    std::vector<std::vector<std::string>> seenByKeeper;
    int dropperRuns = 0;
    list.addTask([&](const ObservableList<std::string>& l) {
        seenByKeeper.push_back(l.items());
        return true;
    });
    // Answers true on its first run (1 < 2) and false on its second (2 < 2), so it is dropped
    // after two changes.
    list.addTask([&](const ObservableList<std::string>&) { return ++dropperRuns < 2; });

    list.append("a");
    list.insert(0, "b");
    list.replace(1, "c");
    list.remove(0);
    // An index past the end answers false and runs no task, which is why the keeper saw four
    // states and not six.
    EXPECT_FALSE(list.remove(5));
    EXPECT_FALSE(list.replace(5, "x"));

    // Trace: append gives {a}, insert at 0 gives {b, a}, replace at 1 gives {b, c}, remove at 0
    // gives {c}.
    const std::vector<std::vector<std::string>> expected{{"a"}, {"b", "a"}, {"b", "c"}, {"c"}};
    EXPECT_EQ(seenByKeeper, expected);
    EXPECT_EQ(dropperRuns, 2);
    EXPECT_EQ(list.taskCount(), 1u);
}

TEST(ObservableListTest, TasksMayChangeTheListAndAddTasks) {
    ObservableList<int> list;
    std::vector<size_t> sizes;
    int addedRuns = 0;
    bool grown = false;
    list.addTask([&](const ObservableList<int>& l) {
        sizes.push_back(l.size());
        if (!grown) {
            grown = true;
            // In the nested round grown is already true, so the task only records size 2.
            list.append(2);  // a nested round of tasks
            list.addTask([&](const ObservableList<int>&) {
                ++addedRuns;
                return true;
            });
        }
        return true;
    });
    list.append(1);
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 2}));
    // A task added during a round is run neither by that round nor by the outer round still in
    // progress.
    EXPECT_EQ(addedRuns, 0);
    list.remove(0);
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 2, 1}));
    // On the next change it runs once, after the first task.
    EXPECT_EQ(addedRuns, 1);
    EXPECT_EQ(list.items(), std::vector<int>{2});
}

}  // namespace
}  // namespace platform
