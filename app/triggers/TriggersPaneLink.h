#pragma once

#include <memory>
#include "app/ControllerParts.h"

class ControllerParts;
class TriggersPaneHost;

// The controller's side of the Triggers pane: its session, engine, stored
// lists, windows and machine values.
std::unique_ptr<TriggersPaneHost> makeTriggersPaneLink(ControllerParts& app);
