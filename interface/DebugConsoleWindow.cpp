#include <memory>
#include <string>
#include <string_view>

#include "app/AppDelegate.h"
#include "interface/debug/DebugConsole.h"
#include "interface/StatisticsInterface.h"
#include "platform/foundation/Strings.h"

namespace ui = platform::ui;
using platform::Ref;
using platform::graphics::Rect;

namespace {

constexpr double kConsoleWidth = 640.0;
constexpr double kHeight = 400.0;
constexpr double kBarHeight = 32.0;


Ref<ui::TableColumn> column(AppDelegate& app, std::string identifier, std::string_view titleKey, double width) {
    auto result = std::make_shared<ui::TableColumn>(std::move(identifier), app.localizedText(titleKey));
    result->setWidth(width);
    result->setEditable(false);
    return result;
}

}  // namespace

void buildDebugConsole(AppDelegate& app) {
    if (!app.platform().application) {
        return;
    }
    DebugConsole& console = app.debugConsole();
    console.rows = std::make_shared<ui::ArrayController<platform::Value>>();

    console.table = std::make_shared<ui::TableView>(Rect{0, kBarHeight, kConsoleWidth, kHeight - kBarHeight});
    console.table->addTableColumn(column(app, "Source", "console_col_source", 60.0));
    console.table->addTableColumn(column(app, "Message", "console_col_message", 440.0));
    console.table->addTableColumn(column(app, "Date", "console_col_date", 120.0));
    // The console owns both and lives longer than the binding is used.
    console.table->bind(console.rows.get());

    console.autoScroll = ui::Button::checkbox(app.localizedText("console_auto_scroll"));
    console.autoScroll->setFrame({12, 6, 240, 20});
    console.autoScroll->setState(ui::ControlState::On);

    auto clear = ui::Button::push(app.localizedText("console_clear"));
    clear->setFrame({kConsoleWidth - 112, 4, 100, 24});
    clear->identifier = "clearConsole";
    clear->setAction([&app](platform::Object* sender) { app.clearConsole(sender); }, "clearConsole:");

    auto content = std::make_shared<ui::View>(Rect{0, 0, kConsoleWidth, kHeight});
    content->addSubview(console.table);
    content->addSubview(console.autoScroll);
    content->addSubview(clear);

    console.window = std::make_shared<ui::Window>(*app.platform().application, Rect{0, 0, kConsoleWidth, kHeight});
    console.window->setTitle(app.localizedText("console_window_title"));
    console.window->identifier = "debugConsole";
    console.window->setContentView(content);
    console.window->center();

    console.toggle = ui::Button::checkbox(app.localizedText("about_debug_mode"));
    console.toggle->setAction([&app](platform::Object* sender) { app.enableDisableDebugMode(sender); },
                                   "enableDisableDebugMode:");
    if (app.about().window && app.about().window->contentView()) {
        app.about().window->contentView()->addSubview(console.toggle);
    }
}
