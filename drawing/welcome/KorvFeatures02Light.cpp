/*
 * Paints the same window as the dark picture, with light colours and dark text, through the shared
 * features02 painters inside drawFramed. The order differs from the dark picture. The floor rule
 * is painted right after the window and pane. Then the selection panel goes down under the whole
 * toolbar. Statistics puts its label before its icon, and every other item paints its icon and
 * then its label.
 */
#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KorvFeatures02Painting.h"
#include "drawing/welcome/WelcomeFrame.h"

// The more-features illustration in the light appearance: the dark
// picture's window in light greys with dark text. The floor rule comes right
// after the table; the toolbar follows, each icon before its label except
// for Statistics.

void StatusIconKit::drawKorvFeatures02LightWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    using namespace drawing::welcome;
    using features02::ToolbarItem;
    // The outer edge and the table frame share the 0.733 grey, and tracedRowSquares is on only in
    // this appearance.
    const features02::Appearance light{
        .windowOuterEdge = {0.733, 0.733, 0.733, 1},
        .windowBody = {0.925, 0.925, 0.925, 1},
        .toolbarBand = {0.851, 0.851, 0.851, 1},
        .tableFrame = {0.733, 0.733, 0.733, 1},
        .plainRows = {1, 1, 1, 1},
        .stripedRows = {0.957, 0.961, 0.957, 1},
        .tableHeader = {0.941, 0.941, 0.941, 1},
        .checkboxFaces = {0, 0.478, 0.996, 1},
        .texts = {0.157, 0.157, 0.157, 1},
        .tracedRowSquares = true,
        .diskTile = {0.533, 0.51, 0.51, 1},
        .diskSpindle = {916.42, 702.73},
        .backKey = {0.961, 0.961, 0.961, 1},
        .clockRim = {0.961, 0.961, 0.961, 1},
        .appearanceTileLeft = 1450.98,
    };
    drawFramed(ctx, frame, resizing, [&] {
        features02::paintWindowAndPane(ctx, light);
        // Painted before the toolbar, so toolbar items painted later cover the rule wherever they
        // meet it.
        paintFloorRule(ctx, kFloorRuleLight);

        // First in the toolbar, so every icon and label is painted on top of the panel.
        fillShape(ctx, features02::selectionPanel(684.79), {0.749, 0.749, 0.749, 1});
        // The only item whose label precedes its icon; the icon covers the label wherever they
        // overlap.
        features02::toolbarLabel(ToolbarItem::Statistics).fill(ctx, light.texts);
        features02::paintToolbarIcon(ctx, ToolbarItem::Statistics, light);
        // Each item's icon is painted before its label, so the text stays on top.
        for (ToolbarItem item : {ToolbarItem::Triggers, ToolbarItem::Notifications, ToolbarItem::RizorAvude,
                                 ToolbarItem::HotKeys, ToolbarItem::Appearance, ToolbarItem::Sessions,
                                 ToolbarItem::General}) {
            features02::paintToolbarIcon(ctx, item, light);
            features02::toolbarLabel(item).fill(ctx, light.texts);
        }
    });
}
