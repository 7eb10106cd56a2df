#pragma once

#include <string>
#include <vector>

namespace platform::ui {

// The paths a file chooser hands for a person's choice, in the one shape a
// panel keeps: a file: address (a desktop portal's chooser hands those) read
// as its path, a folder named without a closing "/" (as GTK's own chooser
// names it). Every chooser's answer to the same choice is then the same. An
// address of another scheme names nothing on this machine: it is left out.
struct ChosenPaths {
    std::vector<std::string> paths;
    std::vector<std::string> leftOut;
};
ChosenPaths chosenPaths(const std::vector<std::string>& handed);

}  // namespace platform::ui
