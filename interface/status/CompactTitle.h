#pragma once

#include <optional>
#include <string>
#include <utility>

class StatusMenu;

// The compact title as a panel asks for it, at every change of the interface
// (each second while the menu is open): made again only when the title or
// whether a session runs changed, as it changes only with them.
class CompactTitleSource {
public:
    explicit CompactTitleSource(const StatusMenu& status) : status_(&status) {}
    std::string operator()();

private:
    const StatusMenu* status_;
    std::optional<std::pair<std::string, bool>> madeFor_;  // the title and whether a session ran
    std::string made_;
};
