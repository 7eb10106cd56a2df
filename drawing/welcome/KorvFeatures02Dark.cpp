#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KorvFeatures02Shapes.h"
#include "drawing/welcome/WelcomeFrame.h"

// The more-features illustration in the dark appearance: the preferences
// window open at its Triggers pane, every checkbox ticked. After the table's
// texts the toolbar is painted item by item, the floor rule last.

using platform::graphics::Context;
using platform::graphics::Rect;

namespace {

using namespace drawing::welcome;
using namespace drawing::welcome::features02;

void paintCheckbox(Context& ctx, const CheckboxPlace& box, const Palette& colour) {
    fillShape(ctx, checkboxSquare(box.edge), colour[10]);
    fillShape(ctx, checkboxSquare(box.face), colour[11]);
    fillShape(ctx, tick(box.tickCorner), colour[12]);
}

void paintFeatures02Dark(Context& ctx) {
    const Palette colour{
        {0, 0, 0, 1},                  // 1 separator
        {1, 1, 1, 1},                  // 2 texts, white icon parts
        {0.188, 0.188, 0.188, 1},      // 3 window body
        {0.247, 0.247, 0.247, 1},      // 4 toolbar band, table frame
        {1, 0.357, 0.322, 1},          // 5 close button
        {0.898, 0.761, 0.157, 1},      // 6 minimise button
        {0.118, 0.118, 0.118, 1},      // 7 plain rows
        {0.157, 0.157, 0.157, 1},      // 8 striped rows, dark icon parts
        {0.169, 0.169, 0.169, 1},      // 9 header row
        {0, 0.114, 0.314, 1},          // 10 checkbox edges
        {0.122, 0.396, 0.894, 1},      // 11 checkbox faces
        {0.867, 0.906, 0.976, 1},      // 12 ticks
        {0.325, 0.325, 0.325, 1},      // 13 selected-item highlight
        {0.835, 0.835, 0.835, 1},      // 14 disk tile, clock rim, General card, bars
        {0.533, 0.51, 0.51, 1},        // 15 disk hub
        {1, 0.345, 0.345, 1},          // 16 badge
        {0.855, 0.486, 0.486, 1},      // 17 Triggers card
        {0.918, 0.918, 0.918, 1},      // 18 back key
        {0.259, 0.259, 0.259, 1},      // 19 floor rule
        {0.31, 0.31, 0.31, 1},         // 20 window outer edge
    };

    fillShape(ctx, windowOuterEdge(), colour[20]);
    fillShape(ctx, windowBody(), colour[3]);
    fillShape(ctx, toolbarBand(), colour[4]);
    fillShape(ctx, toolbarSeparator(), colour[1]);
    fillShape(ctx, closeButton(), colour[5]);
    fillShape(ctx, minimiseButton(), colour[6]);

    fillShape(ctx, tableFrame(), colour[4]);
    for (const auto& r : plainRows()) fillShape(ctx, r, colour[7]);
    for (const auto& r : stripedRows()) fillShape(ctx, r, colour[8]);
    fillShape(ctx, tableHeader(), colour[9]);

    paintCheckbox(ctx, paneCheckbox(), colour);
    for (const CheckboxPlace& box : rowCheckboxes()) paintCheckbox(ctx, box, colour);

    enableTriggersLabel().fill(ctx, colour[2]);
    tableHeading().fill(ctx, colour[2]);
    for (const TextLine& name : triggerNames()) name.fill(ctx, colour[2]);

    fillShape(ctx, iconTile(2181.12), colour[2]);
    for (const auto& bar : statisticsBars()) fillShape(ctx, bar, colour[14]);

    fillShape(ctx, selectionPanel(685.79), colour[13]);

    fillShape(ctx, iconTile(883.43), colour[14]);
    fillShape(ctx, diskPlatter(), colour[2]);
    fillShape(ctx, diskArm(), colour[8]);
    fillShape(ctx, diskHub(), colour[15]);
    fillShape(ctx, diskSpindle({917.4, 702.56}), colour[8]);
    toolbarLabel(ToolbarItem::RizorAvude).fill(ctx, colour[2]);

    fillShape(ctx, notificationsTile(), colour[2]);
    fillShape(ctx, notificationsBadge(), colour[16]);
    toolbarLabel(ToolbarItem::Notifications).fill(ctx, colour[2]);

    fillShape(ctx, backKey(), colour[18]);
    fillShape(ctx, frontKey(), colour[2]);
    toolbarLabel(ToolbarItem::HotKeys).fill(ctx, colour[2]);

    fillShape(ctx, iconTile(1450.97), colour[8]);
    fillShape(ctx, shirtFront(), colour[2]);
    fillShape(ctx, bowTieRightWing(), colour[8]);
    fillShape(ctx, bowTieLeftWing(), colour[8]);
    fillShape(ctx, upperStud(), colour[8]);
    fillShape(ctx, lowerStud(), colour[8]);
    toolbarLabel(ToolbarItem::Appearance).fill(ctx, colour[2]);

    fillShape(ctx, triggersTile(), colour[2]);
    fillShape(ctx, triggersCard(), colour[17]);
    toolbarLabel(ToolbarItem::Triggers).fill(ctx, colour[2]);

    fillShape(ctx, clockRim(), colour[14]);
    fillShape(ctx, clockFace(), colour[2]);
    fillShape(ctx, clockLongHand(), colour[8]);
    fillClockShortHand(ctx, colour[8]);

    fillShape(ctx, iconTile(415.73), colour[2]);
    fillShape(ctx, generalCard(), colour[14]);
    toolbarLabel(ToolbarItem::General).fill(ctx, colour[2]);

    toolbarLabel(ToolbarItem::Sessions).fill(ctx, colour[2]);
    toolbarLabel(ToolbarItem::Statistics).fill(ctx, colour[2]);

    paintFloorRule(ctx, colour[19]);
}

}  // namespace

void StatusIconKit::drawKorvFeatures02DarkWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawFramed(ctx, frame, resizing, [&] { paintFeatures02Dark(ctx); });
}
