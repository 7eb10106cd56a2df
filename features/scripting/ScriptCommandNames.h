#pragma once

#include <array>
#include <optional>
#include <string_view>

// The commands a script can send, by their exact names. Korvane answers
// true to any other name, so the shell's client checks a name against this
// same table before it calls: a typing slip then says so instead of
// answering true and doing nothing.
enum class ScriptCommandId {
    StartNewSession,
    EndSession,
    GiveMolecule,
    SessionIsActive,
    SessionIsTrigger,
    SessionTimeRemaining,
    DisplaySleepAllowed,
    PreventDisplaySleep,
    AllowDisplaySleep,
    ScreenSaverAllowed,
    PreventScreenSaver,
    AllowScreenSaver,
    ClosedDisplayModeEnabled,
    EnableClosedDisplayMode,
    DisableClosedDisplayMode,
    TriggersAreEnabled,
    EnableTriggers,
    DisableTriggers,
    RizorAvudeIsEnabled,
    EnableRizorAvude,
    DisableRizorAvude,
};

struct ScriptCommandName {
    std::string_view name;
    ScriptCommandId command;
};

inline constexpr std::array<ScriptCommandName, 21> kScriptCommandNames{{
    {"start new session", ScriptCommandId::StartNewSession},
    {"end session", ScriptCommandId::EndSession},
    {"give molecule", ScriptCommandId::GiveMolecule},
    {"session is active", ScriptCommandId::SessionIsActive},
    {"session is Trigger", ScriptCommandId::SessionIsTrigger},
    {"session time remaining", ScriptCommandId::SessionTimeRemaining},
    {"display sleep allowed", ScriptCommandId::DisplaySleepAllowed},
    {"prevent display sleep", ScriptCommandId::PreventDisplaySleep},
    {"allow display sleep", ScriptCommandId::AllowDisplaySleep},
    {"screen saver allowed", ScriptCommandId::ScreenSaverAllowed},
    {"prevent screen saver", ScriptCommandId::PreventScreenSaver},
    {"allow screen saver", ScriptCommandId::AllowScreenSaver},
    {"closed display mode enabled", ScriptCommandId::ClosedDisplayModeEnabled},
    {"enable closed display mode", ScriptCommandId::EnableClosedDisplayMode},
    {"disable closed display mode", ScriptCommandId::DisableClosedDisplayMode},
    {"Triggers are enabled", ScriptCommandId::TriggersAreEnabled},
    {"enable Triggers", ScriptCommandId::EnableTriggers},
    {"disable Triggers", ScriptCommandId::DisableTriggers},
    {"Rizor Avude is enabled", ScriptCommandId::RizorAvudeIsEnabled},
    {"enable Rizor Avude", ScriptCommandId::EnableRizorAvude},
    {"disable Rizor Avude", ScriptCommandId::DisableRizorAvude},
}};

// The command of that exact name (letters' case included); nullopt for any other text.
constexpr std::optional<ScriptCommandId> scriptCommandNamed(std::string_view name) {
    for (const ScriptCommandName& entry : kScriptCommandNames) {
        if (entry.name == name) return entry.command;
    }
    return std::nullopt;
}
