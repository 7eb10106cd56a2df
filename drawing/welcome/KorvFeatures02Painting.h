#pragma once

#include "drawing/welcome/KorvFeatures02Shapes.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

// The parts of the more-features illustration that its dark and light forms
// paint alike but for their colours and a few positions; each form keeps its
// own order for the toolbar, the selected-item highlight and the floor rule.
namespace drawing::welcome::features02 {

// What the two appearances paint differently. The separator, the window
// buttons, the checkbox edges and ticks, the icons' white and dark parts,
// the statistics bars, the badge and the cards are the same in both.
struct Appearance {
    platform::graphics::Color windowOuterEdge;
    platform::graphics::Color windowBody;
    platform::graphics::Color toolbarBand;
    platform::graphics::Color tableFrame;
    platform::graphics::Color plainRows;
    platform::graphics::Color stripedRows;
    platform::graphics::Color tableHeader;
    platform::graphics::Color checkboxFaces;
    // The pane's texts and the toolbar labels.
    platform::graphics::Color texts;
    // The light picture traces four of its rows' checkbox squares.
    bool tracedRowSquares;
    platform::graphics::Color diskTile;
    platform::graphics::Point diskSpindle;
    platform::graphics::Color backKey;
    platform::graphics::Color clockRim;
    double appearanceTileLeft;
};

// The window with its toolbar band and buttons, the trigger table, every
// checkbox ticked, and the pane's texts.
void paintWindowAndPane(platform::graphics::Context& ctx, const Appearance& look);

// One toolbar item's icon without its label (the Sessions item's is the
// clock); the painters place the labels in their own order.
void paintToolbarIcon(platform::graphics::Context& ctx, ToolbarItem item, const Appearance& look);

}  // namespace drawing::welcome::features02
