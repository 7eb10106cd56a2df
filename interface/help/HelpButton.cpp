#include "interface/help/HelpButton.h"

#include "app/AppDelegate.h"
#include "interface/help/HelpActions.h"
#include "interface/help/KorvHelpMessages.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"

namespace ui = platform::ui;

platform::Ref<ui::Button> makeHelpButton(AppDelegate& app, int64_t topic) {
    auto button = ui::Button::push(app.localizedText("pref_help_button"));
    button->setTag(topic);
    platform::Platform& platform = app.platform();
    button->setAction([&platform](platform::Object* sender) { displayHelpMessage(platform, sender); },
                      "displayHelpMessage:");
    if (app.platform().strings) {
        button->accessibilityLabel = KorvHelpMessages::getMessage(platform, topic)[0];
    }
    return button;
}
