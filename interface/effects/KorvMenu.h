#pragma once

#include "platform/ui/Menu.h"

// A menu that keeps working while a modal alert or panel runs.
class KorvMenu : public platform::ui::Menu {
public:
    using Menu::Menu;

    bool worksWhenModal() const override { return true; }
};
