#pragma once

namespace platform::graphics {

// A colour with straight (not premultiplied) components, each 0..1.
struct Color {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // The colour `fraction` of the way from this one to `other`, component by component
    // (0 answers this colour, 1 answers `other`; the fraction is clamped to 0..1).
    Color blended(double fraction, const Color& other) const;

    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    bool operator==(const Color&) const = default;
};

}  // namespace platform::graphics
