// The cursor mover on a real X display: the controller's glide moves the X
// pointer from where X says it is, along the eased path; the idle time the
// mover waits on leaves the program's own moves out (the X idle counter does
// not), so it glides after the start delay, again after each interval, and
// no more after the stop delay.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "core/KorvValues.h"
#include "core/PreferenceKeys.h"
#include "core/SessionStartCode.h"
#include "features/idle/CursorMover.h"
#include "features/idle/CursorMoverRule.h"
#include "platform/foundation/Log.h"
#include "platform/host/idle/HostInputActivity.h"
#include "platform/host/pointer/HostPointer.h"
#include "platform/host/pointer/OwnPointerMoves.h"
#include "platform/host/x11/XScreenSaverExtension.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toolbar.h"
#include "tests/app/SessionFixture.h"
#include "tests/platform/host/ScopedVariable.h"
#include "tests/platform/host/XPointer.h"
#include "tests/platform/host/XvfbDisplay.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"

namespace {

using platform::graphics::Point;
using platform::host::OwnPointerMoves;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The host's pointer, each posted point noted with where X then says the pointer is.
class WatchedPointer : public platform::system::Pointer {
public:
    explicit WatchedPointer(platform::Log& log)
        : host_(log, [] { return std::pair{800, 600}; }, std::make_shared<OwnPointerMoves>()) {}

    bool canMovePointer(bool prompt) override { return host_.canMovePointer(prompt); }
    std::optional<Point> location() const override { return host_.location(); }
    bool postMove(Point point) override {
        const bool posted = host_.postMove(point);
        seen.push_back({point, xPointerPosition()});
        return posted;
    }
    std::optional<std::string> permissionSettingsPage() const override { return std::nullopt; }

    std::vector<std::pair<Point, std::pair<int, int>>> seen;

private:
    platform::host::HostPointer host_;
};

class CursorMoverOnX : public SessionFixture {
protected:
    void TearDown() override {
        if (simPointer_) sim().pointer = std::move(simPointer_);
        SessionFixture::TearDown();
    }
    WatchedPointer& watchX() {
        simPointer_ = std::move(sim().pointer);
        auto watched = std::make_unique<WatchedPointer>(*sim().log);
        WatchedPointer& result = *watched;
        sim().pointer = std::move(watched);
        return result;
    }

    // The size of the program's main screen; it outlives the pointer, whose X connection ends with it.
    std::unique_ptr<XvfbDisplay> display_;
    std::unique_ptr<platform::system::Pointer> simPointer_;
};

TEST_F(CursorMoverOnX, TheGlideMovesTheXPointerFromWhereItIsAlongTheEasedPath) {
    display_ = std::make_unique<XvfbDisplay>(static_cast<int>(app().cursorMover().maxX) + 25,
                                             static_cast<int>(app().cursorMover().maxY) + 25);
    if (!display_->ready()) GTEST_SKIP() << "no virtual X display here";
    WatchedPointer& pointer = watchX();
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "1Sessions"));
    if (app().cursorMover().controls.moves->isHiddenOrHasHiddenAncestor()) {
        ASSERT_TRUE(user().clickSegment(*app().prefs().pSess_PrefsPicker, 1 - app().prefs().pSess_PrefsPicker->selectedSegment()));
    }
    ASSERT_TRUE(user().click(*app().cursorMover().controls.moves));
    ASSERT_EQ(app().cursorMover().controls.moves->state(), platform::ui::ControlState::On) << "X lets the pointer be moved";
    ASSERT_TRUE(user().slide(*app().cursorMover().controls.smoothness, 10));
    ASSERT_TRUE(xMovePointer(100, 80, false));
    sim().system().inputActivity->setIdleNanoseconds(int64_t{400} * 1'000'000'000);
    sim().system().inputActivity->setSecondsSinceLastInputEvent(400);
    start(SessionStartIndefinite);
    advance(1);

    const auto& seen = pointer.seen;
    ASSERT_GE(seen.size(), 4u) << "a glide of several steps";
    EXPECT_EQ(seen.front().first, (Point{100, 80})) << "from where X said the pointer was";
    const KorvValues& values = *app().korvValues;
    const auto n = static_cast<float>(seen.size());
    const Point last = seen.back().first;
    const float lastEase = values.cubicEaseInOut((n - 1) / n);
    for (size_t i = 0; i < seen.size(); ++i) {
        const auto& [posted, x] = seen[i];
        EXPECT_EQ(x, std::make_pair(static_cast<int>(std::lround(posted.x)), static_cast<int>(std::lround(posted.y))))
            << "step " << i << " reached X";
        const float share = values.cubicEaseInOut(static_cast<float>(i) / n) / lastEase;
        EXPECT_NEAR(posted.x, 100 + (last.x - 100) * share, 0.01) << i;
        EXPECT_NEAR(posted.y, 80 + (last.y - 80) * share, 0.01) << i;
    }
}

