#include "triggers/editor/TriggerEditorInterface.h"

#include <memory>

#include "app/AppDelegate.h"
#include "interface/InterfaceBuilder.h"

namespace ui = platform::ui;

void buildTriggerEditor(InterfaceBuilder& builder) {
    AppDelegate& app = builder.app();
    // The device editors: each view holds its pop-up.
    app.triggerType_usbDevice = std::make_shared<ui::View>(platform::graphics::Rect{0, 0, 360, 90});
    app.triggerUSBDevice_Selector = std::make_shared<ui::PopUpButton>();
    app.triggerType_usbDevice->addSubview(app.triggerUSBDevice_Selector);
    app.triggerBluetooth_Selector = std::make_shared<ui::PopUpButton>();
    app.triggerAudio_Selector = std::make_shared<ui::PopUpButton>();
}
