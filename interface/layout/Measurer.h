#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/graphics/Geometry.h"
#include "platform/ui/ControlMeasurer.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/View.h"

namespace layout {

// The sizes the interface gave the controls whose width the layout chooses
// (a field, a slider), as they were when a layout pass first saw them: every
// pass starts from these, not from the size the pass before gave, so a
// control that a large font widened narrows again with a small one.
class ChosenSizes {
public:
    // The remembered size of the view; its frame's size, remembered, the first time.
    platform::graphics::Size sizeOf(const platform::ui::View& view);

private:
    struct Entry {
        std::weak_ptr<const platform::Object> view;  // a view gone leaves its entry to a newcomer at its address
        platform::graphics::Size size;
    };
    std::map<const platform::ui::View*, Entry> sizes_;
};

// What the layout measures with: the toolkit that draws the controls where a
// front end runs one, else the texts measured in the system font (headless
// runs, the model's tests). One measurer serves one layout pass: the
// toolkit's answers are kept for the pass, as a box asks its items' sizes
// once for its own size and again to place them.
class Measurer {
public:
    // NOLINTNEXTLINE(google-explicit-constructor): a text measurer alone is the usual case
    Measurer(const platform::ui::TextMeasurer& text, const platform::ui::ControlMeasurer* controls = nullptr,
             ChosenSizes* chosen = nullptr)
        : text_(text), controls_(controls), chosen_(chosen) {}

    const platform::ui::TextMeasurer& text() const { return text_; }
    // The toolkit's size of the control showing the title (its own text when
    // none), in the width for a wrapping label; nothing without a toolkit.
    std::optional<platform::graphics::Size> drawnSize(const platform::ui::View& view,
                                                      std::optional<std::string_view> title, double width) const;
    // The size the interface chose for a control whose width the layout
    // chooses: as first seen where the passes share their chosen sizes, else
    // its frame's.
    platform::graphics::Size chosenSize(const platform::ui::View& view) const;

private:
    using Key = std::tuple<const platform::ui::View*, std::optional<std::string>, double>;
    const platform::ui::TextMeasurer& text_;
    const platform::ui::ControlMeasurer* controls_;
    ChosenSizes* chosen_;
    mutable std::map<Key, std::optional<platform::graphics::Size>> drawn_;
};

}  // namespace layout
