/*
 * Brings the application in front of all others at once.
 */
#include "interface/KorvAlert.h"

#include "platform/ui/Application.h"

void KorvAlert::makeKorvaneFrontmost(platform::ui::Application& application) { application.activate(true); }
