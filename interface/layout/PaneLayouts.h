#pragma once

struct PaneObjects;
namespace layout {
class Context;
}  // namespace layout

// The preference panes placed in rows and columns, each as wide as the
// widest; the Sessions pane's two groups in their container.
void layOutPreferencePanes(layout::Context& context, const PaneObjects& panes);
