/*
 * Paints the parts of the more-features illustration that both appearances share, filling outlines
 * from the shapes file with either fixed colours or the colours and positions held in an
 * Appearance. paintWindowAndPane paints back to front: the window rim, body and toolbar, then the
 * table, then every checkbox, then the pane's texts, so each later fill covers the earlier ones
 * where they meet. paintToolbarIcon paints a single icon, always laying its tile or base down
 * before the details on top. Neither function paints the selection highlight, the labels or the
 * floor rule; the caller decides where those fall in the order.
 */
#include "drawing/welcome/KorvFeatures02Painting.h"

#include "drawing/welcome/WelcomeFrame.h"

using platform::graphics::Color;
using platform::graphics::Context;

namespace drawing::welcome::features02 {

namespace {

constexpr Color kSeparator{0, 0, 0, 1};
constexpr Color kPaintedCloseButton{1, 0.357, 0.322, 1};
constexpr Color kPaintedMinimiseButton{0.898, 0.761, 0.157, 1};
constexpr Color kCheckboxEdges{0, 0.114, 0.314, 1};
constexpr Color kTicks{0.867, 0.906, 0.976, 1};
constexpr Color kWhiteParts{1, 1, 1, 1};
constexpr Color kDarkParts{0.157, 0.157, 0.157, 1};
// The statistics bars and the General card.
constexpr Color kLightGreyParts{0.835, 0.835, 0.835, 1};
constexpr Color kDiskHub{0.533, 0.51, 0.51, 1};
constexpr Color kBadge{1, 0.345, 0.345, 1};
constexpr Color kTriggersCard{0.855, 0.486, 0.486, 1};

// Which squares of the six rows the light picture traces: the face of row 2,
// the edge of row 4 and both squares of row 6.
struct TracedSquares {
    bool edge;
    bool face;
};
// Indexed in step with rowCheckboxes(), so its six entries must stay matched to that array's six
// rows, row 1 first.
constexpr TracedSquares kTracedRowSquares[] = {{false, false}, {false, true}, {false, false},
                                               {true, false},  {false, false}, {true, true}};

// The edge goes down first and the face, one unit higher, over it, so only a sliver of edge colour
// shows below the face; the tick is painted last, on top. Each square takes its traced or
// constructor outline from its own flag.
void paintCheckbox(Context& ctx, const CheckboxPlace& box, TracedSquares traced, Color face) {
    fillShape(ctx, traced.edge ? tracedCheckboxSquare(box.edge) : checkboxSquare(box.edge), kCheckboxEdges);
    fillShape(ctx, traced.face ? tracedCheckboxSquare(box.face) : checkboxSquare(box.face), face);
    fillShape(ctx, tick(box.tickCorner), kTicks);
}

}  // namespace

void paintWindowAndPane(Context& ctx, const Appearance& look) {
    // Each later fill covers the one before: the body over the rim, the band over the body, then
    // the separator and the buttons over the band.
    fillShape(ctx, windowOuterEdge(), look.windowOuterEdge);
    fillShape(ctx, windowBody(), look.windowBody);
    fillShape(ctx, toolbarBand(), look.toolbarBand);
    fillShape(ctx, toolbarSeparator(), kSeparator);
    fillShape(ctx, closeButton(), kPaintedCloseButton);
    fillShape(ctx, minimiseButton(), kPaintedMinimiseButton);

    // The frame goes down first so that the rows and the header, inset about 4.5 units inside it,
    // leave it showing as a border.
    fillShape(ctx, tableFrame(), look.tableFrame);
    for (const auto& r : plainRows()) fillShape(ctx, r, look.plainRows);
    for (const auto& r : stripedRows()) fillShape(ctx, r, look.stripedRows);
    fillShape(ctx, tableHeader(), look.tableHeader);

    // The pane checkbox never uses the traced outlines, even in the light picture.
    paintCheckbox(ctx, paneCheckbox(), {false, false}, look.checkboxFaces);
    const auto rows = rowCheckboxes();
    for (size_t i = 0; i < rows.size(); ++i) {
        // When the appearance does not trace, every row falls back to the constructor squares for
        // both edge and face.
        paintCheckbox(ctx, rows[i], look.tracedRowSquares ? kTracedRowSquares[i] : TracedSquares{false, false},
                      look.checkboxFaces);
    }

    // The texts are filled last so that they sit over the rows and the header band.
    enableTriggersLabel().fill(ctx, look.texts);
    tableHeading().fill(ctx, look.texts);
    for (const TextLine& name : triggerNames()) name.fill(ctx, look.texts);
}

void paintToolbarIcon(Context& ctx, ToolbarItem item, const Appearance& look) {
    // Each case returns once its parts are filled, so an item outside these eight cases paints
    // nothing.
    switch (item) {
        case ToolbarItem::General:
            // The icon tiles' left edges are set here per item; only the Appearance tile takes its
            // left edge from the look.
            fillShape(ctx, iconTile(415.73), kWhiteParts);
            fillShape(ctx, generalCard(), kLightGreyParts);
            return;
        case ToolbarItem::Sessions:
            fillShape(ctx, clockRim(), look.clockRim);
            fillShape(ctx, clockFace(), kWhiteParts);
            fillShape(ctx, clockLongHand(), kDarkParts);
            // The short hand is filled by a call that turns the context, not as a path returned
            // like the other parts.
            fillClockShortHand(ctx, kDarkParts);
            return;
        case ToolbarItem::Triggers:
            fillShape(ctx, triggersTile(), kWhiteParts);
            fillShape(ctx, triggersCard(), kTriggersCard);
            return;
        case ToolbarItem::RizorAvude:
            fillShape(ctx, iconTile(883.43), look.diskTile);
            fillShape(ctx, diskPlatter(), kWhiteParts);
            fillShape(ctx, diskArm(), kDarkParts);
            fillShape(ctx, diskHub(), kDiskHub);
            // The spindle disc's origin comes from the look, so it is the one disc placed
            // differently in each picture.
            fillShape(ctx, diskSpindle(look.diskSpindle), kDarkParts);
            return;
        case ToolbarItem::HotKeys:
            fillShape(ctx, backKey(), look.backKey);
            fillShape(ctx, frontKey(), kWhiteParts);
            return;
        case ToolbarItem::Notifications:
            fillShape(ctx, notificationsTile(), kWhiteParts);
            fillShape(ctx, notificationsBadge(), kBadge);
            return;
        case ToolbarItem::Appearance:
            fillShape(ctx, iconTile(look.appearanceTileLeft), kDarkParts);
            fillShape(ctx, shirtFront(), kWhiteParts);
            fillShape(ctx, bowTieRightWing(), kDarkParts);
            fillShape(ctx, bowTieLeftWing(), kDarkParts);
            fillShape(ctx, upperStud(), kDarkParts);
            fillShape(ctx, lowerStud(), kDarkParts);
            return;
        case ToolbarItem::Statistics:
            fillShape(ctx, iconTile(2181.12), kWhiteParts);
            for (const auto& bar : statisticsBars()) fillShape(ctx, bar, kLightGreyParts);
            return;
    }
}

}  // namespace drawing::welcome::features02
