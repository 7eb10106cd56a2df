#pragma once

#include <string>

namespace platform::ui {

enum class FontWeight { Regular, Medium, Semibold, Bold };

// A font as the interface asks for it: the system face (or a named family) at
// a size and weight, optionally with digits of equal width.
struct Font {
    // The size the system uses for ordinary controls.
    static constexpr double kSystemFontSize = 13.0;

    std::string family = "System";
    // Points; 0 stands for the system's standard size.
    double size = kSystemFontSize;
    FontWeight weight = FontWeight::Regular;
    bool monospacedDigits = false;

    double pointSize() const { return size > 0.0 ? size : kSystemFontSize; }

    static Font system(double size, FontWeight weight = FontWeight::Regular) {
        return Font{"System", size, weight, false};
    }
    static Font monospacedDigitSystem(double size, FontWeight weight = FontWeight::Regular) {
        return Font{"System", size, weight, true};
    }

    bool operator==(const Font&) const = default;
};

}  // namespace platform::ui
