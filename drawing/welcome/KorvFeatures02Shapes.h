#pragma once

#include <array>

#include "drawing/welcome/Lettering.h"
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

// The outlines of the more-features illustration (the preferences window
// open at its Triggers pane), shared by its dark and light painters. Free
// paths that are not letters come with the even-odd rule set; rectangles,
// ovals, rounded rectangles and letters fill by the non-zero rule.
namespace drawing::welcome::features02 {

// The window: a rim around the body, the toolbar band across its top, the
// black line under the band and the two window buttons.
platform::graphics::BezierPath windowOuterEdge();
platform::graphics::BezierPath windowBody();
platform::graphics::BezierPath toolbarBand();
platform::graphics::BezierPath toolbarSeparator();
platform::graphics::BezierPath closeButton();
platform::graphics::BezierPath minimiseButton();

// The trigger table: its frame, the header band and the rows. Rows 1, 3, 5
// and the cut-off seventh are the plain ones, rows 2, 4 and 6 the striped.
platform::graphics::BezierPath tableFrame();
platform::graphics::BezierPath tableHeader();
std::array<platform::graphics::BezierPath, 4> plainRows();
std::array<platform::graphics::BezierPath, 3> stripedRows();

// A ticked checkbox: an edge square, the face the same square one unit
// higher, and a tick whose extent (control points included) has its
// lower-left corner at `tickCorner`.
struct CheckboxPlace {
    platform::graphics::Rect edge;
    platform::graphics::Rect face;
    platform::graphics::Point tickCorner;
};
CheckboxPlace paneCheckbox();
// One in each of the six named rows, from row 1 down.
std::array<CheckboxPlace, 6> rowCheckboxes();
// The square from the rounded-rectangle constructor (corner radius 7).
platform::graphics::BezierPath checkboxSquare(platform::graphics::Rect square);
// The same square traced as a free path (corner radius 7.09).
platform::graphics::BezierPath tracedCheckboxSquare(platform::graphics::Rect square);
// The check mark: two round-ended bars meeting in a rounded vertex.
platform::graphics::BezierPath tick(platform::graphics::Point corner);

// The highlight behind the selected toolbar item, a panel 145.83 wide with
// rounded top corners standing on the separator, its left edge at `left`.
platform::graphics::BezierPath selectionPanel(double left);

// The toolbar icons. Tiles are rounded squares 82.75 by 85 on y 662.66.
platform::graphics::BezierPath iconTile(double left);
platform::graphics::BezierPath generalCard();
platform::graphics::BezierPath triggersTile();  // 1.2 lower than the others
platform::graphics::BezierPath triggersCard();

platform::graphics::BezierPath clockRim();
platform::graphics::BezierPath clockFace();
platform::graphics::BezierPath clockLongHand();
// The short hand turned 45 degrees about its centre: fills it in a saved,
// translated and rotated state.
void fillClockShortHand(platform::graphics::Context& ctx, platform::graphics::Color colour);

// A hard disk: a platter, a read arm from its middle out past its lower left
// rim, a hub over the arm's inner tip and a spindle disc (placed by the
// painter, at `origin`).
platform::graphics::BezierPath diskPlatter();
platform::graphics::BezierPath diskArm();
platform::graphics::BezierPath diskHub();
platform::graphics::BezierPath diskSpindle(platform::graphics::Point origin);

platform::graphics::BezierPath backKey();
platform::graphics::BezierPath frontKey();

platform::graphics::BezierPath notificationsTile();
platform::graphics::BezierPath notificationsBadge();

// A dinner jacket: the tile, a white shirt front, a bow tie of two wings
// pointing inwards and two studs.
platform::graphics::BezierPath shirtFront();
platform::graphics::BezierPath bowTieRightWing();
platform::graphics::BezierPath bowTieLeftWing();
platform::graphics::BezierPath upperStud();
platform::graphics::BezierPath lowerStud();

std::array<platform::graphics::BezierPath, 3> statisticsBars();

// The texts, laid out as filled letters.
enum class ToolbarItem { General, Sessions, Triggers, RizorAvude, HotKeys, Notifications, Appearance, Statistics };
TextLine toolbarLabel(ToolbarItem item);
TextLine enableTriggersLabel();
TextLine tableHeading();
// The six example trigger names, row 1 first.
std::array<TextLine, 6> triggerNames();

}  // namespace drawing::welcome::features02
