#include "interface/layout/InterfaceLayout.h"

#include "app/AppDelegate.h"
#include "features/CheckboxSetting.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverDelay.h"
#include "interface/help/HelpButton.h"
#include "interface/layout/TriggerEditorLayout.h"
#include "interface/preferences/WithoutPanel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {

// Every pass places the same views: what the layout makes itself is made on
// the first pass and taken again, in the same order, on the later ones.
template <class T, class Make>
Ref<T> madeOnce(AppDelegate& app, Make make) {
    auto& made = app.layoutState.madeViews;
    const size_t next = app.layoutState.madeTaken++;
    if (next < made.size()) {
        if (auto kept = std::dynamic_pointer_cast<T>(made[next])) {
            return kept;
        }
        made.resize(next);
    }
    Ref<T> view = make();
    made.push_back(view);
    return view;
}

// Laid out again, the preferences window takes the new size of the pane it shows.
void refitPreferences(AppDelegate& app) {
    if (app.prefs().prefsViews.empty()) {
        return;  // the launch lists the panes after their first layout
    }
    app.buildPrefsViews();
    if (!app.prefs().prefsWindow || !app.prefs().prefsWindow->isVisible()) {
        return;
    }
    const Ref<ui::View> shown = app.prefs().prefsWindow->contentView();
    for (const auto& entry : app.prefs().prefsViews) {
        if (entry.view == shown) {
            const auto frame = app.prefs().prefsWindow->frame();
            app.prefs().prefsWindow->setFrame({frame.x, frame.y + frame.height - entry.height, entry.width, entry.height});
        }
    }
    // The Sessions pane's height follows the group it shows.
    if (shown == app.prefs().prefsSessionView) {
        app.updatePrefsSessionsView(&app);
    }
}

void layOutTriggerEditorPart(AppDelegate& app) {
    layOutTriggerEditor(app.triggers(), app.screenSaver(),
                        {layout::measurerOf(app), [&app](const std::string& text) { return layout::label(app, text); },
                         [&app](std::string_view key) { return app.localizedText(key); }});
}

// The trigger editor first: laid out again on its own (a criterion editor
// opening with new items), it takes the same made views from the start.
void layOutAll(AppDelegate& app) {
    app.layoutState.madeTaken = 0;
    layOutTriggerEditorPart(app);
    layOutPreferencePanes(app);
    layOutWindows(app);
    refitPreferences(app);
}

}  // namespace

void layOutInterface(AppDelegate& app) {
    addEditorHelpButtons(app.triggers(), [&app](int64_t topic) { return makeHelpButton(app, topic); });
    if (!app.platform().textMeasurer) {
        return;
    }
    showWithoutPanel(app);
    layOutAll(app);
    // A front end that draws the controls, or a new font, text scale or theme
    // of the desktop, measures them anew: the interface is laid out again,
    // shown windows with it.
    platform::NotificationCenter* center = app.platform().localCenter.get();
    if (center != nullptr && app.layoutState.metricsObservation == 0) {
        app.layoutState.metricsObservation = center->addObserver(
            std::string(ui::Application::controlMetricsDidChangeNotification), nullptr,
            [&app](const platform::Notification&) { layOutAll(app); });
    }
}

void layOutInterfaceAgain(AppDelegate& app) {
    if (app.platform().textMeasurer) layOutAll(app);
}

void layOutTriggerEditorAgain(AppDelegate& app) {
    if (!app.platform().textMeasurer) {
        return;
    }
    app.layoutState.madeTaken = 0;
    layOutTriggerEditorPart(app);
}

namespace layout {

Measurer measurerOf(AppDelegate& app) {
    const ui::Application* application = app.platform().application.get();
    return {*app.platform().textMeasurer, application != nullptr ? application->controlMeasurer() : nullptr,
            &app.layoutState.chosenSizes};
}

void fitWindow(const Ref<ui::Window>& window, const Box& box, const Measurer& measurer) {
    if (!window || !window->contentView()) {
        return;
    }
    const auto size = box.layOut(*window->contentView(), measurer);
    const auto frame = window->frame();
    window->setFrame({frame.x, frame.y, size.width, size.height});
}

Ref<ui::TextField> caption(AppDelegate& app, std::string_view key) { return label(app, app.localizedText(key)); }

Ref<ui::TextField> label(AppDelegate& app, const std::string& text) {
    auto made = madeOnce<ui::TextField>(app, [&] { return ui::TextField::label(text); });
    made->setStringValue(text);
    return made;
}

Ref<ui::Button> helpButton(AppDelegate& app, int64_t topic) {
    return madeOnce<ui::Button>(app, [&] { return makeHelpButton(app, topic); });
}

Ref<ui::View> buttonSending(const ui::View* container, std::string_view action) {
    if (container == nullptr) {
        return nullptr;
    }
    for (const auto& view : container->subviews()) {
        const auto* button = dynamic_cast<const ui::Button*>(view.get());
        if (button != nullptr && button->action().name == action) {
            return view;
        }
    }
    return nullptr;
}

std::string captionName(std::string caption) {
    if (!caption.empty() && caption.back() == ':') {
        caption.pop_back();
    }
    return caption;
}

Box captioned(AppDelegate& app, std::string_view captionKey, const Ref<ui::View>& control) {
    auto label = caption(app, captionKey);
    if (control) {
        control->accessibilityLabel = captionName(label->stringValue());
    }
    return Box::row().add(label).add(control);
}

Ref<ui::Button> linkButton(AppDelegate& app, std::string_view titleKey, WebPage page) {
    auto button = madeOnce<ui::Button>(app, [&] { return ui::Button::push(app.localizedText(titleKey)); });
    button->setAction(webPageAction(app.platform(), page));
    return button;
}

std::string longestScreenSaverDelayText(const ScreenSaver& screenSaver) {
    return screenSaver.delayText(kWidestScreenSaverDelayMinutes);
}

Box withHelp(AppDelegate& app, Box row, int64_t topic) {
    return Box::row().add(std::move(row)).spacer().add(helpButton(app, topic));
}

Box withHelp(AppDelegate& app, const Ref<ui::View>& view, int64_t topic) {
    return Box::row().add(view).spacer().add(helpButton(app, topic));
}

Box checkboxRow(AppDelegate& app, const CheckboxSetting& setting) { return paneRow(app, PaneRow::checkbox(setting)); }

}  // namespace layout
