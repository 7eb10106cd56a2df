#pragma once

#include <memory>

class AppDelegate;
class TriggersPaneHost;

// The controller's side of the Triggers pane: its session, engine, stored
// lists, windows and machine values.
std::unique_ptr<TriggersPaneHost> makeTriggersPaneLink(AppDelegate& app);
