#include "interface/layout/InterfaceLayout.h"

#include "app/AppDelegate.h"
#include "interface/help/HelpButton.h"

namespace ui = platform::ui;
using platform::Ref;

void layOutInterface(AppDelegate& app) {
    addEditorHelpButtons(app);
    if (!app.platform().textMeasurer) {
        return;
    }
    layOutPreferencePanes(app);
    layOutWindows(app);
    layOutTriggerEditor(app);
}

namespace layout {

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

Ref<ui::TextField> caption(AppDelegate& app, std::string_view key) { return ui::TextField::label(app.localizedText(key)); }

Box captioned(AppDelegate& app, std::string_view captionKey, const Ref<ui::View>& control) {
    auto label = caption(app, captionKey);
    if (control) {
        std::string name = label->stringValue();
        if (!name.empty() && name.back() == ':') {
            name.pop_back();
        }
        control->accessibilityLabel = name;
    }
    return Box::row().add(label).add(control);
}

Ref<ui::Button> linkButton(AppDelegate& app, std::string_view titleKey, void (AppDelegate::*action)(platform::Object*),
                           std::string name) {
    auto button = ui::Button::push(app.localizedText(titleKey));
    button->setAction([&app, action](platform::Object* sender) { (app.*action)(sender); }, std::move(name));
    return button;
}

Box withHelp(AppDelegate& app, Box row, int64_t topic) {
    return Box::row().add(std::move(row)).spacer().add(makeHelpButton(app, topic), kHelpButtonSize);
}

Box withHelp(AppDelegate& app, const Ref<ui::View>& view, int64_t topic) {
    return Box::row().add(view).spacer().add(makeHelpButton(app, topic), kHelpButtonSize);
}

}  // namespace layout
