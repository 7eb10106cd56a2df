// The preference panes in rows and columns: each control with its caption,
// the help button of a topic at the right edge of the row of its subject.
// Every pane is as wide as the widest, so the window keeps its width when the
// panes change and only its height follows the pane.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>

#include "features/general/GeneralPreferences.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/statistics/SessionStatistics.h"
#include "interface/layout/InterfaceLayout.h"
#include "interface/layout/NaturalSize.h"
#include "interface/layout/PaneLayouts.h"
#include "interface/preferences/PaneObjects.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextMeasurer.h"

namespace ui = platform::ui;
using layout::Box;
using platform::Ref;

namespace {

using layout::kPaneIndent;
using layout::kPaneSectionGap;
constexpr double kGeneralRowSpacing = 6.0;
constexpr double kPaneListWidth = 460.0;  // the least; wider where the list's columns need it
constexpr double kListScrollBarAndFrame = 30.0;
constexpr double kListHeight = 200.0;
// A statistics figure ("0 days 0 hours 00 minutes 00 seconds") fits in this
// much before the pane's width is known.
constexpr double kStatisticsValueWidth = 260.0;
// The Sessions pane's picker sits above its groups, which start this far down
// in their container (the container's own distance from the pane's top).
constexpr double kSessionsGroupTop = 44.0;

// The row pushed in under the control it belongs to.
Box indented(Box row) { return Box::row().gap(kPaneIndent).add(std::move(row)); }
Box indented(const Ref<ui::View>& view) { return Box::row().gap(kPaneIndent).add(view); }

// Help topics with no control of their own: their titles and buttons.
Box moreHelp(layout::Context& context, std::initializer_list<int64_t> topics) {
    auto row = Box::row().add(layout::caption(context, "pref_help_caption"));
    for (const int64_t topic : topics) {
        auto button = layout::helpButton(context, topic);
        row.gap(kPaneSectionGap).add(layout::label(context, button->accessibilityLabel)).add(button);
    }
    return row;
}

// As wide as the list's shown columns beside a vertical scroll bar, so a list
// needs no sideways scrolling for the widths its columns were given.
double listWidth(const ui::TableView& table) {
    double columns = 0;
    for (const auto& column : table.tableColumns()) {
        if (!column->isHidden()) columns += column->width();
    }
    return std::max(kPaneListWidth, columns + kListScrollBarAndFrame);
}

// The table and its +/- control in the box that holds them, named by the
// caption; the list's other controls in a row beside the +/-.
Box editableList(const PaneObjects& p, std::string_view captionKey, const Ref<ui::TableView>& table,
                 const Ref<ui::SegmentedControl>& addRemove, std::initializer_list<Ref<ui::View>> besideAddRemove = {}) {
    const std::string name = layout::captionName(p.text(captionKey));
    table->accessibilityLabel = name;
    addRemove->accessibilityLabel = name;
    auto controls = Box::row().add(addRemove);
    for (const auto& control : besideAddRemove) {
        controls.gap(kPaneSectionGap).add(control);
    }
    auto column = Box::column(4).add(table, listWidth(*table), kListHeight).add(std::move(controls));
    if (table && table->superview() != nullptr) {
        column.group(std::static_pointer_cast<ui::View>(table->superview()->shared_from_this()));
    }
    return column;
}

// The pane's own view of that identifier, for views the pane keeps no field of.
Ref<ui::View> subviewNamed(const ui::View& pane, std::string_view identifier) {
    const auto& views = pane.subviews();
    const auto found = std::find_if(views.begin(), views.end(),
                                    [identifier](const Ref<ui::View>& view) { return view->identifier == identifier; });
    return found == views.end() ? nullptr : *found;
}

Box pane(double spacing = Box::kColumnSpacing) { return Box::column(spacing).padding(Box::kMargin); }

// Wide enough for the custom item once a saved custom duration of two-digit
// hours and minutes retitles it ("Other time: 12h 30m").
double defaultDurationWidth(const PaneObjects& p, const layout::Measurer& measurer) {
    const std::string longest =
        platform::format("%@ %li%@ %li%@", {p.text("gen_use_other_time_colon"), 88,
                                            p.text("duration_abbrv_hours_h"), 88,
                                            p.text("duration_abbrv_minutes_m")});
    const ui::PopUpButton& popUp = *p.general.controls.defaultDuration;
    return std::max(layout::naturalSize(popUp, measurer).width,
                    layout::naturalSizeWithTitle(popUp, longest, measurer).width);
}

Box generalPane(layout::Context& context, const PaneObjects& p, const layout::Measurer& measurer) {
    const GeneralPreferences::Controls& general = p.general.controls;
    auto duration = Box::row()
                        .add(layout::caption(context, "pref_gen_default_duration_caption"))
                        .add(general.defaultDuration, defaultDurationWidth(p, measurer))
                        .add(general.editDefaultDuration);
    const std::string name = p.text("pref_gen_default_duration_caption");
    general.editDefaultDuration->accessibilityLabel = name;
    general.defaultDuration->accessibilityLabel = layout::captionName(name);
    // The tallest pane: its rows sit a little closer than the others', so that
    // at a large text scale it fits a small screen below the title bar the
    // toolkit draws on Wayland, as well as below a window manager's.
    auto column = pane(kGeneralRowSpacing);
    // Where no panel shows the item, first what its menu would offer, in
    // two rows at most: the tallest pane still fits a small screen.
    if (!p.platform.application->statusBar().isShown()) {
        column.add(general.withoutPanelNote)
            .add(Box::row().add(general.startSession).add(general.endSession).spacer().add(general.quit));
    }
    column.add(general.launchAtLogin)
        .add(layout::checkboxRow(context, p.general.startAtLaunch))
        .add(layout::checkboxRow(context, p.general.startOnWake))
        .add(general.hideDockIcon)
        // The reset buttons end the first group on the right, where its rows
        // leave room: a row of their own would take the pane past a small
        // screen at a large text scale.
        .add(Box::row()
                 .add(p.general.reduceMotion.box())
                 .spacer()
                 .add(layout::buttonSending(p.window.prefsGenView.get(), "resetAllWarnings:"))
                 .add(layout::buttonSending(p.window.prefsGenView.get(), "askToResetAllPrefs:")))
        .gap(kPaneSectionGap)
        .add(layout::captioned(context, "pref_gen_click_caption", general.statusItemClick))
        .add(layout::withHelp(context, std::move(duration), 4))
        .add(layout::withHelp(context, layout::captioned(context, "pref_gen_end_time_caption", general.endTimeCalculation), 5))
        .gap(kPaneSectionGap)
        .add(layout::checkboxRow(context, p.general.allowDisplaySleep))
        .add(layout::checkboxRow(context, p.closedDisplay.allowSleep));
    layout::addPaneRows(context, column, p.screenSaver.paneRows());
    return column.add(layout::checkboxRow(context, p.general.endOnUserSwitch))
        .add(layout::checkboxRow(context, p.general.endOnForcedSleep))
        .gap(kPaneSectionGap)
        .add(moreHelp(context, {1, 3, 43}));
}

Box nonTriggerSessionsGroup(layout::Context& context, const PaneObjects& p) {
    Box column = Box::column();
    layout::addPaneRows(context, column, p.lowBattery.paneRows());
    return column.group(p.window.pSess_NonTriggerSssnStckVw);
}

// Two columns: the screen lock and the closed display on the left, the cursor
// mover on the right.
Box allSessionsGroup(layout::Context& context, const PaneObjects& p) {
    Box lockAndDisplay = Box::column();
    layout::addPaneRows(context, lockAndDisplay, p.screenLock.paneRows({PaneRow::checkbox(p.closedDisplay.lockOnClose)}));
    layout::addPaneRows(context, lockAndDisplay, p.closedDisplay.paneRows());
    auto cursorMover = Box::column().add(layout::paneRow(context, p.cursorMover.paneHeading()));
    Box moverRows = Box::column();
    layout::addPaneRows(context, moverRows, p.cursorMover.paneRows());
    cursorMover.add(std::move(moverRows.group(p.cursorMover.controls.group)));
    return Box::row(3 * kPaneSectionGap)
        .align(layout::Align::Start)
        .add(std::move(lockAndDisplay))
        .add(std::move(cursorMover))
        .group(p.window.pSess_AllSssnStckVw);
}

Box triggersPane(layout::Context& context, const PaneObjects& p) {
    return pane()
        .add(layout::withHelp(context, p.triggers.enableBox, 11))
        .add(layout::caption(context, "pref_trig_list_caption"))
        .add(editableList(p, "pref_trig_list_caption", p.triggers.triggerNamesTable,
                          p.triggers.triggerAddRemove,
                          {p.triggers.triggerEditor.triggerReorder}))
        .add(layout::linkButton(context, "pref_trig_documentation", WebPage::TriggersArticle));
}

Box drivesPane(layout::Context& context, const PaneObjects& p) {
    p.rizorAvude.intervalField->setFrameSize({80, 0});
    Box column = pane();
    layout::addPaneRows(context, column, p.rizorAvude.paneRows());
    return column.add(editableList(p, "pref_drive_list_caption", p.rizorAvude.table, p.rizorAvude.addRemove));
}

Box hotkeysPane(layout::Context& context, const PaneObjects& p, const layout::Measurer& measurer) {
    const std::array<std::tuple<Ref<ui::ShortcutRecorder>, std::string_view, int64_t>, 6> recorders{{
        {p.hotkeys.startEndRecorder, "pref_hotk_start_end_caption", 13},
        {p.hotkeys.startRecorder, "pref_hotk_start_caption", 14},
        {p.hotkeys.endRecorder, "pref_hotk_end_caption", 15},
        {p.hotkeys.showMenuRecorder, "pref_hotk_show_menu_caption", 16},
        {p.hotkeys.displaySleepRecorder, "pref_hotk_toggle_display_caption", 46},
        {p.hotkeys.screenSaverRecorder, "pref_hotk_toggle_ss_caption", 47},
    }};
    // The captions in a column of one width, so the recorders line up.
    double captionWidth = 0.0;
    for (const auto& [recorder, key, topic] : recorders) {
        captionWidth = std::max(captionWidth, Box::row().add(layout::caption(context, key)).size(measurer).width);
    }
    // Beside each recorder, room for the longest thing its note may say, so
    // that a note coming or going moves nothing.
    std::vector<std::string> refusals;
    for (const auto reason : {ui::ShortcutRefusal::HeldElsewhere, ui::ShortcutRefusal::NoKey,
                              ui::ShortcutRefusal::NotAccepted, ui::ShortcutRefusal::KeptByGnome}) {
        refusals.push_back(p.text(Hotkeys::refusalTextKey(reason)));
    }
    auto table = Box::column();
    for (size_t i = 0; i < recorders.size(); ++i) {
        const auto& [recorder, key, topic] = recorders[i];
        auto label = layout::caption(context, key);
        recorder->accessibilityLabel = label->stringValue();
        auto row = Box::row().add(label, captionWidth).add(recorder);
        if (const auto& note = p.hotkeys.refusalNotes[i]) row.addFitting(note, refusals);
        table.add(layout::withHelp(context, std::move(row), topic));
    }
    auto duration = Box::row()
                        .add(layout::captioned(context, "pref_hotk_duration_caption", p.hotkeys.startDurationMenu))
                        .add(p.hotkeys.editStartDuration);
    p.hotkeys.editStartDuration->accessibilityLabel = p.text("pref_hotk_duration_caption");
    const Ref<ui::View> unavailable = subviewNamed(*p.window.prefsHotKeyView, "hotkeysUnavailable");
    auto column = pane()
                      .add(layout::captioned(context, "pref_hotk_if_active_caption", p.hotkeys.ifSessionActiveMenu))
                      .add(std::move(duration))
                      .gap(kPaneSectionGap)
                      .add(std::move(table));
    // Below the recorders it speaks of; where it is hidden, only room at the bottom is left.
    if (unavailable) {
        column.gap(kPaneSectionGap).add(unavailable, 600);
    }
    return column;
}

Box notificationsPane(layout::Context& context, const PaneObjects& p) {
    const Notifications::Controls& notif = p.notifications.controls;
    notif.reminderInterval->setFrameSize({80, 0});
    Box column = pane();
    layout::addPaneRows(context, column, p.notifications.paneRows());
    return column.add(moreHelp(context, {24}));
}

Box appearancePane(layout::Context& context, const PaneObjects& p) {
    StatusMenu& status = p.status;
    Box column = pane();
    column
        .add(layout::withHelp(context,
                              layout::captioned(context, "pref_appr_icon_caption", status.pAppr_IconStyle)
                                  .add(layout::linkButton(context, "pref_appr_more_images", WebPage::StatusImagesArticle)),
                              21))
        .add(layout::checkboxRow(context, status.lowerIconOpacity))
        .add(layout::checkboxRow(context, status.managePadding))
        .add(indented(layout::captioned(context, "pref_appr_padding_caption", status.pAppr_StatusItemPadSldr)
                          .addFitting(status.pAppr_StatusItemPadSldrLbl,
                                      {std::to_string(static_cast<int>(status.pAppr_StatusItemPadSldr->maxValue())) +
                                       " " + p.text("gen_use_pixels")})))
        .gap(kPaneSectionGap)
        .add(layout::checkboxRow(context, status.showTime))
        .add(indented(layout::captioned(context, "pref_appr_format_caption", status.pAppr_StatusTitleFormat)))
        .add(indented(layout::captioned(context, "pref_appr_font_caption", status.pAppr_statusTitleFontSz)));
    // The note has a row only on a panel that draws the time into the icon;
    // elsewhere the time's options follow one another without a blank line.
    if (status.panelDrawsTitleInPicture()) {
        column.add(indented(status.pAppr_PictureTitleNote));
    }
    column.add(indented(layout::checkboxRow(context, status.showSeconds)))
        .add(indented(layout::checkboxRow(context, status.use24HourClock)))
        .gap(kPaneSectionGap)
        .add(layout::checkboxRow(context, status.showDetails));
    return column;
}

// The three figures in one column beside their captions, each on the line of
// its caption; the figures take the pane's width beyond the captions, as
// their texts grow with the sums.
Box statisticsPane(layout::Context& context, const PaneObjects& p, const layout::Measurer& measurer, double width) {
    const std::array<std::pair<std::string_view, Ref<ui::TextField>>, 3> rows{{
        {"pref_stat_lbl_total", p.statistics.paneTotal},
        {"pref_stat_lbl_sessions", p.statistics.sessionCount},
        {"pref_stat_lbl_average", p.statistics.averageDuration},
    }};
    double captionWidth = 0.0;
    for (const auto& [key, value] : rows) {
        captionWidth = std::max(captionWidth, std::ceil(layout::naturalSize(*layout::caption(context, key), measurer).width));
    }
    const double valueWidth =
        width > 0.0 ? width - 2 * Box::kMargin - captionWidth - Box::kRowSpacing : kStatisticsValueWidth;
    auto figures = Box::column();
    for (const auto& [key, value] : rows) {
        figures.add(Box::row().add(layout::caption(context, key), captionWidth).add(value, valueWidth));
    }
    return pane()
        .add(p.statistics.enableBox)
        .gap(kPaneSectionGap)
        .add(std::move(figures))
        .gap(kPaneSectionGap)
        .add(p.statistics.resetButton);
}

}  // namespace

