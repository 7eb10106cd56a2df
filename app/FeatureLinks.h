#pragma once

#include <memory>

class AbsentUserAnswers;
class AppDelegate;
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
std::unique_ptr<FeatureTracer> makeConsoleTracer(AppDelegate& app);
std::unique_ptr<RizorAvudeSession> makeRizorAvudeLink(AppDelegate& app);
std::unique_ptr<CompanionSession> makeCompanionLink(AppDelegate& app);
std::unique_ptr<HotkeySession> makeHotkeysLink(AppDelegate& app);
std::unique_ptr<NotificationsSession> makeNotificationsLink(AppDelegate& app);
std::unique_ptr<ScriptSession> makeScriptingLink(AppDelegate& app);
std::unique_ptr<RunningAppsSession> makeRunningAppsLink(AppDelegate& app);
std::unique_ptr<ScreenSaverExceptionSession> makeScreenSaverExceptionsLink(AppDelegate& app);
std::unique_ptr<AbsentUserAnswers> makeAlertAnswers(AppDelegate& app);
