#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KorvFeatures02Shapes.h"
#include "drawing/welcome/WelcomeFrame.h"

// The more-features illustration in the light appearance: the dark
// picture's window in light greys with dark text. The floor rule comes right
// after the table; the toolbar follows, each icon before its label except
// for Statistics.

using platform::graphics::Context;
using platform::graphics::Rect;

namespace {

using namespace drawing::welcome;
using namespace drawing::welcome::features02;

// Four of the squares are traced outlines rather than rounded rectangles:
// the face of row 2, the edge of row 4 and both squares of row 6.
struct TracedSquares {
    bool edge;
    bool face;
};
constexpr TracedSquares kRowSquares[] = {{false, false}, {false, true}, {false, false},
                                         {true, false},  {false, false}, {true, true}};

void paintCheckbox(Context& ctx, const CheckboxPlace& box, TracedSquares traced, const Palette& colour) {
    fillShape(ctx, traced.edge ? tracedCheckboxSquare(box.edge) : checkboxSquare(box.edge), colour[6]);
    fillShape(ctx, traced.face ? tracedCheckboxSquare(box.face) : checkboxSquare(box.face), colour[18]);
    fillShape(ctx, tick(box.tickCorner), colour[7]);
}

void paintFeatures02Light(Context& ctx) {
    const Palette colour{
        {0, 0, 0, 1},                  // 1 separator
        {1, 1, 1, 1},                  // 2 plain rows, white icon parts
        {1, 0.357, 0.322, 1},          // 3 close button
        {0.898, 0.761, 0.157, 1},      // 4 minimise button
        {0.157, 0.157, 0.157, 1},      // 5 texts, dark icon parts
        {0, 0.114, 0.314, 1},          // 6 checkbox edges
        {0.867, 0.906, 0.976, 1},      // 7 ticks
        {0.835, 0.835, 0.835, 1},      // 8 floor rule, bars, General card
        {0.533, 0.51, 0.51, 1},        // 9 disk tile and hub
        {1, 0.345, 0.345, 1},          // 10 badge
        {0.733, 0.733, 0.733, 1},      // 11 window outer edge, table frame
        {0.925, 0.925, 0.925, 1},      // 12 window body
        {0.851, 0.851, 0.851, 1},      // 13 toolbar band
        {0.957, 0.961, 0.957, 1},      // 14 striped rows
        {0.941, 0.941, 0.941, 1},      // 15 header row
        {0.749, 0.749, 0.749, 1},      // 16 selected-item highlight
        {0.855, 0.486, 0.486, 1},      // 17 Triggers card
        {0, 0.478, 0.996, 1},          // 18 checkbox faces
        {0.961, 0.961, 0.961, 1},      // 19 back key, clock rim
    };

    fillShape(ctx, windowOuterEdge(), colour[11]);
    fillShape(ctx, windowBody(), colour[12]);
    fillShape(ctx, toolbarBand(), colour[13]);
    fillShape(ctx, toolbarSeparator(), colour[1]);
    fillShape(ctx, closeButton(), colour[3]);
    fillShape(ctx, minimiseButton(), colour[4]);

    fillShape(ctx, tableFrame(), colour[11]);
    for (const auto& r : plainRows()) fillShape(ctx, r, colour[2]);
    for (const auto& r : stripedRows()) fillShape(ctx, r, colour[14]);
    fillShape(ctx, tableHeader(), colour[15]);

    paintCheckbox(ctx, paneCheckbox(), {false, false}, colour);
    const auto rows = rowCheckboxes();
    for (size_t i = 0; i < rows.size(); ++i) paintCheckbox(ctx, rows[i], kRowSquares[i], colour);

    enableTriggersLabel().fill(ctx, colour[5]);
    tableHeading().fill(ctx, colour[5]);
    for (const TextLine& name : triggerNames()) name.fill(ctx, colour[5]);

    paintFloorRule(ctx, colour[8]);

    fillShape(ctx, selectionPanel(684.79), colour[16]);

    toolbarLabel(ToolbarItem::Statistics).fill(ctx, colour[5]);
    fillShape(ctx, iconTile(2181.12), colour[2]);
    for (const auto& bar : statisticsBars()) fillShape(ctx, bar, colour[8]);

    fillShape(ctx, triggersTile(), colour[2]);
    fillShape(ctx, triggersCard(), colour[17]);
    toolbarLabel(ToolbarItem::Triggers).fill(ctx, colour[5]);

    fillShape(ctx, notificationsTile(), colour[2]);
    fillShape(ctx, notificationsBadge(), colour[10]);
    toolbarLabel(ToolbarItem::Notifications).fill(ctx, colour[5]);

    fillShape(ctx, iconTile(883.43), colour[9]);
    fillShape(ctx, diskPlatter(), colour[2]);
    fillShape(ctx, diskArm(), colour[5]);
    fillShape(ctx, diskHub(), colour[9]);
    fillShape(ctx, diskSpindle({916.42, 702.73}), colour[5]);
    toolbarLabel(ToolbarItem::RizorAvude).fill(ctx, colour[5]);

    fillShape(ctx, backKey(), colour[19]);
    fillShape(ctx, frontKey(), colour[2]);
    toolbarLabel(ToolbarItem::HotKeys).fill(ctx, colour[5]);

    fillShape(ctx, iconTile(1450.98), colour[5]);
    fillShape(ctx, shirtFront(), colour[2]);
    fillShape(ctx, bowTieRightWing(), colour[5]);
    fillShape(ctx, bowTieLeftWing(), colour[5]);
    fillShape(ctx, upperStud(), colour[5]);
    fillShape(ctx, lowerStud(), colour[5]);
    toolbarLabel(ToolbarItem::Appearance).fill(ctx, colour[5]);

    fillShape(ctx, clockRim(), colour[19]);
    fillShape(ctx, clockFace(), colour[2]);
    fillShape(ctx, clockLongHand(), colour[5]);
    fillClockShortHand(ctx, colour[5]);
    toolbarLabel(ToolbarItem::Sessions).fill(ctx, colour[5]);

    fillShape(ctx, iconTile(415.73), colour[2]);
    fillShape(ctx, generalCard(), colour[8]);
    toolbarLabel(ToolbarItem::General).fill(ctx, colour[5]);
}

}  // namespace

void StatusIconKit::drawKorvFeatures02LightWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawFramed(ctx, frame, resizing, [&] { paintFeatures02Light(ctx); });
}
