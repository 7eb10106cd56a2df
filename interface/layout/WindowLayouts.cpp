// The windows, sheets and popovers in rows and columns; each window or
// popover takes the size of its content.

#include <algorithm>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/DebugConsole.h"
#include "features/statistics/SessionStatistics.h"
#include "interface/layout/InterfaceLayout.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"

namespace ui = platform::ui;
using layout::Box;
using layout::fitWindow;
using platform::Ref;

namespace {

constexpr double kWelcomeWidth = 640.0;
constexpr double kIllustrationHeight = 300.0;
constexpr double kAboutWidth = 420.0;
// A screen-saver exception list shows a few names at least this wide.
constexpr double kExceptionListMinWidth = 240.0;
constexpr double kExceptionListHeight = 180.0;

void fitPopover(const Ref<ui::Popover>& popover, const Ref<ui::View>& view, const Box& box,
                const layout::Measurer& measurer) {
    if (!view) {
        return;
    }
    const auto size = box.layOut(*view, measurer);
    if (popover) {
        popover->setContentSize(size);
    }
}

void layOutWelcome(AppDelegate& app, const layout::Measurer& measurer) {
    if (!app.welcomeWindow || !app.welcomeParentView) {
        return;
    }
    const double inner = kWelcomeWidth - 2 * Box::kMargin;
    double pageHeight = 0.0;
    for (const auto& page : {app.welcomeView01, app.welcomeView02, app.welcomeView03, app.welcomeView04,
                             app.welcomeView05}) {
        // Each page: its title, its text and, from page two on, its illustration.
        auto column = Box::column().padding(Box::kMargin, Box::kMargin, 0, Box::kMargin).minWidth(kWelcomeWidth);
        const auto subviews = page->subviews();
        for (const auto& view : subviews) {
            if (dynamic_cast<ui::TextField*>(view.get()) != nullptr) {
                column.add(view, inner);
            } else {
                column.add(view, inner, kIllustrationHeight);
            }
        }
        pageHeight = std::max(pageHeight, column.layOut(*page, measurer).height);
    }
    for (const auto& page : {app.welcomeView01, app.welcomeView02, app.welcomeView03, app.welcomeView04,
                             app.welcomeView05}) {
        page->setFrameSize({kWelcomeWidth, pageHeight});
    }
    fitWindow(app.welcomeWindow,
              Box::column()
                  .add(app.welcomeParentView, kWelcomeWidth, pageHeight)
                  .add(Box::row()
                           .add(app.welcomeWindow_ShowWin)
                           .spacer()
                           .add(app.welcomePrevious)
                           .addFitting(app.welcomeNext, {app.localizedText("ww_bttn_next"),
                                                         app.localizedText("ww_bttn_end")})
                           .padding(Box::kMargin)),
              measurer);
}

void layOutAbout(AppDelegate& app, const layout::Measurer& measurer) {
    if (!app.aboutWindow) {
        return;
    }
    const double inner = kAboutWidth - 2 * Box::kMargin;
    auto links = Box::column(6).align(layout::Align::Center)
                     .add(Box::row()
                              .add(layout::linkButton(app, "about_bttn_online_help", &AppDelegate::openOnlineHelp,
                                              "openOnlineHelp:"))
                              .add(layout::linkButton(app, "about_bttn_contact", &AppDelegate::contactSupport,
                                              "contactSupport:")))
                     .add(Box::row()
                              .add(layout::linkButton(app, "about_bttn_follow", &AppDelegate::followDeveloper,
                                              "followDeveloper:"))
                              .add(layout::linkButton(app, "about_bttn_rate", &AppDelegate::rateInAppStore,
                                              "rateInAppStore:"))
                              .add(layout::linkButton(app, "about_bttn_support", &AppDelegate::supportKorvaneDev,
                                              "supportKorvaneDev:")));
    auto column = Box::column().padding(Box::kMargin).align(layout::Align::Center).minWidth(kAboutWidth);
    // The version lines beside the application's icon, which heads them.
    const double iconWidth = app.aw_AppIcon ? app.aw_AppIcon->frame().width + Box::kRowSpacing : 0.0;
    const double lines = inner - iconWidth;
    column.add(Box::row()
                   .add(app.aw_AppIcon, app.aw_AppIcon ? app.aw_AppIcon->frame().width : 0.0,
                        app.aw_AppIcon ? app.aw_AppIcon->frame().height : 0.0)
                   .add(Box::column().add(app.aw_Info_Version, lines).add(app.aw_Info_Owner, lines).add(app.statistics().aboutTotal, lines)));
    if (app.buyMeCoffee) {
        app.buyMeCoffee->accessibilityLabel = app.localizedText("about_bttn_tip");
    }
    column.add(Box::row().add(app.aw_ShowCredits).add(app.buyMeCoffee, 110, 36));
    column.add(std::move(links));
    if (app.debugConsole().toggle) {
        column.add(app.debugConsole().toggle);
    }
    fitWindow(app.aboutWindow, column, measurer);

    if (app.creditsWindow && app.creditsWindow->contentView()) {
        auto credits = Box::column().padding(Box::kMargin).align(layout::Align::End);
        for (const auto& view : app.creditsWindow->contentView()->subviews()) {
            if (dynamic_cast<ui::TextField*>(view.get()) != nullptr) {
                credits.add(view, inner);
            } else {
                credits.add(view);
            }
        }
        fitWindow(app.creditsWindow, credits, measurer);
    }
}

void layOutSheets(AppDelegate& app, const layout::Measurer& measurer) {
    if (app.pGen_DD_Other && app.pGen_DD_hrs && app.pGen_DD_mins) {
        Ref<ui::View> ok;
        for (const auto& view : app.pGen_DD_Other->contentView()->subviews()) {
            if (dynamic_cast<ui::Button*>(view.get()) != nullptr) {
                ok = view;
            }
        }
        app.pGen_DD_hrs->setFrameSize({60, 0});
        app.pGen_DD_mins->setFrameSize({60, 0});
        fitWindow(app.pGen_DD_Other,
                  Box::column()
                      .padding(Box::kMargin)
                      .add(Box::row()
                               .add(layout::captioned(app, "other_time_hours_caption", app.pGen_DD_hrs))
                               .gap(Box::kMargin)
                               .add(layout::captioned(app, "other_time_minutes_caption", app.pGen_DD_mins)))
                      .add(Box::row().spacer().add(ok)),
                  measurer);
    }
    if (app.pAppr_CustIconWindow) {
        fitWindow(app.pAppr_CustIconWindow,
                  Box::column()
                      .padding(Box::kMargin)
                      .add(Box::row(40)
                               .add(Box::column(4).align(layout::Align::Center)
                                        .add(layout::caption(app, "cust_img_inactive_caption"))
                                        .add(app.pAppr_CustImageInactive, 90, 90))
                               .add(Box::column(4).align(layout::Align::Center)
                                        .add(layout::caption(app, "cust_img_active_caption"))
                                        .add(app.pAppr_CustImageActive, 90, 90)))
                      .add(Box::row().spacer().add(app.pAppr_CustImageCancel).add(app.pAppr_CustImageSave)),
                  measurer);
        app.pAppr_CustImageInactive->accessibilityLabel = app.localizedText("cust_img_inactive_caption");
        app.pAppr_CustImageActive->accessibilityLabel = app.localizedText("cust_img_active_caption");
    }
}

void layOutPopovers(AppDelegate& app, const layout::Measurer& measurer) {
    if (app.otherTimeView && app.otherTime_ForView && app.otherTime_UntilView) {
        app.otherTimeH->setFrameSize({60, 0});
        app.otherTimeM->setFrameSize({60, 0});
        const auto forSize = Box::row()
                                 .add(layout::captioned(app, "other_time_hours_caption", app.otherTimeH))
                                 .add(layout::captioned(app, "other_time_minutes_caption", app.otherTimeM))
                                 .layOut(*app.otherTime_ForView, measurer);
        auto until = Box::row()
                         .add(layout::captioned(app, "other_time_clock_caption", app.otherTime_TimePicker))
                         .add(app.untilTimeClock);
        app.untilTimeClock->accessibilityLabel = app.otherTime_TimePicker->accessibilityLabel;
        const auto untilSize = until.layOut(*app.otherTime_UntilView, measurer);
        const double width = std::max(forSize.width, untilSize.width);
        const double height = std::max(forSize.height, untilSize.height);
        Ref<ui::View> start;
        for (const auto& view : app.otherTimeView->subviews()) {
            if (dynamic_cast<ui::Button*>(view.get()) != nullptr) {
                start = view;
            }
        }
        app.otherTime_TypeSelector->accessibilityLabel = app.localizedText("other_time_type_label");
        fitPopover(app.otherTimePopover, app.otherTimeView,
                   Box::column()
                       .padding(12)
                       .add(Box::row().spacer().add(app.otherTime_TypeSelector).spacer())
                       .add(app.otherTime_ParentView, width, height)
                       .add(Box::row().spacer().add(start)),
                   measurer);
    }
    if (app.runningAppView && app.runningAppTable) {
        app.dontShowHelperApps->setTitle(app.localizedText("apps_hide_helpers"));
        app.sessionAppPickSearch->setFrameSize({200, 0});
        app.runningAppTable->accessibilityLabel = app.localizedText("apps_list_label");
        const Ref<ui::View> startButton = layout::buttonSending(app.runningAppView.get(), "selectRunningApp:");
        fitPopover(app.runningAppsPopover, app.runningAppView,
                   Box::column()
                       .padding(12)
                       .add(layout::withHelp(app, layout::captioned(app, "apps_search_caption", app.sessionAppPickSearch),
                                             26))
                       .add(app.runningAppTable, 320, 300)
                       .add(Box::row().add(app.dontShowHelperApps).spacer().add(startButton)),
                   measurer);
    }
    const auto exceptions = [&](const Ref<ui::Popover>& popover, const Ref<ui::View>& view,
                                const Ref<ui::TableView>& table, const Ref<ui::SegmentedControl>& addRemove,
                                const Ref<ui::Button>& extra) {
        if (!view || !table) {
            return;
        }
        std::string name = app.localizedText("ss_exc_list_caption");
        name.pop_back();
        addRemove->accessibilityLabel = table->accessibilityLabel = name;
        // The list spans the popover, as wide as its caption and "?" make it
        // in the desktop's font: it keeps no width of its own beside them.
        auto captionRow = layout::withHelp(app, layout::caption(app, "ss_exc_list_caption"), 25);
        const double listWidth = std::max(kExceptionListMinWidth, captionRow.size(measurer).width);
        auto list = Box::column(4).add(table, listWidth, kExceptionListHeight)
                        .add(Box::row().add(addRemove).spacer().add(extra));
        if (table->superview() != nullptr && table->superview() != view.get()) {
            list.group(std::static_pointer_cast<ui::View>(table->superview()->shared_from_this()));
        }
        fitPopover(popover, view,
                   Box::column().padding(30, 12, 12, 12).add(std::move(captionRow)).add(std::move(list)), measurer);
    };
    exceptions(app.screenSaverExcPopover, app.screenSaverExcPopView, app.screenSaverExceptionAppsTable,
               app.ssExcAddRemove, nullptr);
    if (app.trigger_ssExceptionsCopy) {
        app.trigger_ssExceptionsCopy->setTitle(app.localizedText("ss_exc_copy"));
    }
    exceptions(app.trigger_screenSaverExcPopover, app.trigger_screenSaverExcPopView,
               app.trigger_screenSaverExceptionAppsTable, app.trigger_ssExcAddRemove, app.trigger_ssExceptionsCopy);
}

}  // namespace

void layOutWindows(AppDelegate& app) {
    const layout::Measurer measurer = layout::measurerOf(app);
    layOutWelcome(app, measurer);
    layOutAbout(app, measurer);
    layOutSheets(app, measurer);
    layOutPopovers(app, measurer);
}
