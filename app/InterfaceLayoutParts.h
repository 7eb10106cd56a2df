#pragma once

#include "interface/layout/LayoutContext.h"
#include "app/ControllerParts.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"

class ControllerParts;

// The controller's side of the interface's layout: it joins the passes of the
// trigger editor, the preference panes and the windows, all of which it owns.
class InterfaceLayoutParts final : public layout::InterfaceParts {
public:
    explicit InterfaceLayoutParts(ControllerParts& app) : app_(app) {}

    void layOutTriggerEditor() override;
    void layOutPreferencePanes() override;
    void layOutWindows() override;
    void refitPreferences() override;
    platform::Ref<platform::ui::Button> makeHelpButton(int64_t topic) override;

private:
    ControllerParts& app_;
};

// Lays out every window, pane, sheet and popover once everything is made and
// titled, after adding the trigger editor's help buttons, and again whenever
// the controls' metrics change.
void layOutInterface(ControllerParts& app);
