// The windows, sheets and popovers in rows and columns; each window or
// popover takes the size of its content.

#include "interface/layout/WindowLayouts.h"

#include <algorithm>
#include <memory>
#include <string>

#include "interface/AboutWindow.h"
#include "interface/CustomImageSheet.h"
#include "interface/WelcomeWindow.h"
#include "interface/debug/DebugConsole.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/durations/DurationSheet.h"
#include "features/running_apps/RunningApps.h"
#include "features/statistics/SessionStatistics.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/layout/InterfaceLayout.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"

namespace ui = platform::ui;
using layout::Box;
using layout::fitWindow;
using platform::Ref;

namespace {

// Every welcome page and the page holder take this width, and the page text wraps at this width
// less both margins.
constexpr double kWelcomeWidth = 640.0;
// The height given to each welcome-page subview that is not a text field.
constexpr double kIllustrationHeight = 300.0;
// The About column is at least this wide, and its inner width is never less than this minus both
// margins.
constexpr double kAboutWidth = 420.0;
// A screen-saver exception list shows a few names at least this wide.
constexpr double kExceptionListMinWidth = 240.0;
// Each exception table gets this fixed height, however wide its caption makes it.
constexpr double kExceptionListHeight = 180.0;

// Lays the box out into the view and gives the popover the size the box reports. Without a view
// nothing happens. With a view but no popover, the content is still placed but no size is set.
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

// Works in two passes over the pages. The first pass finds the tallest page. The second moves
// shorter pages down to centre them and gives every page the same size. The window is then fitted
// around the page holder and the button row.
void layOutWelcome(layout::Context& context, const WelcomeWindow& welcome, const layout::Measurer& measurer) {
    const double inner = kWelcomeWidth - 2 * Box::kMargin;
    // Each page: its title, its text and, where it has one, its illustration.
    const auto pageColumn = [&](const ui::View& page, double top) {
        auto column = Box::column().padding(top, Box::kMargin, 0, Box::kMargin).minWidth(kWelcomeWidth);
        for (const auto& view : page.subviews()) {
            if (dynamic_cast<ui::TextField*>(view.get()) != nullptr) {
                column.add(view, inner);
            } else {
                column.add(view, inner, kIllustrationHeight);
            }
        }
        return column;
    };
    // Stays 0 when there are no pages; layOut both places each page's subviews and returns the
    // page's height.
    double pageHeight = 0.0;
    for (const auto& page : welcome.pages) {
        pageHeight = std::max(pageHeight, pageColumn(*page, Box::kMargin).layOut(*page, measurer).height);
    }
    for (const auto& page : welcome.pages) {
        // A page without an illustration leaves no empty room for one: its words stand in the middle.
        const double height = pageColumn(*page, Box::kMargin).size(measurer).height;
        // Only shorter pages are laid out again. A page that is 300 high among pages up to 400
        // high gets a top padding of kMargin + 50, which leaves 50 extra both above and below its
        // content.
        if (height < pageHeight) {
            pageColumn(*page, Box::kMargin + (pageHeight - height) / 2).layOut(*page, measurer);
        }
        // All pages share one size, so the page holder keeps its size when the window turns to
        // another page.
        page->setFrameSize({kWelcomeWidth, pageHeight});
    }
    // The next button is measured against both the next and the end titles, so it can carry either
    // title without the row being laid out again.
    fitWindow(welcome.window,
              Box::column()
                  .add(welcome.pageHolder, kWelcomeWidth, pageHeight)
                  .add(Box::row()
                           .add(welcome.dontShowAgain)
                           .spacer()
                           .add(welcome.previous)
                           .addFitting(welcome.next,
                                       {context.text("ww_bttn_next"), context.text("ww_bttn_end")})
                           .padding(Box::kMargin)),
              measurer);
}

void layOutAbout(layout::Context& context, const LaidOutWindows& windows, const layout::Measurer& measurer) {
    const AboutWindow& about = windows.about;
    auto links = Box::column(6).align(layout::Align::Center)
                     .add(Box::row()
                              .add(layout::linkButton(context, "about_bttn_online_help", WebPage::OnlineHelp))
                              .add(layout::linkButton(context, "about_bttn_contact", WebPage::ContactSupport)))
                     .add(Box::row()
                              .add(layout::linkButton(context, "about_bttn_follow", WebPage::Developer))
                              .add(layout::linkButton(context, "about_bttn_rate", WebPage::Review))
                              .add(layout::linkButton(context, "about_bttn_support", WebPage::SupportDevelopment)));
    // kAboutWidth is only a minimum; wider link rows can make the window wider.
    auto column = Box::column().padding(Box::kMargin).align(layout::Align::Center).minWidth(kAboutWidth);
    // The version lines beside the application's icon, which heads them, as
    // wide as the link buttons make the window: a large font widens both.
    const double inner = std::max(kAboutWidth - 2 * Box::kMargin, links.size(measurer).width);
    // The icon keeps its own frame size. The row spacing is counted with it, so icon plus version
    // lines fill exactly the inner width.
    const double iconWidth = about.appIcon->frame().width + Box::kRowSpacing;
    const double lines = inner - iconWidth;
    column.add(Box::row()
                   .add(about.appIcon, about.appIcon->frame().width, about.appIcon->frame().height)
                   .add(Box::column()
                            .add(about.versionLine, lines)
                            .add(about.ownerLine, lines)
                            .add(about.totalTitle, lines)
                            .add(windows.statistics.aboutTotal, lines)));
    // Set before the tip button is placed at its fixed 110 by 36 size.
    about.tipButton->accessibilityLabel = context.text("about_bttn_tip");
    column.add(Box::row().add(about.creditsButton).add(about.tipButton, 110, 36));
    column.add(std::move(links));
    // The debug toggle is placed only when the console made one.
    if (windows.debugConsole.toggle) {
        column.add(windows.debugConsole.toggle);
    }
    fitWindow(about.window, column, measurer);

    // The credits window is laid out only when it has a content view. Its text fields wrap at
    // About's inner width; other views keep their natural size, aligned to the end.
    if (about.credits->contentView()) {
        auto credits = Box::column().padding(Box::kMargin).align(layout::Align::End);
        for (const auto& view : about.credits->contentView()->subviews()) {
            if (dynamic_cast<ui::TextField*>(view.get()) != nullptr) {
                credits.add(view, inner);
            } else {
                credits.add(view);
            }
        }
        fitWindow(about.credits, credits, measurer);
    }
}

void layOutSheets(layout::Context& context, const LaidOutWindows& windows, const layout::Measurer& measurer) {
    const DurationSheet& duration = windows.durationSheet;
    // Both duration fields are given a width of 60 before measuring, so their captioned boxes have
    // a known width.
    duration.hours->setFrameSize({60, 0});
    duration.minutes->setFrameSize({60, 0});
    fitWindow(duration.sheet,
              Box::column()
                  .padding(Box::kMargin)
                  .add(Box::row()
                           .add(layout::captioned(context, "other_time_hours_caption", duration.hours))
                           .gap(Box::kMargin)
                           .add(layout::captioned(context, "other_time_minutes_caption", duration.minutes)))
                  .add(Box::row().spacer().add(duration.okButton)),
              measurer);
    const CustomImageSheet& images = windows.customImageSheet;
    // The two 90 by 90 image wells stand side by side, 40 apart, each under its caption. Cancel
    // and Save are pushed to the right by the spacer.
    fitWindow(images.sheet,
              Box::column()
                  .padding(Box::kMargin)
                  .add(Box::row(40)
                           .add(Box::column(4).align(layout::Align::Center)
                                    .add(layout::caption(context, "cust_img_inactive_caption"))
                                    .add(images.inactiveWell, 90, 90))
                           .add(Box::column(4).align(layout::Align::Center)
                                    .add(layout::caption(context, "cust_img_active_caption"))
                                    .add(images.activeWell, 90, 90)))
                  .add(Box::row().spacer().add(images.cancelButton).add(images.saveButton)),
              measurer);
    // The wells reuse their caption texts as accessibility labels.
    images.inactiveWell->accessibilityLabel = context.text("cust_img_inactive_caption");
    images.activeWell->accessibilityLabel = context.text("cust_img_active_caption");
}

void layOutPopovers(layout::Context& context, const LaidOutWindows& windows, const layout::Measurer& measurer) {
    ScreenSaverExceptionLists& exceptionLists = windows.exceptionLists;
    const CustomDurationPopover& custom = windows.customDuration;
    custom.hours->setFrameSize({60, 0});
    custom.minutes->setFrameSize({60, 0});
    // The "for" part and the "until" part are laid out into their own views. The slot that shows
    // either part takes the larger width and the larger height, so switching parts never resizes
    // the popover. For example, 200×50 and 260×40 give a slot of 260×50.
    const auto forSize = Box::row()
                             .add(layout::captioned(context, "other_time_hours_caption", custom.hours))
                             .add(layout::captioned(context, "other_time_minutes_caption", custom.minutes))
                             .layOut(*custom.forPart, measurer);
    auto until = Box::row().add(layout::captioned(context, "other_time_clock_caption", custom.timePicker)).add(custom.clock);
    const auto untilSize = until.layOut(*custom.untilPart, measurer);
    const double width = std::max(forSize.width, untilSize.width);
    const double height = std::max(forSize.height, untilSize.height);
    custom.typeSelector->accessibilityLabel = context.text("other_time_type_label");
    fitPopover(custom.popover, custom.view,
               Box::column()
                   .padding(12)
                   .add(Box::row().spacer().add(custom.typeSelector).spacer())
                   .add(custom.shownPart, width, height)
                   .add(Box::row().spacer().add(custom.startButton)),
               measurer);
    RunningApps& pickers = windows.runningApps;
    // The running-application picker is laid out only when both its view and its table exist.
    if (pickers.runningAppView && pickers.runningAppTable) {
        // Titled and sized before measuring, so the checkbox and the search field enter the layout
        // at their final widths.
        pickers.dontShowHelperApps->setTitle(context.text("apps_hide_helpers"));
        pickers.sessionAppPickSearch->setFrameSize({200, 0});
        pickers.runningAppTable->accessibilityLabel = context.text("apps_list_label");
        const Ref<ui::View> startButton = layout::buttonSending(pickers.runningAppView.get(), "selectRunningApp:");
        fitPopover(pickers.runningAppsPopover, pickers.runningAppView,
                   Box::column()
                       .padding(12)
                       .add(layout::withHelp(context, layout::captioned(context, "apps_search_caption", pickers.sessionAppPickSearch),
                                             26))
                       .add(pickers.runningAppTable, 320, 300)
                       .add(Box::row().add(pickers.dontShowHelperApps).spacer().add(startButton)),
                   measurer);
    }
    // Both exception-list popovers share this layout. It does nothing when a popover has no view
    // or no table.
    const auto exceptions = [&](const Ref<ui::Popover>& popover, const Ref<ui::View>& view,
                                const Ref<ui::TableView>& table, const Ref<ui::SegmentedControl>& addRemove,
                                const Ref<ui::Button>& extra) {
        if (!view || !table) {
            return;
        }
        // The accessibility name is the caption text with its last character dropped.
        std::string name = context.text("ss_exc_list_caption");
        name.pop_back();
        // The table gets the name first, and the chained assignment then gives the same name to
        // the add/remove control.
        addRemove->accessibilityLabel = table->accessibilityLabel = name;
        // The list spans the popover, as wide as its caption and "?" make it
        // in the desktop's font: it keeps no width of its own beside them.
        auto captionRow = layout::withHelp(context, layout::caption(context, "ss_exc_list_caption"), 25);
        // A caption row 300 wide makes the list 300 wide; a row 200 wide still gets the 240
        // minimum.
        const double listWidth = std::max(kExceptionListMinWidth, captionRow.size(measurer).width);
        auto list = Box::column(4).add(table, listWidth, kExceptionListHeight)
                        .add(Box::row().add(addRemove).spacer().add(extra));
        // When the table sits in a container other than the popover's view, that container is
        // handed to group, so the table is placed through it rather than directly in the popover.
        if (table->superview() != nullptr && table->superview() != view.get()) {
            list.group(std::static_pointer_cast<ui::View>(table->superview()->shared_from_this()));
        }
        fitPopover(popover, view,
                   Box::column().padding(30, 12, 12, 12).add(std::move(captionRow)).add(std::move(list)), measurer);
    };
    // The main list has no extra button, so its button row holds only the add/remove control.
    exceptions(exceptionLists.screenSaverExcPopover, exceptionLists.screenSaverExcPopView,
               exceptionLists.screenSaverExceptionAppsTable,
               exceptionLists.ssExcAddRemove, nullptr);
    // The copy button is titled before layout so that its measured width includes the title.
    if (exceptionLists.trigger_ssExceptionsCopy) {
        exceptionLists.trigger_ssExceptionsCopy->setTitle(context.text("ss_exc_copy"));
    }
    exceptions(exceptionLists.trigger_screenSaverExcPopover, exceptionLists.trigger_screenSaverExcPopView,
               exceptionLists.trigger_screenSaverExceptionAppsTable, exceptionLists.trigger_ssExcAddRemove,
               exceptionLists.trigger_ssExceptionsCopy);
}

}  // namespace

void layOutWindows(layout::Context& context, const LaidOutWindows& windows) {
    // One measurer is made from the context and shared by every window, sheet and popover.
    const layout::Measurer measurer = layout::measurerOf(context);
    layOutWelcome(context, windows.welcome, measurer);
    layOutAbout(context, windows, measurer);
    layOutSheets(context, windows, measurer);
    layOutPopovers(context, windows, measurer);
}
