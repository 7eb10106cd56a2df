#include "drawing/StatusIconKit.h"

// The preferences toolbar icons and the welcome window illustrations have
// their slots, operations and images already, but their artwork has not been
// drawn yet: until it lands each resizable form paints nothing.

void StatusIconKit::drawGeneralIconWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawTriggersIconWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawHotkeysIconWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawAppearanceIconWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawNotificationsIconWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawRizorAvudeIconWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawSessionsIconWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawStatsIconWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawVuvuzodoIconWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawKorvMenuDarkWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawKissDarkWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawKorvFeatures01DarkWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawKorvFeatures02DarkWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawKorvMenuLightWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawKissLightWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawKorvFeatures01LightWithFrame(Context&, Rect, IconResizing) {}
void StatusIconKit::drawKorvFeatures02LightWithFrame(Context&, Rect, IconResizing) {}
