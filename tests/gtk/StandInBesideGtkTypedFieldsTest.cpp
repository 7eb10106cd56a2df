// The stand-in user beside GTK, for the fields a person types in: the same
// raw text typed into the real entry on the virtual display, then handed to
// the stand-in (ScriptedUser::type, then ScriptedUser::endEditing for Return,
// ScriptedUser::leave for Tab, or a click on Start), must give the model the
// same value. The end time of the Until view is read in the person's locale
// (a 12-hour and a 24-hour one, each as the host reads its clock); a text
// that is no time is refused, with a note under the entry, and starts
// nothing. Tab out of a field only ends its editing: nothing starts.

#include <gtk/gtk.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "core/KorvSession.h"
#include "core/PreferenceKeys.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Value.h"
#include "platform/host/LocaleClock.h"
#include "platform/host/gtk/ControlPresenters.h"
#include "platform/ui/Application.h"
#include "platform/ui/Popover.h"
#include "tests/gtk/LayoutOnScreen.h"

namespace ui = platform::ui;

namespace {

// Whether the locale counts the hours to 23, read as the host reads the
// person's locale at launch.
bool clockOfLocaleIs24Hour(const char* locale) {
    const char* before = std::getenv("LC_ALL");
    const std::string kept = before != nullptr ? before : "";
    setenv("LC_ALL", locale, 1);
    const bool twentyFour = platform::host::environmentLocaleUses24HourClock();
    if (before != nullptr) {
        setenv("LC_ALL", kept.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    return twentyFour;
}

// What the model made of a person's typing and Return (or Start).
struct TypedOutcome {
    bool started = false;
    int endHour = -1;  // an until-a-time session's end, on the wall clock
    int endMinute = -1;
    int64_t counted = 0;  // a session for a duration: its seconds
    std::optional<std::string> refused;
    size_t beeps = 0;

    bool operator==(const TypedOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TypedOutcome& o) {
    return out << (o.started ? "started" : "not started") << " end " << o.endHour << ":" << o.endMinute << " counted "
               << o.counted << " refused \"" << o.refused.value_or("-") << "\" beeps " << o.beeps;
}

enum class Then { Return, Start, Tab };

struct TypedCase {
    const char* name;
    const char* locale;
    bool until;  // the Until view's end time; else the For view's minutes (hours "1")
    const char* typed;
    Then then;
    bool starts;
};

class StandInBesideGtkTypedFields : public LayoutOnScreen, public ::testing::WithParamInterface<TypedCase> {
protected:
    CustomDurationPopover& popover() const { return app().customDuration(); }

    // The view opened from the status menu, with 14:56 as the time it last held.
    void open(bool until) {
        store(PrefKey::OtherTimeClockLastSelection,
              platform::Value(sim().calendar->todayAt(14, 56, sim().clock->now())));
        popover().popover->setBehavior(ui::PopoverBehavior::ApplicationDefined);
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, -2));
        ASSERT_TRUE(pumpUntil([&] { return popover().popover->isShown(); }));
        ASSERT_TRUE(user().clickSegment(*popover().typeSelector, until ? 1 : 0));
    }

    TypedOutcome outcome(size_t beepsBefore) const {
        TypedOutcome o;
        o.started = app().korvSession->isActive();
        if (const auto end = app().sessions().clockSessionEnd(); o.started && end) {
            const auto parts = sim().calendar->components(*end);
            o.endHour = parts.hour;
            o.endMinute = parts.minute;
        } else if (o.started) {
            o.counted = app().korvSession->timeRemaining();
        }
        o.refused = popover().timePicker->refusedText();
        o.beeps = sim().application->beepCount() - beepsBefore;
        return o;
    }

    void closeAndEnd() {
        if (app().korvSession->isActive()) app().sessions().killSession();
        popover().popover->close();
        settle();
    }

    // A person's click into the entry, its text erased and the text typed; answers where.
    GdkPoint typeOver(GtkWidget* entry, const std::string& text) const {
        const GdkPoint at = GtkDesktop::screenPoint(entry);
        GtkDesktop::shared()->click(at);
        settle();
        GtkDesktop::shared()->pressKey(GDK_KEY_End, at);
        for (int i = 0; i < 12; ++i) GtkDesktop::shared()->pressKey(GDK_KEY_BackSpace, at);
        GtkDesktop::shared()->typeText(text, at);
        settle();
        return at;
    }

    // A person: the field's text typed over on screen, then Return in it or a click on Start.
    TypedOutcome typedOnScreen(const TypedCase& c) {
        open(c.until);
        const size_t beeps = sim().application->beepCount();
        const ui::View& field = c.until ? static_cast<const ui::View&>(*popover().timePicker) : *popover().minutes;
        GtkWidget* entry = shownWidget(field);
        EXPECT_NE(entry, nullptr);
        if (entry == nullptr) return {};
        if (!c.until) {
            popover().hours->setStringValue("1");
        }
        const GdkPoint at = typeOver(entry, c.typed);
        EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(entry))), c.typed) << "the entry shows what was typed";
        if (c.until) {
            auto* note =
                static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(entry), platform::host::gtk::kRefusalNoteKey));
            EXPECT_NE(note, nullptr);
            const std::string said = sim().strings->localized("gen_use_not_a_time");
            const auto notes = [&] {
                if (note == nullptr || !gtk_widget_get_mapped(note)) return false;
                GtkWidget* label = gtk_bin_get_child(GTK_BIN(note));
                return label != nullptr && said == gtk_label_get_text(GTK_LABEL(label));
            };
            EXPECT_EQ(pumpUntil(notes, c.starts ? 0.5 : 5.0), !c.starts)
                << "a note under the entry says at once that the text is no time";
        }
        if (c.then == Then::Return) {
            GtkDesktop::shared()->pressKey(GDK_KEY_Return, at);
        } else if (c.then == Then::Tab) {
            GtkDesktop::shared()->pressKey(GDK_KEY_Tab, at);
        } else {
            EXPECT_TRUE(clickOn(*popover().startButton));
        }
        pumpUntil([&] { return app().korvSession->isActive() || sim().application->beepCount() > beeps; },
                  c.starts ? 5.0 : 1.0);
        settle();
        if (!c.starts) {
            EXPECT_TRUE(popover().popover->isShown());
            if (GtkWidget* still = shownWidget(field)) {
                EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(still))), c.typed) << "the text stays";
            }
        }
        const TypedOutcome o = outcome(beeps);
        closeAndEnd();
        return o;
    }

    // The stand-in, handed the same raw text.
    TypedOutcome typedByStandIn(const TypedCase& c) {
        open(c.until);
        const size_t beeps = sim().application->beepCount();
        if (c.until) {
            user().type(*popover().timePicker, c.typed);
        } else {
            popover().hours->setStringValue("1");
            user().type(*popover().minutes, c.typed);
        }
        if (c.then == Then::Start) {
            user().click(*popover().startButton);
        } else if (c.then == Then::Tab) {
            user().leave(*popover().minutes);
        } else if (c.until) {
            user().endEditing(*popover().timePicker);
        } else {
            user().endEditing(*popover().minutes);
        }
        const TypedOutcome o = outcome(beeps);
        closeAndEnd();
        return o;
    }
};

