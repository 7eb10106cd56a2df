#pragma once


class ControllerParts;

// The global hotkeys bound to the controller's actions. Main thread only.
class HotkeysControl {
public:
    explicit HotkeysControl(ControllerParts& app) : app_(app) {}

    // --- app/HotkeysLink.cpp: the six global hotkeys (features/hotkeys/) ---------
    void setUpHotKeyBindings();

private:
    ControllerParts& app_;
};
