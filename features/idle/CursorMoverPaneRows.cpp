/*
 * Lays out the mover's part of the Sessions pane: a heading row carrying its help topic, then the
 * box and its option rows, indented under it.
 */
#include "features/idle/CursorMover.h"

namespace {

constexpr std::int64_t kCursorMoverHelpTopic = 48;

}  // namespace

PaneRow CursorMover::paneHeading() const {
    return {.controls = {{.view = controls.heading}}, .helpTopic = kCursorMoverHelpTopic};
}

// Whether the cursor moves, then how, each option under the box it depends on.
PaneRows CursorMover::paneRows() const {
    // Rows run top to bottom in the order the pane shows them; only the first, the box itself, is
    // not pushed in.
    return {
        PaneRow::checkbox(moves),
        PaneRow{.caption = "pref_sess_move_interval_caption", .controls = {{.view = controls.interval}}}.pushedIn(),
        PaneRow{.caption = "pref_sess_move_delay_caption", .controls = {{.view = controls.startDelay}}}.pushedIn(),
        PaneRow{.caption = "pref_sess_move_smooth_caption", .controls = {{.view = controls.smoothness}}}.pushedIn(),
        PaneRow::checkboxWithAmount(stopWhenAway, controls.stopDelay).pushedIn(),
    };
}
