#include <memory>
#include <string>
#include <string_view>

#include "app/AppDelegate.h"
#include "interface/StatisticsInterface.h"
#include "platform/foundation/Strings.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {

constexpr double kRowHeight = 26.0;
constexpr double kPaneWidth = 560.0;

// Appends rows below what a view already holds; the view grows with them.
class RowStacker {
public:
    explicit RowStacker(ui::View& view) : view_(view), nextY_(view.frame().height) {}

    void add(const Ref<ui::View>& row, double x = 20.0, double width = kPaneWidth - 40.0) {
        row->setFrame({x, nextY_, width, kRowHeight - 4.0});
        view_.addSubview(row);
    }
    void next() {
        nextY_ += kRowHeight;
        view_.setFrameSize({std::max(view_.frame().width, kPaneWidth), nextY_});
    }

private:
    ui::View& view_;
    double nextY_;
};

std::string text(AppDelegate& app, std::string_view key) {
    const auto& strings = app.platform().strings;
    return strings ? strings->localized(key) : std::string(key);
}

// A caption on the left and its value label on the right of one row.
Ref<ui::TextField> captionedValue(AppDelegate& app, RowStacker& rows, std::string_view captionKey) {
    rows.add(ui::TextField::label(text(app, captionKey)), 20.0, 200.0);
    auto value = ui::TextField::label("");
    rows.add(value, 230.0, kPaneWidth - 250.0);
    rows.next();
    return value;
}

}  // namespace

void buildStatisticsPane(AppDelegate& app) {
    if (!app.prefsStatsView) {
        ui::View* holder = app.pStat_EnableCollection ? app.pStat_EnableCollection->superview() : nullptr;
        app.prefsStatsView = holder ? std::static_pointer_cast<ui::View>(holder->shared_from_this())
                                    : std::make_shared<ui::View>(platform::graphics::Rect{0, 0, kPaneWidth, 0});
    }
    RowStacker rows(*app.prefsStatsView);
    app.aboutHowLongPrefs = ui::TextField::label("");
    rows.add(app.aboutHowLongPrefs);
    rows.next();
    app.pStat_TotalSess = captionedValue(app, rows, "pref_stat_lbl_sessions");
    app.pStat_AvgSessDur = captionedValue(app, rows, "pref_stat_lbl_average");
    app.pStat_ResetStatistics = ui::Button::push(text(app, "pref_stat_reset"));
    app.pStat_ResetStatistics->setAction([&app](platform::Object* sender) { app.resetStatistics(sender); },
                                         "resetStatistics:");
    rows.add(app.pStat_ResetStatistics, 20.0, 200.0);
    rows.next();

    app.aboutHowLong = ui::TextField::label("");
    if (app.aboutWindow && app.aboutWindow->contentView()) {
        ui::View& about = *app.aboutWindow->contentView();
        app.aboutHowLong->setFrame({20, 30, about.frame().width - 40, 36});
        about.addSubview(app.aboutHowLong);
    }

    if (app.pStat_EnableCollection) {
        // The checkbox keeps what it did before (saving the preferences) and
        // switches counting first.
        const ui::Action previous = app.pStat_EnableCollection->action();
        app.pStat_EnableCollection->setAction(
            [&app, previous](platform::Object* sender) {
                app.enableDisableStatistics(sender);
                previous.send(sender);
            },
            "enableDisableStatistics:");
    }
}
