#pragma once

#include <string>

namespace platform::ui {

// Orders rows by the text of one key: plain code-point order, or ignoring
// letter case. Rows without the key come first.
struct SortDescriptor {
    std::string key;
    bool ascending = true;
    bool caseInsensitive = false;
};

}  // namespace platform::ui