// The X server's idle counter against the idle time the program reads.
TEST(CursorMoverIdle, TheProgramsOwnMovesLeaveTheUserIdleAndAnotherProgramsMoveDoesNot) {
    XvfbDisplay display(800, 600);
    if (!display.ready()) GTEST_SKIP() << "no virtual X display here";
    std::shared_ptr<platform::host::XScreenSaverExtension> x11 = platform::host::XScreenSaverExtension::open();
    ASSERT_TRUE(x11);
    auto own = std::make_shared<OwnPointerMoves>();
    platform::host::HostInputActivity activity(platform::host::HostInputActivity::findSources(nullptr, x11), own);
    platform::Log log(platform::Log::Sink::Capture);
    platform::host::HostPointer pointer(log, [] { return std::pair{800, 600}; }, own);
    const auto userIdle = [&] { return activity.idleNanoseconds().value_or(-1) / 1000000; };

    std::this_thread::sleep_for(milliseconds(600));
    const int64_t before = userIdle();
    ASSERT_GE(before, 500);
    for (int step = 0; step < 5; ++step) ASSERT_TRUE(pointer.postMove(Point{10.0 * step, 20}));
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_LT(activity.secondsSinceLastInputEvent(), 0.5) << "X counts the moves as input";
    EXPECT_GE(userIdle(), before + 100) << "the user stays idle";

    std::this_thread::sleep_for(milliseconds(1500));
    ASSERT_TRUE(xMovePointer(300, 200, true));
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_LT(userIdle(), 300) << "a move the program did not make is the user's";
}

// The screens are in points, the X server in pixels: at a toolkit scale of 2
// a target near the screen's far corner in points lands near the X screen's
// far corner, not in its top-left quarter, and the pointer's place reads back
// in points.
TEST(CursorMoverScale, APointReachesTheSamePlaceOfTheXScreenAtEachScale) {
    ScopedVariable session{"WAYLAND_DISPLAY", nullptr};
    XvfbDisplay display(1600, 1200);
    if (!display.ready()) GTEST_SKIP() << "no virtual X display here";
    platform::Log log(platform::Log::Sink::Capture);
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        platform::host::HostPointer pointer(log, [scale] { return std::pair{1600 / scale, 1200 / scale}; },
                                            std::make_shared<OwnPointerMoves>(),
                                            platform::host::PointerRoutes{nullptr, {}, [scale] { return scale; }});
        const Point corner{1600.0 / scale - 10, 1200.0 / scale - 10};
        ASSERT_TRUE(pointer.postMove(corner));
        EXPECT_EQ(xPointerPosition(), std::make_pair(1600 - 10 * scale, 1200 - 10 * scale));
        EXPECT_EQ(pointer.location(), corner);
    }
}

