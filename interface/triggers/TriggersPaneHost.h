#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

class KorvValues;

// What the Triggers pane asks of the controller that holds it: the running
// session and the engine, the stored lists, the sheets of the controller's
// windows, and the machine's current values the editors offer. Main thread
// only, except runOnMainLoop.
class TriggersPaneHost {
public:
    virtual ~TriggersPaneHost() = default;

    // --- The session and the engine ---------------------------------------------
    virtual bool sessionRunning() const = 0;
    virtual bool triggerSessionRunning() const = 0;
    // The trigger that started the running session, if one did.
    virtual const std::optional<std::string>& activeTrigger() const = 0;
    virtual void endSession() = 0;
    // Whether Triggers are on: the engine passes while they are.
    virtual bool engineRunning() const = 0;
    virtual void evaluateTriggers() = 0;
    virtual void passEngineAtNextSecond() = 0;
    // What the engine samples and watches follows the list and the editor on screen.
    virtual void followCPUSampling() = 0;
    virtual void followAppAndProcessMonitoring() = 0;
    virtual void followMountTable() = 0;
    // A running session takes the screen-saver exceptions again.
    virtual void followSessionScreenSaverExceptions() = 0;

    // --- The stored lists --------------------------------------------------------
    // Stores the trigger and drive lists; an edit in the trigger table (the
    // sender) runs its follow-ups.
    virtual void saveLists(platform::Object* sender) = 0;
    // The minus segment of an editable table: its list loses the selected row.
    virtual void removeSelectedRow(platform::Object* sender) = 0;

    // --- The controller's windows ---------------------------------------------------
    // Ends the sheets of the preferences and About windows.
    virtual void endSheets() = 0;
    // The sheet's Cancel button: its sheet ends and the editor starts over.
    virtual void cancelSheet(platform::Object* cancelButton) = 0;
    // The editor laid out again, its pop-ups having new items.
    virtual void layOutEditorAgain() = 0;
    // Runs the operation on the main loop, while the controller still exists.
    virtual void runOnMainLoop(std::function<void()> operation) = 0;

    // --- The machine -----------------------------------------------------------------
    virtual bool batteryInstalled() const = 0;
    // The network's, the displays' and the power's current values; none before
    // the controller is set up.
    virtual KorvValues* machineValues() const = 0;
};
