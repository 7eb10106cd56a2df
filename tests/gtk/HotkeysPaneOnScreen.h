#pragma once

// The Hotkeys pane of the launched controller on the virtual display.

#include <optional>

#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "features/hotkeys/Hotkeys.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "tests/gtk/LayoutOnScreen.h"
#include "tests/gtk/ShownByGtk.h"

class HotkeysPaneOnScreen : public LayoutOnScreen {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        if (GtkDesktop::shared()->onWayland()) GTEST_SKIP() << "key grabs are an X display's";
        LayoutOnScreen::SetUp();
    }

    // The Hotkeys pane on screen, its toolbar item clicked.
    GtkWindow* hotkeysPane() const {
        app().windows().showPreferencesWindow();
        const auto& window = *app().prefs().prefsWindow;
        GtkWindow* shown = shownWindow(window);
        GtkWidget* button = presenters().toolbarButtonOf(window, "4Hotkeys");
        if (shown == nullptr || button == nullptr) return nullptr;
        GtkDesktop::shared()->clickWidget(button);
        pumpUntil([&] { return app().prefs().prefsToolbar->selectedItemIdentifier() == "4Hotkeys"; });
        settle();
        return shown;
    }
    // The note's label as GTK draws it; nothing while it is not on screen.
    std::optional<shown::Label> drawnNote(size_t index) const {
        GtkWidget* widget = presenters().widgetOf(*app().hotkeys().refusalNotes[index]);
        if (widget == nullptr || !gtk_widget_get_mapped(widget)) return std::nullopt;
        return shown::label(widget);
    }
    // The recorder's words as GTK draws them.
    std::string drawnKeys(const platform::ui::ShortcutRecorder& recorder) const {
        GtkWidget* widget = presenters().widgetOf(recorder);
        return widget != nullptr ? gtk_button_get_label(GTK_BUTTON(widget)) : "";
    }
};
