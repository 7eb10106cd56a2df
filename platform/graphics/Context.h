#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Gradient.h"

namespace platform::graphics {

enum class BlendMode {
    Normal,
    // Result = source x (1 - destination alpha); the destination is dropped
    // everywhere the operation reaches (inside the clip), also outside the
    // painted shape.
    SourceOut,
};

// A shadow as the context applies it: offset and blur in device-independent
// points (x right, y up), never affected by the current transform. The blur
// is the blur radius; the Gaussian used has sigma = blur / 2.
struct Shadow {
    Size offset;
    double blur = 0.0;
    Color color = Color::clear();

    // Offset and blur multiplied by k, colour unchanged.
    Shadow scaled(double k) const { return {{offset.width * k, offset.height * k}, blur * k, color}; }
    // A shadow with a transparent colour paints nothing.
    bool isVisible() const { return color.a > 0.0; }

    bool operator==(const Shadow&) const = default;
};

enum class TextAlignment { Left, Center, Right };

struct TextStyle {
    // A family fontconfig does not know falls back to "DejaVu Sans".
    std::string family = "DejaVu Sans";
    double size = 13.0;  // points
    bool bold = false;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Left;

    bool operator==(const TextStyle&) const = default;
};

// A drawing context in the manner of a desktop 2-D graphics context: a
// current transform, colours, clip, shadow, global alpha and blend mode that
// saveGState/restoreGState keep on a stack, and painting operations.
//
// Design coordinates have their origin at the bottom-left and y growing
// upward. A transform that is not invertible (a zero or non-finite scale)
// makes painting and clipping do nothing until the state that holds it is
// restored; the context stays usable.
class Context {
public:
    virtual ~Context() = default;

    virtual void saveGState() = 0;
    // A restore without a matching save is ignored.
    virtual void restoreGState() = 0;

    // Each prepends to the current transform (applies before it).
    virtual void translate(double dx, double dy) = 0;
    virtual void rotate(double radians) = 0;  // positive: counter-clockwise
    virtual void scale(double sx, double sy) = 0;
    virtual void concat(const AffineTransform& t) = 0;
    // Map from the current user space to design space (identity at the start).
    virtual AffineTransform currentTransform() const = 0;

    virtual void setFillColor(Color color) = 0;
    virtual void setStrokeColor(Color color) = 0;

    // By the path's winding rule.
    virtual void fillPath(const BezierPath& path) = 0;
    // By the path's line width, cap, join and miter limit (in user space).
    virtual void strokePath(const BezierPath& path) = 0;
    // Intersects the clip with the path's inside (by its winding rule).
    virtual void clipToPath(const BezierPath& path) = 0;
    virtual void clipToRect(Rect rect) = 0;
    void fillRect(Rect rect) { fillPath(BezierPath::rect(rect)); }

    // Everything painted while a shadow is set casts it.
    virtual void setShadow(Size offset, double blur, Color color) = 0;
    void setShadow(const Shadow& s) { setShadow(s.offset, s.blur, s.color); }
    virtual void clearShadow() = 0;

    // Drawing until the matching end goes into a transparent layer, which is
    // then composited with the alpha, shadow and blend mode that were in
    // force at the begin. Inside the layer alpha is 1, there is no shadow and
    // the blend mode is normal; the begin also saves the state and the end
    // restores it.
    virtual void beginTransparencyLayer() = 0;
    virtual void endTransparencyLayer() = 0;

    virtual void setAlpha(double alpha) = 0;
    virtual void setBlendMode(BlendMode mode) = 0;

    // Paint through the current clip.
    virtual void drawLinearGradient(const Gradient& gradient, Point start, Point end,
                                    GradientDrawing options) = 0;
    // From the start circle (first colour) to the end circle (last colour).
    // Radial gradients extend at both ends or at neither: a one-sided request
    // extends both.
    virtual void drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius,
                                    Point endCenter, double endRadius, GradientDrawing options) = 0;

    // Lays the text out from the top of the box downward, wrapping at the
    // box's width, each line aligned by the style; the box does not clip.
    virtual void drawText(std::string_view text, Rect box, const TextStyle& style) = 0;

    // Paints the pixels stretched over the rect, the bitmap's top row at the
    // rect's top edge.
    virtual void drawBitmap(const Bitmap& bitmap, Rect rect) = 0;
};

}  // namespace platform::graphics