void layOutPreferencePanes(layout::Context& context, const PaneObjects& p) {
    const layout::Measurer measurer = layout::measurerOf(context);
    if (!p.window.prefsGenView || !p.window.prefsSessionView || !p.window.pSess_PrefsView || !p.window.pSess_PrefsPicker) {
        return;
    }
    auto nonTrigger = nonTriggerSessionsGroup(context, p);
    auto allSessions = allSessionsGroup(context, p);
    const auto nonTriggerSize = nonTrigger.size(measurer);
    const auto allSessionsSize = allSessions.size(measurer);
    const double groupsWidth = std::max(nonTriggerSize.width, allSessionsSize.width);

    std::vector<std::pair<Ref<ui::View>, std::function<Box(double)>>> panes{
        {p.window.prefsGenView, [&](double) { return generalPane(context, p, measurer); }},
        {p.window.prefsTrigView, [&](double) { return triggersPane(context, p); }},
        {p.window.prefsDriveView, [&](double) { return drivesPane(context, p); }},
        {p.window.prefsHotKeyView, [&](double) { return hotkeysPane(context, p, measurer); }},
        {p.window.prefsNotifView, [&](double) { return notificationsPane(context, p); }},
        {p.window.prefsAppearView, [&](double) { return appearancePane(context, p); }},
        {p.window.prefsStatsView, [&](double width) { return statisticsPane(context, p, measurer, width); }},
    };
    double width = groupsWidth + 2 * Box::kMargin + 1;
    for (const auto& [view, make] : panes) {
        if (view) {
            width = std::max(width, make(0).size(measurer).width);
        }
    }
    for (const auto& [view, make] : panes) {
        if (view) {
            make(width).minWidth(width).layOut(*view, measurer);
        }
    }

    // The Sessions pane: the picker above, the container of the two groups
    // below it; the pane's switch shows one group and sizes the window to it.
    p.window.pSess_PrefsPicker->accessibilityLabel = p.text("pref_sess_picker_label");
    Box::row().spacer().add(p.window.pSess_PrefsPicker).spacer().minWidth(width).place(*p.window.prefsSessionView, {0, 4}, measurer);
    const double groupsHeight = std::max(nonTriggerSize.height, allSessionsSize.height);
    p.window.pSess_PrefsView->setFrame({Box::kMargin, kSessionsGroupTop, width - 2 * Box::kMargin - 1,
                                   kSessionsGroupTop + groupsHeight});
    for (auto* group : {&nonTrigger, &allSessions}) {
        group->place(*p.window.pSess_PrefsView, {0, kSessionsGroupTop}, measurer);
    }
    p.window.prefsSessionView->setFrameSize({width, kSessionsGroupTop + p.window.pSess_PrefsView->frame().height});
}
