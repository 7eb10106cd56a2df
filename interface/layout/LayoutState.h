#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "interface/layout/Measurer.h"
#include "platform/foundation/Object.h"
#include "platform/ui/View.h"

namespace layout {

// What the layout keeps from one pass to the next: the views it makes itself
// (captions, help and link buttons), taken again in order when it lays out
// anew, the sizes the interface chose for fields and sliders, and its
// observation of the controls' metrics (0 until registered).
struct LayoutState {
    std::vector<platform::Ref<platform::ui::View>> madeViews;
    size_t madeTaken = 0;
    ChosenSizes chosenSizes;
    uint64_t metricsObservation = 0;
};

}  // namespace layout