// A pointer whose desktop answers later, or takes back what it allowed.
class WithdrawablePointer : public platform::system::Pointer {
public:
    bool canMovePointer(bool) override { return true; }
    std::optional<Point> location() const override { return Point{0, 0}; }
    bool postMove(Point) override { return true; }
    std::optional<std::string> permissionSettingsPage() const override { return std::nullopt; }
    void getReady() override {
        ++readied;
        held = true;
        if (asks) aboutToAsk(true);
    }
    void letGo() override { held = false; }
    void withdraw() const { withdrawn(); }
    // The desktop is about to ask its own question.
    void aboutToAsk(bool eachLaunch) {
        explainAsking(eachLaunch, [this](bool goOn) { answers.push_back(goOn); });
    }
    std::vector<bool> answers;
    bool asks = false;  // readied, it is about to ask

    int readied = 0;
    bool held = false;
};

class CursorMoverPermission : public SessionFixture {
protected:
    bool launchesInSetUp() const override { return false; }

    WithdrawablePointer& launchWithPointer(bool asks = false) {
        auto owned = std::make_unique<WithdrawablePointer>();
        WithdrawablePointer& pointer = *owned;
        pointer.asks = asks;
        sim().pointer = std::move(owned);
        launch();
        return pointer;
    }
    // The person ticks the mover's box in the Sessions pane.
    void tickTheMover() {
        app().windows().showPreferencesWindow();
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "1Sessions"));
        const auto& picker = app().prefs().pSess_PrefsPicker;
        if (app().cursorMover().controls.moves->isHiddenOrHasHiddenAncestor()) {
            ASSERT_TRUE(user().clickSegment(*picker, 1 - picker->selectedSegment()));
        }
        ASSERT_TRUE(user().click(*app().cursorMover().controls.moves));
        ASSERT_EQ(app().cursorMover().controls.moves->state(), platform::ui::ControlState::On);
    }
};

// The person's path: the box is on, the desktop then says no; the box goes
// off with the one alert that says the pointer cannot be moved, and a second
// no while it is shown stacks no copy.
TEST_F(CursorMoverPermission, TheDesktopsLaterNoTurnsTheMoverOffWithOneAlert) {
    WithdrawablePointer& pointer = launchWithPointer();
    CursorMover& mover = app().cursorMover();
    tickTheMover();
    const std::size_t alertsBefore = user().alertsShown().size();

    pointer.withdraw();
    pointer.withdraw();
    EXPECT_EQ(mover.controls.moves->state(), platform::ui::ControlState::Off);
    EXPECT_FALSE(mover.moves.get());
    EXPECT_FALSE(mover.controls.interval->isEnabled()) << "its options follow the box";
    ASSERT_EQ(user().alertsShown().size(), alertsBefore + 1);
    EXPECT_EQ(user().alertsShown().back()->informativeText(), sim().strings->localized("move_cursor_unavailable_body"));
}

// A desktop that asks the person before the pointer moves is asked while
// they are there: when they tick the box, or at a launch with it on; not at
// the first glide, which comes once they have gone away, and never for a
// mover left off. Unticked, the mover holds nothing of the desktop's.
TEST_F(CursorMoverPermission, TickingTheMoverReadiesThePointerAndUntickingLetsItGo) {
    WithdrawablePointer& pointer = launchWithPointer();
    EXPECT_EQ(pointer.readied, 0) << "the mover is off";
    tickTheMover();
    EXPECT_GE(pointer.readied, 1);
    EXPECT_TRUE(pointer.held);
    ASSERT_TRUE(user().click(*app().cursorMover().controls.moves));
    EXPECT_FALSE(pointer.held);
}

