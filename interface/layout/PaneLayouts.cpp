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

#include "app/AppDelegate.h"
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
Box moreHelp(AppDelegate& app, std::initializer_list<int64_t> topics) {
    auto row = Box::row().add(layout::caption(app, "pref_help_caption"));
    for (const int64_t topic : topics) {
        auto button = layout::helpButton(app, topic);
        row.gap(kPaneSectionGap).add(layout::label(app, button->accessibilityLabel)).add(button);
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
Box editableList(AppDelegate& app, std::string_view captionKey, const Ref<ui::TableView>& table,
                 const Ref<ui::SegmentedControl>& addRemove, std::initializer_list<Ref<ui::View>> besideAddRemove = {}) {
    const std::string name = layout::captionName(app.localizedText(captionKey));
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

Box pane(double spacing = Box::kColumnSpacing) { return Box::column(spacing).padding(Box::kMargin); }

// Wide enough for the custom item once a saved custom duration of two-digit
// hours and minutes retitles it ("Other time: 12h 30m").
double defaultDurationWidth(AppDelegate& app, const layout::Measurer& measurer) {
    const std::string longest =
        platform::format("%@ %li%@ %li%@", {app.localizedText("gen_use_other_time_colon"), 88,
                                            app.localizedText("duration_abbrv_hours_h"), 88,
                                            app.localizedText("duration_abbrv_minutes_m")});
    const ui::PopUpButton& popUp = *app.general().controls.defaultDuration;
    return std::max(layout::naturalSize(popUp, measurer).width,
                    layout::naturalSizeWithTitle(popUp, longest, measurer).width);
}

Box generalPane(AppDelegate& app, const layout::Measurer& measurer) {
    const GeneralPreferences::Controls& general = app.general().controls;
    auto duration = Box::row()
                        .add(layout::caption(app, "pref_gen_default_duration_caption"))
                        .add(general.defaultDuration, defaultDurationWidth(app, measurer))
                        .add(general.editDefaultDuration);
    const std::string name = app.localizedText("pref_gen_default_duration_caption");
    general.editDefaultDuration->accessibilityLabel = name;
    general.defaultDuration->accessibilityLabel = layout::captionName(name);
    // The tallest pane: its rows sit a little closer than the others', so that
    // at a large text scale it fits a small screen below the title bar the
    // toolkit draws on Wayland, as well as below a window manager's.
    auto column = pane(kGeneralRowSpacing);
    // Where no panel shows the item, first what its menu would offer, in
    // two rows at most: the tallest pane still fits a small screen.
    if (!app.platform().application->statusBar().isShown()) {
        column.add(general.withoutPanelNote)
            .add(Box::row().add(general.startSession).add(general.endSession).spacer().add(general.quit));
    }
    column.add(general.launchAtLogin)
        .add(layout::checkboxRow(app, app.general().startAtLaunch))
        .add(layout::checkboxRow(app, app.general().startOnWake))
        .add(general.hideDockIcon)
        // The reset buttons end the first group on the right, where its rows
        // leave room: a row of their own would take the pane past a small
        // screen at a large text scale.
        .add(Box::row()
                 .add(app.general().reduceMotion.box())
                 .spacer()
                 .add(layout::buttonSending(app.prefs().prefsGenView.get(), "resetAllWarnings:"))
                 .add(layout::buttonSending(app.prefs().prefsGenView.get(), "askToResetAllPrefs:")))
        .gap(kPaneSectionGap)
        .add(layout::captioned(app, "pref_gen_click_caption", general.statusItemClick))
        .add(layout::withHelp(app, std::move(duration), 4))
        .add(layout::withHelp(app, layout::captioned(app, "pref_gen_end_time_caption", general.endTimeCalculation), 5))
        .gap(kPaneSectionGap)
        .add(layout::checkboxRow(app, app.general().allowDisplaySleep))
        .add(layout::checkboxRow(app, app.closedDisplay().allowSleep));
    layout::addPaneRows(app, column, app.screenSaver().paneRows());
    return column.add(layout::checkboxRow(app, app.general().endOnUserSwitch))
        .add(layout::checkboxRow(app, app.general().endOnForcedSleep))
        .gap(kPaneSectionGap)
        .add(moreHelp(app, {1, 3, 43}));
}

Box nonTriggerSessionsGroup(AppDelegate& app) {
    Box column = Box::column();
    layout::addPaneRows(app, column, app.lowBattery().paneRows());
    return column.group(app.prefs().pSess_NonTriggerSssnStckVw);
}

// Two columns: the screen lock and the closed display on the left, the cursor
// mover on the right.
Box allSessionsGroup(AppDelegate& app) {
    Box lockAndDisplay = Box::column();
    layout::addPaneRows(app, lockAndDisplay, app.screenLock().paneRows({PaneRow::checkbox(app.closedDisplay().lockOnClose)}));
    layout::addPaneRows(app, lockAndDisplay, app.closedDisplay().paneRows());
    auto cursorMover = Box::column().add(layout::paneRow(app, app.cursorMover().paneHeading()));
    Box moverRows = Box::column();
    layout::addPaneRows(app, moverRows, app.cursorMover().paneRows());
    cursorMover.add(std::move(moverRows.group(app.cursorMover().controls.group)));
    return Box::row(3 * kPaneSectionGap)
        .align(layout::Align::Start)
        .add(std::move(lockAndDisplay))
        .add(std::move(cursorMover))
        .group(app.prefs().pSess_AllSssnStckVw);
}

Box triggersPane(AppDelegate& app) {
    return pane()
        .add(layout::withHelp(app, app.triggers().enableBox, 11))
        .add(layout::caption(app, "pref_trig_list_caption"))
        .add(editableList(app, "pref_trig_list_caption", app.triggers().triggerNamesTable,
                          app.triggers().triggerAddRemove,
                          {app.triggers().triggerEditor.triggerReorder}))
        .add(layout::linkButton(app, "pref_trig_documentation", WebPage::TriggersArticle));
}

Box drivesPane(AppDelegate& app) {
    app.rizorAvude().intervalField->setFrameSize({80, 0});
    Box column = pane();
    layout::addPaneRows(app, column, app.rizorAvude().paneRows());
    return column.add(editableList(app, "pref_drive_list_caption", app.rizorAvude().table, app.rizorAvude().addRemove));
}

Box hotkeysPane(AppDelegate& app, const layout::Measurer& measurer) {
    const std::array<std::tuple<Ref<ui::ShortcutRecorder>, std::string_view, int64_t>, 6> recorders{{
        {app.hotkeys().startEndRecorder, "pref_hotk_start_end_caption", 13},
        {app.hotkeys().startRecorder, "pref_hotk_start_caption", 14},
        {app.hotkeys().endRecorder, "pref_hotk_end_caption", 15},
        {app.hotkeys().showMenuRecorder, "pref_hotk_show_menu_caption", 16},
        {app.hotkeys().displaySleepRecorder, "pref_hotk_toggle_display_caption", 46},
        {app.hotkeys().screenSaverRecorder, "pref_hotk_toggle_ss_caption", 47},
    }};
    // The captions in a column of one width, so the recorders line up.
    double captionWidth = 0.0;
    for (const auto& [recorder, key, topic] : recorders) {
        captionWidth = std::max(captionWidth, Box::row().add(layout::caption(app, key)).size(measurer).width);
    }
    auto table = Box::column();
    for (const auto& [recorder, key, topic] : recorders) {
        auto label = layout::caption(app, key);
        recorder->accessibilityLabel = label->stringValue();
        table.add(layout::withHelp(app, Box::row().add(label, captionWidth).add(recorder), topic));
    }
    auto duration = Box::row()
                        .add(layout::captioned(app, "pref_hotk_duration_caption", app.hotkeys().startDurationMenu))
                        .add(app.hotkeys().editStartDuration);
    app.hotkeys().editStartDuration->accessibilityLabel = app.localizedText("pref_hotk_duration_caption");
    auto unavailable = std::find_if(app.prefs().prefsHotKeyView->subviews().begin(), app.prefs().prefsHotKeyView->subviews().end(),
                                    [](const Ref<ui::View>& view) { return view->identifier == "hotkeysUnavailable"; });
    auto column = pane()
                      .add(layout::captioned(app, "pref_hotk_if_active_caption", app.hotkeys().ifSessionActiveMenu))
                      .add(std::move(duration))
                      .gap(kPaneSectionGap)
                      .add(std::move(table));
    // Below the recorders it speaks of; where it is hidden, only room at the bottom is left.
    if (unavailable != app.prefs().prefsHotKeyView->subviews().end()) {
        column.gap(kPaneSectionGap).add(*unavailable, 600);
    }
    return column;
}

Box notificationsPane(AppDelegate& app) {
    const Notifications::Controls& notif = app.notifications().controls;
    notif.reminderInterval->setFrameSize({80, 0});
    Box column = pane();
    layout::addPaneRows(app, column, app.notifications().paneRows());
    return column.add(moreHelp(app, {24}));
}

Box appearancePane(AppDelegate& app) {
    StatusMenu& status = app.status();
    Box column = pane();
    column
        .add(layout::withHelp(app,
                              layout::captioned(app, "pref_appr_icon_caption", status.pAppr_IconStyle)
                                  .add(layout::linkButton(app, "pref_appr_more_images", WebPage::StatusImagesArticle)),
                              21))
        .add(layout::checkboxRow(app, status.lowerIconOpacity))
        .add(layout::checkboxRow(app, status.managePadding))
        .add(indented(layout::captioned(app, "pref_appr_padding_caption", status.pAppr_StatusItemPadSldr)
                          .addFitting(status.pAppr_StatusItemPadSldrLbl,
                                      {std::to_string(static_cast<int>(status.pAppr_StatusItemPadSldr->maxValue())) +
                                       " " + app.localizedText("gen_use_pixels")})))
        .gap(kPaneSectionGap)
        .add(layout::checkboxRow(app, status.showTime))
        .add(indented(layout::captioned(app, "pref_appr_format_caption", status.pAppr_StatusTitleFormat)))
        .add(indented(layout::captioned(app, "pref_appr_font_caption", status.pAppr_statusTitleFontSz)));
    // The note has a row only on a panel that draws the time into the icon;
    // elsewhere the time's options follow one another without a blank line.
    if (status.panelDrawsTitleInPicture()) {
        column.add(indented(status.pAppr_PictureTitleNote));
    }
    column.add(indented(layout::checkboxRow(app, status.showSeconds)))
        .add(indented(layout::checkboxRow(app, status.use24HourClock)))
        .gap(kPaneSectionGap)
        .add(layout::checkboxRow(app, status.showDetails));
    return column;
}

// The three figures in one column beside their captions, each on the line of
// its caption; the figures take the pane's width beyond the captions, as
// their texts grow with the sums.
Box statisticsPane(AppDelegate& app, const layout::Measurer& measurer, double width) {
    const std::array<std::pair<std::string_view, Ref<ui::TextField>>, 3> rows{{
        {"pref_stat_lbl_total", app.statistics().paneTotal},
        {"pref_stat_lbl_sessions", app.statistics().sessionCount},
        {"pref_stat_lbl_average", app.statistics().averageDuration},
    }};
    double captionWidth = 0.0;
    for (const auto& [key, value] : rows) {
        captionWidth = std::max(captionWidth, std::ceil(layout::naturalSize(*layout::caption(app, key), measurer).width));
    }
    const double valueWidth =
        width > 0.0 ? width - 2 * Box::kMargin - captionWidth - Box::kRowSpacing : kStatisticsValueWidth;
    auto figures = Box::column();
    for (const auto& [key, value] : rows) {
        figures.add(Box::row().add(layout::caption(app, key), captionWidth).add(value, valueWidth));
    }
    return pane()
        .add(app.statistics().enableBox)
        .gap(kPaneSectionGap)
        .add(std::move(figures))
        .gap(kPaneSectionGap)
        .add(app.statistics().resetButton);
}

}  // namespace

void layOutPreferencePanes(AppDelegate& app) {
    const layout::Measurer measurer = layout::measurerOf(app);
    if (!app.prefs().prefsGenView || !app.prefs().prefsSessionView || !app.prefs().pSess_PrefsView || !app.prefs().pSess_PrefsPicker) {
        return;
    }
    auto nonTrigger = nonTriggerSessionsGroup(app);
    auto allSessions = allSessionsGroup(app);
    const auto nonTriggerSize = nonTrigger.size(measurer);
    const auto allSessionsSize = allSessions.size(measurer);
    const double groupsWidth = std::max(nonTriggerSize.width, allSessionsSize.width);

    std::vector<std::pair<Ref<ui::View>, std::function<Box(double)>>> panes{
        {app.prefs().prefsGenView, [&](double) { return generalPane(app, measurer); }},
        {app.prefs().prefsTrigView, [&](double) { return triggersPane(app); }},
        {app.prefs().prefsDriveView, [&](double) { return drivesPane(app); }},
        {app.prefs().prefsHotKeyView, [&](double) { return hotkeysPane(app, measurer); }},
        {app.prefs().prefsNotifView, [&](double) { return notificationsPane(app); }},
        {app.prefs().prefsAppearView, [&](double) { return appearancePane(app); }},
        {app.prefs().prefsStatsView, [&](double width) { return statisticsPane(app, measurer, width); }},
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
    app.prefs().pSess_PrefsPicker->accessibilityLabel = app.localizedText("pref_sess_picker_label");
    Box::row().spacer().add(app.prefs().pSess_PrefsPicker).spacer().minWidth(width).place(*app.prefs().prefsSessionView, {0, 4}, measurer);
    const double groupsHeight = std::max(nonTriggerSize.height, allSessionsSize.height);
    app.prefs().pSess_PrefsView->setFrame({Box::kMargin, kSessionsGroupTop, width - 2 * Box::kMargin - 1,
                                   kSessionsGroupTop + groupsHeight});
    for (auto* group : {&nonTrigger, &allSessions}) {
        group->place(*app.prefs().pSess_PrefsView, {0, kSessionsGroupTop}, measurer);
    }
    app.prefs().prefsSessionView->setFrameSize({width, kSessionsGroupTop + app.prefs().pSess_PrefsView->frame().height});
}
