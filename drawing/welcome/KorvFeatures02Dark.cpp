/*
 * Paints the more-features window in the dark appearance by filling a features02::Appearance and
 * handing it to the shared painters inside drawFramed. paintWindowAndPane draws the window and its
 * pane first. The toolbar then goes down in an order of its own: Statistics' icon comes before the
 * selection panel, and the labels of General, Sessions and Statistics come only after every icon.
 * Unlike the light picture, the floor rule is painted last, over the toolbar.
 */
#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KorvFeatures02Painting.h"
#include "drawing/welcome/WelcomeFrame.h"

// The more-features illustration in the dark appearance: the preferences
// window open at its Triggers pane, every checkbox ticked. After the table's
// texts the toolbar is painted item by item, the floor rule last.

void StatusIconKit::drawKorvFeatures02DarkWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    using namespace drawing::welcome;
    using features02::ToolbarItem;
    // The toolbar band and the table frame share one grey here, and tracedRowSquares stays off,
    // unlike the light picture.
    const features02::Appearance dark{
        .windowOuterEdge = {0.31, 0.31, 0.31, 1},
        .windowBody = {0.188, 0.188, 0.188, 1},
        .toolbarBand = {0.247, 0.247, 0.247, 1},
        .tableFrame = {0.247, 0.247, 0.247, 1},
        .plainRows = {0.118, 0.118, 0.118, 1},
        .stripedRows = {0.157, 0.157, 0.157, 1},
        .tableHeader = {0.169, 0.169, 0.169, 1},
        .checkboxFaces = {0.122, 0.396, 0.894, 1},
        .texts = {1, 1, 1, 1},
        .tracedRowSquares = false,
        .diskTile = {0.835, 0.835, 0.835, 1},
        .diskSpindle = {917.4, 702.56},
        .backKey = {0.918, 0.918, 0.918, 1},
        .clockRim = {0.835, 0.835, 0.835, 1},
        .appearanceTileLeft = 1450.97,
    };
    drawFramed(ctx, frame, resizing, [&] {
        features02::paintWindowAndPane(ctx, dark);

        features02::paintToolbarIcon(ctx, ToolbarItem::Statistics, dark);
        // Filled after the Statistics icon, so the panel is painted over that icon where they
        // overlap; the light picture places it at 684.79.
        fillShape(ctx, features02::selectionPanel(685.79), {0.325, 0.325, 0.325, 1});
        // Each of these five gets its icon and then its label straight away.
        for (ToolbarItem item : {ToolbarItem::RizorAvude, ToolbarItem::Notifications, ToolbarItem::HotKeys,
                                 ToolbarItem::Appearance, ToolbarItem::Triggers}) {
            features02::paintToolbarIcon(ctx, item, dark);
            features02::toolbarLabel(item).fill(ctx, dark.texts);
        }
        features02::paintToolbarIcon(ctx, ToolbarItem::Sessions, dark);
        features02::paintToolbarIcon(ctx, ToolbarItem::General, dark);
        // These three labels come after the icons of General and Sessions, so each one is painted
        // over its own icon's area.
        for (ToolbarItem item : {ToolbarItem::General, ToolbarItem::Sessions, ToolbarItem::Statistics}) {
            features02::toolbarLabel(item).fill(ctx, dark.texts);
        }

        // Last here, so the rule lies over anything that reaches down to it.
        paintFloorRule(ctx, kFloorRuleDark);
    });
}
