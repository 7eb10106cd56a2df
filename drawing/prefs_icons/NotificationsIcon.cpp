#include "drawing/StatusIconKit.h"
#include "drawing/prefs_icons/PaneIconFraming.h"
#include "drawing/prefs_icons/ScreenFrame.h"
#include "platform/graphics/Gradient.h"

// The Notifications pane's icon: the device screen frame with a warm screen,
// pale yellow at the top turning to orange at the bottom, and a plain red
// badge over the frame's top-right corner.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Gradient;
using namespace drawing::prefs_icons;

void StatusIconKit::drawNotificationsIconWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    paintPaneIcon(ctx, kPaneIconCanvas, frame, resizing, [&ctx](double) {
        const Color screenTop{1, 0.916, 0.736, 1};
        const Color screenBottom{0.986, 0.651, 0.417, 1};
        const Color badgeRed{0.961, 0.271, 0.227, 1};
        // The halfway colour sits at 0.47 of the way down, not at the middle.
        const Gradient screen{{{0, screenTop}, {0.47, screenTop.blended(0.5, screenBottom)}, {1, screenBottom}}};

        paintScreenFrame(
            ctx, [&](Context& c) { screen.drawInPath(c, screenRectanglePath(), -90); },
            [&](Context& c) {
                c.setFillColor(badgeRed);
                c.fillPath(BezierPath::oval({141.65, 142.7, 95.6, 95.5}));
            });
    });
}
