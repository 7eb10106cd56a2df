/*
 * Tests a notification center that routes posts by name and sender to observer callbacks, in the
 * order the observers were added. An observer registered with an empty name hears every name. One
 * registered with a null object hears every sender, while one registered with an object hears only
 * posts from that object. The later tests show that delivery is synchronous: observers may add or
 * remove observers, themselves included, during a post. A post made inside an observer is
 * delivered in full before the outer post continues.
 */
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(NotificationCenterTest, DeliversByNameAndObject) {
    NotificationCenter center;
    Object sender;
    Object other;
    std::vector<std::string> heard;
    // Each observer appends "label:name" to heard; who is captured by value because the outer
    // lambda's parameter is gone by the time a post runs.
    const auto record = [&](const char* who) {
        return [&, who](const Notification& n) { heard.push_back(std::string(who) + ":" + n.name); };
    };
    center.addObserver("Wake", nullptr, record("wake-any"));
    center.addObserver("Wake", &sender, record("wake-sender"));
    center.addObserver("", nullptr, record("all"));
    center.addObserver("", &other, record("all-other"));

    struct Case {
        const char* name;
        Object* object;
        std::vector<std::string> expected;
    };
    // Expected lists follow registration order. A post with a null object reaches only observers
    // registered with a null object, so wake-sender stays silent in the second case. all-other
    // hears Sleep only when other is the sender.
    const Case cases[] = {
        {"Wake", &sender, {"wake-any:Wake", "wake-sender:Wake", "all:Wake"}},
        {"Wake", nullptr, {"wake-any:Wake", "all:Wake"}},
        {"Sleep", &other, {"all:Sleep", "all-other:Sleep"}},
        {"Sleep", &sender, {"all:Sleep"}},
    };
    for (const Case& c : cases) {
        // heard is shared by all cases, so it is emptied before each post.
        heard.clear();
        center.post(c.name, c.object);
        EXPECT_EQ(heard, c.expected) << c.name;
    }
}

TEST(NotificationCenterTest, UserInfoAndObjectReachTheObserver) {
    NotificationCenter center;
    Object sender;
    // The default Notification is overwritten by the copy the observer takes; integerOr(0) would
    // give 0 had the key not arrived.
    Notification received;
    center.addObserver("Changed", nullptr, [&](const Notification& n) { received = n; });
    center.post("Changed", &sender, Value::dictionary({{"level", Value(42)}}));
    EXPECT_EQ(received.object, &sender);
    EXPECT_EQ(received.userInfo["level"].integerOr(0), 42);
}

TEST(NotificationCenterTest, ObserversMayAddAndRemoveObserversWhileBeingNotified) {
    NotificationCenter center;
    std::vector<std::string> heard;
    uint64_t second = 0;
    uint64_t self = 0;
    // self is captured by reference and assigned after addObserver returns, so the callback reads
    // the real id when it runs.
    self = center.addObserver("N", nullptr, [&](const Notification&) {
        heard.push_back("first");
        center.removeObserver(self);    // itself: must finish safely
        center.removeObserver(second);  // a later one: not called any more
        center.addObserver("N", nullptr, [&](const Notification&) { heard.push_back("added"); });
    });
    second = center.addObserver("N", nullptr, [&](const Notification&) { heard.push_back("second"); });
    center.addObserver("N", nullptr, [&](const Notification&) { heard.push_back("third"); });

    center.post("N");
    // The observer added during the first post is not called by that post, and second, removed
    // before its turn, is skipped.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    heard.clear();
    center.post("N");
    // first is gone, so third leads and the added observer, registered last, follows; removing
    // self again answers false.
    EXPECT_EQ(heard, (std::vector<std::string>{"third", "added"}));
    EXPECT_FALSE(center.removeObserver(self));
}

TEST(NotificationCenterTest, AnObserverMayPostAgain) {
    NotificationCenter center;
    std::vector<std::string> heard;
    center.addObserver("Outer", nullptr, [&](const Notification&) {
        heard.push_back("outer");
        center.post("Inner");
    });
    center.addObserver("", nullptr, [&](const Notification& n) { heard.push_back("all:" + n.name); });
    center.post("Outer");
    // The nested post of Inner reaches the catch-all observer before the outer post of Outer does.
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "all:Inner", "all:Outer"}));
}

}  // namespace
}  // namespace platform
