#pragma once

#include <optional>
#include <string>
#include <utility>

class AppDelegate;

// The status item's title in three or four characters, for a panel that
// draws it into the item's small square picture and shows no text beside it:
// a timed session's time left (whole hours from ten hours, "h:mm" from one,
// the minutes below it, the seconds in the last minute; with seconds shown,
// "m:ss" below an hour; in the units format the unit letters in place of the
// colon, "1h05", "25m", "4m05"; whole units cut off as the title's own count,
// so both change together); any other title (a
// sign for the session's kind, a download's share) as it is; nothing while
// the title shows nothing.
std::string compactStatusTitle(const AppDelegate& app);

// The compact title as a panel asks for it, at every change of the interface
// (each second while the menu is open): made again only when the title or
// whether a session runs changed, as it changes only with them.
class CompactTitleSource {
public:
    explicit CompactTitleSource(const AppDelegate& app) : app_(&app) {}
    std::string operator()();

private:
    const AppDelegate* app_;
    std::optional<std::pair<std::string, bool>> madeFor_;  // the title and whether a session ran
    std::string made_;
};
