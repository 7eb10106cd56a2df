#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/Action.h"

namespace platform {
struct Platform;
class StringsTable;
}  // namespace platform

namespace platform::ui {
class Button;
class Menu;
struct SystemVersion;
}  // namespace platform::ui

// The help topics: a topic is a HelpMessageId from 1 to 48 whose title and
// body are the strings keys <stem>_title and <stem>_body. Each pane's help
// button pops up the topics of its pane; other help buttons carry one topic
// as their tag.
class KorvHelpMessages {
public:
    static constexpr int64_t kFirstTopic = 1;
    static constexpr int64_t kLastTopic = 48;

    // The topics of the help menu of the button with this tag, in menu order;
    // empty for a tag without a menu. The Sessions pane (tag 2) lists by its
    // picker's segment, then by the battery or the system version.
    static std::vector<int64_t> topicsForButtonTag(int64_t tag, int64_t segment, bool batteryPresent,
                                                   const platform::ui::SystemVersion& version);

    // Fills the menu with the button's topics (each item tagged with its id
    // and sending itemAction) and pops it up at (15, 15) of the button; a tag
    // without topics leaves the menu empty and shows nothing.
    static void showHelpMenu(platform::Platform& platform, platform::ui::Button& button,
                             const platform::Ref<platform::ui::Menu>& menu, int64_t segment,
                             const platform::ui::Action& itemAction);

    // The localized title and body of a topic (where no panel shows the icon,
    // the body that says how to reach Korvane then, if the topic has one); an
    // unknown id gives the generic went-wrong title and body.
    static std::array<std::string, 2> getMessage(const platform::StringsTable& strings,
                                                 const platform::ui::SystemVersion& version, int64_t id,
                                                 bool panelShowsIcon, bool globalShortcuts);

    // The topic as this desktop needs it told: whether a panel shows the icon
    // and whether the desktop delivers global shortcuts, read now.
    static std::array<std::string, 2> getMessage(platform::Platform& platform, int64_t id);
    static bool desktopDeliversShortcuts(const platform::Platform& platform);

    // The key of the text under `key` that tells how to reach Korvane here:
    // where no panel shows its icon, `key`_without_panel, and where the
    // desktop delivers no global shortcuts either, the variant that promises
    // no hotkey (`key`_without_panel_or_shortcuts); each where the table has it.
    static std::string reachTextKey(const platform::StringsTable& strings, const std::string& key,
                                    bool panelShowsIcon, bool globalShortcuts);
};
