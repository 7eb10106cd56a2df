/*
 * Builds the debug console window and the About window's debug-mode checkbox into a DebugConsole:
 * a table bound to the console's rows controller sits above a bar holding the auto-scroll checkbox
 * and a clear button. The clear button's and toggle's actions capture the console by reference, so
 * it must outlive both windows. Without an application nothing is built.
 */
#include "interface/DebugConsoleWindow.h"

#include <memory>
#include <string>
#include <string_view>

#include "interface/AboutWindow.h"
#include "interface/debug/DebugConsole.h"
#include "interface/InterfaceBuilder.h"
#include "platform/Platform.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::Ref;
using platform::graphics::Rect;

namespace {

// The window is 640 by 400 points; the bottom 32 hold the bar and the table fills the 368 above
// it.
constexpr double kConsoleWidth = 640.0;
constexpr double kHeight = 400.0;
constexpr double kBarHeight = 32.0;


// A column the user cannot edit, headed by the localized title of titleKey.
Ref<ui::TableColumn> column(const InterfaceBuilder& b, std::string identifier, std::string_view titleKey,
                            double width) {
    auto result = std::make_shared<ui::TableColumn>(std::move(identifier), b.text(titleKey));
    result->setWidth(width);
    result->setEditable(false);
    return result;
}

}  // namespace

void buildDebugConsole(const InterfaceBuilder& b, DebugConsole& console, const AboutWindow& about) {
    platform::Platform& platform = b.platform();
    if (!platform.application) {
        return;
    }
    // The rows controller is made before the table binds to it.
    console.rows = std::make_shared<ui::ArrayController<platform::Value>>();

    console.table = std::make_shared<ui::TableView>(Rect{0, kBarHeight, kConsoleWidth, kHeight - kBarHeight});
    console.table->addTableColumn(column(b, "Source", "console_col_source", 60.0));
    console.table->addTableColumn(column(b, "Message", "console_col_message", 440.0));
    // The three widths add up to 620 points of the 640-point window.
    console.table->addTableColumn(column(b, "Date", "console_col_date", 120.0));
    // The console owns both and lives longer than the binding is used.
    console.table->bind(console.rows.get());

    console.autoScroll = ui::Button::checkbox(b.text("console_auto_scroll"));
    console.autoScroll->setFrame({12, 6, 240, 20});
    // Auto-scroll starts on.
    console.autoScroll->setState(ui::ControlState::On);

    auto clear = ui::Button::push(b.text("console_clear"));
    // x = 640 - 112 = 528, so the 100-point button ends 12 points from the right edge, as the
    // checkbox starts 12 points from the left.
    clear->setFrame({kConsoleWidth - 112, 4, 100, 24});
    clear->identifier = "clearConsole";
    clear->setAction([&console](platform::Object*) { console.clear(); }, "clearConsole:");

    auto content = std::make_shared<ui::View>(Rect{0, 0, kConsoleWidth, kHeight});
    content->addSubview(console.table);
    content->addSubview(console.autoScroll);
    content->addSubview(clear);

    console.window = std::make_shared<ui::Window>(*platform.application, Rect{0, 0, kConsoleWidth, kHeight});
    console.window->setTitle(b.text("console_window_title"));
    console.window->identifier = "debugConsole";
    console.window->setContentView(content);
    console.window->center();

    // The toggle gets no frame here; it lives in the About window, not the console window.
    console.toggle = ui::Button::checkbox(b.text("about_debug_mode"));
    console.toggle->setAction([&console](platform::Object* sender) { console.switchMode(sender); },
                              "enableDisableDebugMode:");
    // Without an About window content view the toggle is still made but added nowhere.
    if (about.window && about.window->contentView()) {
        about.window->contentView()->addSubview(console.toggle);
    }
}
