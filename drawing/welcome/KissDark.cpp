#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KissShapes.h"
#include "drawing/welcome/WelcomeFrame.h"

// The thank-you picture for the dark appearance.

void StatusIconKit::drawKissDarkWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::welcome::drawFramed(ctx, frame, resizing, [&] {
        const drawing::welcome::Palette palette{
            drawing::welcome::kFloorRuleDark,   // floor rule
            {1, 0.239, 0.263, 1},               // heart
            {0.843, 0.18, 0.18, 1},             // shaded right side of the heart
            {0.275, 0.275, 0.286, 1},           // eyes and smile
            {0.859, 0.6, 0.459, 1},             // rear fingers
            {0.969, 0.69, 0.506, 1},            // light strips on the rear fingers
            {1, 0.784, 0.624, 1},               // palms with wrist, thumb and front finger
            {1, 0.725, 0.541, 1},               // shading on the palms
        };
        drawing::welcome::kiss::paintThankYou(ctx, palette);
    });
}
