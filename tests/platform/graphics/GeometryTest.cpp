/*
 * Checks AffineTransform composition order, inversion and invertibility, and Rect normalisation,
 * union, inset and emptiness.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/graphics/Geometry.h"

using namespace platform::graphics;

namespace {

// The tolerance absorbs rounding from the sines and cosines used by rotation.
void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// (1, 1) is scaled to (2, 3) and then translated to (12, 23). A -π/2 turn sends (1, 0) to (0, -1),
// which becomes (8, 7) around (8, 8). Concatenated, a gives (2, 3), which b scales to (6, 12).
TEST(AffineTransform, PrependingOperationsApplyBeforeTheExistingTransform) {
    // translate then scale (as a context does): a point is scaled first, then translated.
    AffineTransform t = AffineTransform::identity().translated(10, 20).scaled(2, 3);
    expectNear(t.apply({1, 1}), {12, 23});

    AffineTransform r = AffineTransform::identity().translated(8, 8).rotated(-std::numbers::pi / 2);
    expectNear(r.apply({1, 0}), {8, 7});  // a quarter turn clockwise about (8, 8)

    AffineTransform a = AffineTransform::translation(1, 2);
    AffineTransform b = AffineTransform::scaling(3, 4);
    expectNear(a.concatenated(b).apply({1, 1}), {6, 12});  // a first, then b
}

// A zero scale or any non-finite entry makes the transform non-invertible, while a tiny but finite
// scale still inverts.
TEST(AffineTransform, InverseUndoesAndSingularIsDetected) {
    AffineTransform t = AffineTransform::identity().translated(5, -3).rotated(0.7).scaled(2, 0.5);
    expectNear(t.inverted().apply(t.apply({3, 4})), {3, 4});

    EXPECT_FALSE(AffineTransform::scaling(0, 1).isInvertible());
    EXPECT_FALSE(AffineTransform::scaling(NAN, 1).isInvertible());
    EXPECT_FALSE(AffineTransform::translation(INFINITY, 0).isInvertible());
    EXPECT_TRUE(AffineTransform::scaling(1e-3, 1e-3).isInvertible());
}

// A width of -30 at x 40 standardizes to x 10, width 30, and minX and maxX already report that
// span. The union spans x 0..6 and y -2..1. The inset takes 2 and 3 off every side, so 10 becomes
// 6 and 4.
TEST(Rect, StandardizesNegativeSizesAndUnites) {
    Rect r{40, 0, -30, 15};
    EXPECT_EQ(r.standardized(), (Rect{10, 0, 30, 15}));
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.maxX(), 40);
    EXPECT_EQ((Rect{0, 0, 1, 1}.unionWith({5, -2, 1, 1})), (Rect{0, -2, 6, 3}));
    EXPECT_EQ((Rect{0, 0, 10, 10}.insetBy(2, 3)), (Rect{2, 3, 6, 4}));
    EXPECT_TRUE((Rect{0, 0, 0, 5}.isEmpty()));
}

}  // namespace
