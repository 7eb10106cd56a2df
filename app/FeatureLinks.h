#pragma once

#include <memory>
#include "app/ControllerParts.h"

class AbsentUserAnswers;
class ControllerParts;
class FeatureTracer;
class CompanionSession;
class HotkeySession;
class NotificationsSession;
class RizorAvudeSession;
class RunningAppsSession;
class ScreenSaverExceptionSession;
class ScriptSession;

// The controller's sides of the features it holds: each answers its feature
// from the running session and the rest of the program.
std::unique_ptr<FeatureTracer> makeConsoleTracer(ControllerParts& app);
std::unique_ptr<RizorAvudeSession> makeRizorAvudeLink(ControllerParts& app);
std::unique_ptr<CompanionSession> makeCompanionLink(ControllerParts& app);
std::unique_ptr<HotkeySession> makeHotkeysLink(ControllerParts& app);
std::unique_ptr<NotificationsSession> makeNotificationsLink(ControllerParts& app);
std::unique_ptr<ScriptSession> makeScriptingLink(ControllerParts& app);
std::unique_ptr<RunningAppsSession> makeRunningAppsLink(ControllerParts& app);
std::unique_ptr<ScreenSaverExceptionSession> makeScreenSaverExceptionsLink(ControllerParts& app);
std::unique_ptr<AbsentUserAnswers> makeAlertAnswers(ControllerParts& app);
