/*
 * Makes the "?" push button. Its title is localized, or is the raw key when there is no strings
 * table. Its tag is the topic and a click calls displayHelpMessage. When strings exist, its
 * accessibility label is the topic's title.
 */
#include "interface/help/HelpButton.h"

#include <string>

#include "interface/help/HelpActions.h"
#include "interface/help/KorvHelpMessages.h"
#include "platform/Platform.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"

namespace ui = platform::ui;

platform::Ref<ui::Button> makeHelpButton(platform::Platform& platform, int64_t topic) {
    const std::string title = platform.strings ? platform.strings->localized("pref_help_button") : "pref_help_button";
    auto button = ui::Button::push(title);
    button->setTag(topic);
    button->setAction([&platform](platform::Object* sender) { displayHelpMessage(platform, sender); },
                      "displayHelpMessage:");
    if (platform.strings) {
        button->accessibilityLabel = KorvHelpMessages::getMessage(platform, topic)[0];
    }
    return button;
}
