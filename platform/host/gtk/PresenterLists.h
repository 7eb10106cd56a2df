#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform::host::gtk {

// Takes the entries the test picks out of a list of presenters, then destroys
// them. Every entry is judged while the list is whole, and the picked ones are
// destroyed only once the list holds the rest: a test may look the list over
// (where is a view on screen?), and so may GTK's signals while a presenter's
// widgets are destroyed; neither may meet an entry that is half taken out.
template <class List, class Test>
void erasePresentersWhere(List& list, Test test) {
    std::vector<bool> picked;
    picked.reserve(list.size());
    for (const auto& entry : list) picked.push_back(test(entry));
    List kept;
    List gone;
    for (size_t i = 0; i < list.size(); ++i) (picked[i] ? gone : kept).push_back(std::move(list[i]));
    list = std::move(kept);
}

}  // namespace platform::host::gtk
