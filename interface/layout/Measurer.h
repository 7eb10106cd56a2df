#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/graphics/Geometry.h"
#include "platform/ui/ControlMeasurer.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/View.h"

namespace layout {

// What the layout measures with: the toolkit that draws the controls where a
// front end runs one, else the texts measured in the system font (headless
// runs, the model's tests). One measurer serves one layout pass: the
// toolkit's answers are kept for the pass, as a box asks its items' sizes
// once for its own size and again to place them.
class Measurer {
public:
    // NOLINTNEXTLINE(google-explicit-constructor): a text measurer alone is the usual case
    Measurer(const platform::ui::TextMeasurer& text, const platform::ui::ControlMeasurer* controls = nullptr)
        : text_(text), controls_(controls) {}

    const platform::ui::TextMeasurer& text() const { return text_; }
    // The toolkit's size of the control showing the title (its own text when
    // none), in the width for a wrapping label; nothing without a toolkit.
    std::optional<platform::graphics::Size> drawnSize(const platform::ui::View& view,
                                                      std::optional<std::string_view> title, double width) const;

private:
    using Key = std::tuple<const platform::ui::View*, std::optional<std::string>, double>;
    const platform::ui::TextMeasurer& text_;
    const platform::ui::ControlMeasurer* controls_;
    mutable std::map<Key, std::optional<platform::graphics::Size>> drawn_;
};

}  // namespace layout
