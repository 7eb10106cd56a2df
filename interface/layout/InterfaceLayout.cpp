/*
 * Runs layout passes over the interface's parts and supplies the helpers those passes build rows
 * from. Each full pass resets the made-view cursor in the context's state, then asks the parts to
 * lay out the trigger editor, the panes and the windows, and to refit the preferences, in that
 * order. The helpers that make captions, labels, help and link buttons go through madeOnce, so a
 * later pass gets back the views the first pass made, in the order it made them. The first full
 * pass also registers, just once, an observer that reruns the whole pass when the controls'
 * metrics change.
 */
#include "interface/layout/InterfaceLayout.h"

#include "features/CheckboxSetting.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverDelay.h"
#include "platform/Platform.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {

// Every pass places the same views: what the layout makes itself is made on
// the first pass and taken again, in the same order, on the later ones.
template <class T, class Make>
Ref<T> madeOnce(layout::Context& context, Make make) {
    auto& made = context.state.madeViews;
    // The cursor indexes the kept list, so a view is matched by its place in the pass, not by what
    // it shows.
    const size_t next = context.state.madeTaken++;
    if (next < made.size()) {
        // A kept view of another type means this pass took a different path: every view from this
        // place on is dropped and made anew (kept 5, mismatch at 2, list cut to 2, then refilled).
        if (auto kept = std::dynamic_pointer_cast<T>(made[next])) {
            return kept;
        }
        made.resize(next);
    }
    Ref<T> view = make();
    made.push_back(view);
    return view;
}

// The trigger editor first: laid out again on its own (a criterion editor
// opening with new items), it takes the same made views from the start.
void layOutAll(layout::Context& context) {
    // Without this reset a second pass would make new views after the first pass's ones instead of
    // taking those again.
    context.state.madeTaken = 0;
    layout::InterfaceParts& parts = context.parts();
    parts.layOutTriggerEditor();
    parts.layOutPreferencePanes();
    parts.layOutWindows();
    parts.refitPreferences();
}

}  // namespace

void layOutInterfaceFollowingMetrics(layout::Context& context) {
    layOutAll(context);
    // A front end that draws the controls, or a new font, text scale or theme
    // of the desktop, measures them anew: the interface is laid out again,
    // shown windows with it.
    platform::NotificationCenter* center = context.platform().localCenter.get();
    // metricsObservation stays nonzero once registered, so later calls add no second observer; the
    // lambda holds the context by reference, so the context must outlive the observation.
    if (center != nullptr && context.state.metricsObservation == 0) {
        context.state.metricsObservation = center->addObserver(
            std::string(ui::Application::controlMetricsDidChangeNotification), nullptr,
            [&context](const platform::Notification&) { layOutAll(context); });
    }
}

void layOutInterfaceAgain(layout::Context& context) {
    // A pass needs the platform's text measurer; without one nothing is laid out again.
    if (context.platform().textMeasurer) layOutAll(context);
}

void layOutTriggerEditorAgain(layout::Context& context) {
    if (!context.platform().textMeasurer) {
        return;
    }
    // The trigger editor is laid out first in a full pass, so after this reset it takes back the
    // views at the head of the list.
    context.state.madeTaken = 0;
    context.parts().layOutTriggerEditor();
}

namespace layout {

std::string Context::text(std::string_view key) const {
    return platform_.strings ? platform_.strings->localized(key) : std::string(key);
}

Measurer measurerOf(Context& context) {
    // The text measurer is dereferenced, so it must be set; with no application the measurer gets
    // no toolkit and measures texts only.
    const ui::Application* application = context.platform().application.get();
    return {*context.platform().textMeasurer, application != nullptr ? application->controlMeasurer() : nullptr,
            &context.state.chosenSizes};
}

void fitWindow(const Ref<ui::Window>& window, const Box& box, const Measurer& measurer) {
    if (!window || !window->contentView()) {
        return;
    }
    const auto size = box.layOut(*window->contentView(), measurer);
    const auto frame = window->frame();
    // The window keeps its origin and takes only the width and height the box laid out.
    window->setFrame({frame.x, frame.y, size.width, size.height});
}

Ref<ui::TextField> caption(Context& context, std::string_view key) { return label(context, context.text(key)); }

Ref<ui::TextField> label(Context& context, const std::string& text) {
    auto made = madeOnce<ui::TextField>(context, [&] { return ui::TextField::label(text); });
    // A kept label gets the text set on each pass, as the text passed in can change while the view
    // is taken again.
    made->setStringValue(text);
    return made;
}

Ref<ui::Button> helpButton(Context& context, int64_t topic) {
    return madeOnce<ui::Button>(context, [&] { return context.parts().makeHelpButton(topic); });
}

Ref<ui::View> buttonSending(const ui::View* container, std::string_view action) {
    if (container == nullptr) {
        return nullptr;
    }
    for (const auto& view : container->subviews()) {
        // Only the container's direct subviews are searched, and the first button whose action
        // name matches wins.
        const auto* button = dynamic_cast<const ui::Button*>(view.get());
        if (button != nullptr && button->action().name == action) {
            return view;
        }
    }
    return nullptr;
}

std::string captionName(std::string caption) {
    // Only one closing colon is removed: "Delay:" gives "Delay", and an empty caption stays empty.
    if (!caption.empty() && caption.back() == ':') {
        caption.pop_back();
    }
    return caption;
}

Box captioned(Context& context, std::string_view captionKey, const Ref<ui::View>& control) {
    auto label = caption(context, captionKey);
    // A null control still gets its caption row; only its accessibility name is skipped.
    if (control) {
        control->accessibilityLabel = captionName(label->stringValue());
    }
    return Box::row().add(label).add(control);
}

Ref<ui::Button> linkButton(Context& context, std::string_view titleKey, WebPage page) {
    auto button = madeOnce<ui::Button>(context, [&] { return ui::Button::push(context.text(titleKey)); });
    // The action is set on each pass, also on a button taken again.
    button->setAction(webPageAction(context.platform(), page));
    return button;
}

std::string longestScreenSaverDelayText(const ScreenSaver& screenSaver) {
    return screenSaver.delayText(kWidestScreenSaverDelayMinutes);
}

Box withHelp(Context& context, Box row, int64_t topic) {
    // The spacer takes the room beyond the content, pushing the help button to the row's right
    // edge.
    return Box::row().add(std::move(row)).spacer().add(helpButton(context, topic));
}

Box withHelp(Context& context, const Ref<ui::View>& view, int64_t topic) {
    return Box::row().add(view).spacer().add(helpButton(context, topic));
}

Box checkboxRow(Context& context, const CheckboxSetting& setting) {
    return paneRow(context, PaneRow::checkbox(setting));
}

}  // namespace layout
