#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KissShapes.h"
#include "drawing/welcome/WelcomeFrame.h"

// The thank-you picture for the light appearance.

void StatusIconKit::drawKissLightWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    using namespace drawing::welcome;
    drawFramed(ctx, frame, resizing, [&] { kiss::paintThankYou(ctx, kFloorRuleLight); });
}