TEST_P(StandInBesideGtkTypedFields, TheSameTextGivesTheModelTheSameValue) {
    const TypedCase& c = GetParam();
    const bool twentyFour = std::string(c.locale) != "en_US.UTF-8";
    ASSERT_EQ(clockOfLocaleIs24Hour(c.locale), twentyFour)
        << c.locale << " reads on a " << (twentyFour ? 24 : 12) << "-hour clock (scripts/setup.sh makes the locale)";
    sim().calendar->setPrefers24HourClock(twentyFour);

    const TypedOutcome onScreen = typedOnScreen(c);
    const TypedOutcome standIn = typedByStandIn(c);
    EXPECT_EQ(standIn, onScreen);
    EXPECT_EQ(onScreen.started, c.starts);
    if (!c.starts) {
        EXPECT_EQ(onScreen.beeps, c.then == Then::Tab ? 0u : 1u) << "a refused Start or Return beeps";
    } else if (c.until) {
        EXPECT_EQ(onScreen.endHour, 17);
        EXPECT_EQ(onScreen.endMinute, 0);
    } else {
        EXPECT_EQ(onScreen.counted, std::stoll(c.typed) * 60 + 3600);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StandInBesideGtkTypedFields,
    ::testing::Values(TypedCase{"RunOfDigitsThenStart", "en_GB.UTF-8", true, "1700", Then::Start, true},
                      TypedCase{"RunOfDigitsThenReturn", "en_GB.UTF-8", true, "1700", Then::Return, true},
                      TypedCase{"ColonThenReturn", "en_GB.UTF-8", true, "17:00", Then::Return, true},
                      TypedCase{"DotThenReturn", "en_GB.UTF-8", true, "17.00", Then::Return, true},
                      TypedCase{"TwelveHourClockThenReturn", "en_US.UTF-8", true, "5:00 PM", Then::Return, true},
                      TypedCase{"TwentyFourHoursOnATwelveHourClock", "en_US.UTF-8", true, "17:00", Then::Start, true},
                      TypedCase{"NoTimeThenStart", "en_GB.UTF-8", true, "abc", Then::Start, false},
                      TypedCase{"NoTimeThenReturn", "en_US.UTF-8", true, "17:6", Then::Return, false},
                      TypedCase{"MinutesThenReturn", "en_GB.UTF-8", false, "30", Then::Return, true},
                      TypedCase{"MinutesThenTab", "en_GB.UTF-8", false, "30", Then::Tab, false}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Return with the focus on another button of the view, not in a field (the
// person went back from the field to the type buttons): the view's Return
// button still takes it, on screen as for the stand-in pressing Return in
// the popover's window.
TEST_F(StandInBesideGtkTypedFields, ReturnWithTheFocusOnAnotherButtonPressesTheReturnButton) {
    sim().calendar->setPrefers24HourClock(true);
    open(true);
    GtkWidget* entry = shownWidget(*popover().timePicker);
    ASSERT_NE(entry, nullptr);
    const GdkPoint at = typeOver(entry, "1700");
    GtkDesktop::shared()->pressKeyWith({GDK_KEY_Shift_L}, GDK_KEY_Tab);  // back to the type buttons
    settle();
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(gtk_widget_get_toplevel(entry)));
    ASSERT_TRUE(focus != nullptr && GTK_IS_BUTTON(focus)) << "the focus went back to a button";
    GtkDesktop::shared()->pressKey(GDK_KEY_Return, at);
    pumpUntil([&] { return app().korvSession->isActive(); });
    const TypedOutcome onScreen = outcome(sim().application->beepCount());
    closeAndEnd();

    open(true);
    user().type(*popover().timePicker, "1700");
    user().pressKey(*popover().popover->window(), "\r");
    const TypedOutcome standIn = outcome(sim().application->beepCount());
    closeAndEnd();

    EXPECT_EQ(standIn, onScreen);
    EXPECT_TRUE(onScreen.started);
    EXPECT_EQ(onScreen.endHour, 17);
}

}  // namespace