// The desktop's question may name no program: before it comes, the person is
// told why, and chooses to go on (the question is asked) or to turn the mover
// off (nothing is asked, the box goes off). Asked again while the explanation
// is up, the one on screen answers.
TEST_F(CursorMoverPermission, TheDesktopsQuestionIsExplainedFirstAndTheMoverCanBeTurnedOffThere) {
    WithdrawablePointer& pointer = launchWithPointer();
    CursorMover& mover = app().cursorMover();
    tickTheMover();
    const auto& strings = *sim().strings;
    const struct {
        bool eachLaunch;
        size_t button;
        bool goesOn;
    } answers[] = {{true, 0, true}, {false, 1, false}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.goesOn ? "Continue" : "Turn Off");
        ASSERT_TRUE(mover.moves.get());
        const std::size_t alertsBefore = user().alertsShown().size();
        pointer.answers.clear();
        pointer.aboutToAsk(a.eachLaunch);
        pointer.aboutToAsk(a.eachLaunch);
        advance(0.1);
        ASSERT_EQ(user().alertsShown().size(), alertsBefore + 1) << "one explanation on screen";
        const auto& shown = *user().alertsShown().back();
        EXPECT_EQ(shown.messageText(), strings.localized("move_cursor_ask_title"));
        EXPECT_EQ(shown.informativeText().find(strings.localized("move_cursor_ask_each_launch")) != std::string::npos,
                  a.eachLaunch);
        EXPECT_TRUE(pointer.answers.empty()) << "the question waits";
        ASSERT_TRUE(user().answerSheet(*app().prefs().prefsWindow, a.button));
        EXPECT_EQ(pointer.answers, std::vector<bool>{a.goesOn});
        EXPECT_EQ(mover.moves.get(), a.goesOn);
        EXPECT_EQ(mover.controls.moves->state(),
                  a.goesOn ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
    }
    EXPECT_FALSE(pointer.held) << "turned off, the mover holds nothing";
}

// Readied during the launch, a pointer whose desktop asks is explained then too.
TEST_F(CursorMoverPermission, AMoverOnAtLaunchReadiesThePointerThenAndExplainsTheQuestion) {
    store(PrefKey::EnableMouseMovement, 1);
    WithdrawablePointer& pointer = launchWithPointer(true);
    advance(0.1);
    EXPECT_GE(pointer.readied, 1);
    ASSERT_FALSE(user().alertsShown().empty());
    EXPECT_EQ(user().alertsShown().back()->messageText(), sim().strings->localized("move_cursor_ask_title"));
    EXPECT_TRUE(pointer.answers.empty()) << "the question waits for the person";
    ASSERT_TRUE(user().answerSheet(*app().prefs().prefsWindow, 0));
    EXPECT_EQ(pointer.answers, std::vector<bool>{true});
    EXPECT_TRUE(app().cursorMover().moves.get());
}

// A quarter of an hour in whole seconds: the mover's decision each second on
// the idle times a desktop reports, where each glide counts as input.
TEST(CursorMoverIdle, GlidesAfterTheStartDelayAtEachIntervalAndStopsAfterTheStopDelay) {
    OwnPointerMoves own;
    const auto origin = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    int64_t lastInput = 0;  // the desktop's last input event, the user's at 0
    std::vector<int64_t> glides;
    for (int64_t t = 1; t <= 1000; ++t) {
        const auto now = origin + seconds(t);
        const int64_t desktopIdle = (t - lastInput) * 1000;
        const auto idle = static_cast<uint64_t>(own.userIdleMilliseconds(desktopIdle, now) / 1000);
        const CursorMoverFacts facts{.sessionActive = true,
                                     .moves = true,
                                     .stopWhenAway = true,
                                     .stopDelay = 900,
                                     .startDelay = 60,
                                     .interval = 30,
                                     .idleSeconds = idle,
                                     .secondsSinceInput = static_cast<uint64_t>(desktopIdle / 1000)};
        if (cursorMoveIsDue(facts)) {
            glides.push_back(t);
            own.posted(now);
            own.posted(now + milliseconds(2));
            lastInput = t;
        }
    }
    ASSERT_FALSE(glides.empty());
    EXPECT_EQ(glides.front(), 60);
    for (size_t i = 1; i < glides.size(); ++i) EXPECT_EQ(glides[i] - glides[i - 1], 30) << i;
    EXPECT_EQ(glides.back(), 870) << "none once the user has been away for the stop delay";
}

}  // namespace
