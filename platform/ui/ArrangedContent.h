#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

namespace platform::ui {

// What a table shows and selects through: the rows in their shown order
// (counted, not typed) and the selected positions among them.
class ArrangedContent {
public:
    virtual ~ArrangedContent() = default;

    virtual size_t arrangedCount() const = 0;
    // Ascending positions of the selected rows.
    virtual std::vector<size_t> selectionIndexes() const = 0;
    // Positions out of range are dropped; false when any was.
    virtual bool setSelectionIndexes(std::vector<size_t> indexes) = 0;
    // The text of a shown row's value under a key; nullopt when it has none.
    virtual std::optional<std::string> arrangedKeyText(size_t position, std::string_view key) const = 0;
    // The picture of a shown row's value under a key; nullptr when it has none.
    virtual Ref<graphics::Image> arrangedKeyImage(size_t position, std::string_view key) const = 0;
};

}  // namespace platform::ui
