#pragma once

#include <string>

#include "platform/foundation/Object.h"

class ControllerParts;
class DebugConsole;

// The debug console as the controller writes to it. Main thread only.
class DebugTrace {
public:
    explicit DebugTrace(ControllerParts& app) : app_(app) {}

    // --- app/DebugTrace.cpp: the debug console (interface/debug/DebugConsole.h) ---
    bool debug() const;
    void updateConsole(const std::string& source, const std::string& message);
    void enableDisableDebugMode(platform::Object* sender);
    void clearConsole(platform::Object* sender);
    void resetConsole();
    void debugRow(const std::string& message);
    void debugCalled(const char* name);

private:
    ControllerParts& app_;
};
