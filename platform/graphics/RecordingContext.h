#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/graphics/Context.h"

namespace platform::graphics {

// One call made on a RecordingContext with its arguments and the state in
// force. Only the fields that belong to the call's kind are set.
struct RecordedCall {
    enum class Kind {
        SaveGState,
        RestoreGState,
        Translate,       // size = (dx, dy)
        Rotate,          // value = radians
        Scale,           // size = (sx, sy)
        Concat,          // argument
        SetFillColor,    // color
        SetStrokeColor,  // color
        FillPath,        // path; color = fill colour in force
        StrokePath,      // path; color = stroke colour in force
        ClipToPath,      // path
        ClipToRect,      // rect
        SetShadow,       // shadow
        ClearShadow,
        BeginTransparencyLayer,
        EndTransparencyLayer,
        SetAlpha,        // value
        SetBlendMode,    // blendMode
        LinearGradient,  // gradient, point1 = start, point2 = end, options
        RadialGradient,  // gradient, point1/radius1 = start circle, point2/radius2 = end circle, options
        Text,            // text, rect = box, style
        Bitmap,          // rect; size = the bitmap's pixel size
    };

    Kind kind = Kind::SaveGState;
    // Current transform when the call was made; for transform calls the one after it.
    AffineTransform transform;

    BezierPath path;
    Rect rect;
    Color color;
    Size size;
    double value = 0.0;
    AffineTransform argument;
    Gradient gradient;
    Point point1;
    Point point2;
    double radius1 = 0.0;
    double radius2 = 0.0;
    GradientDrawing options;
    std::string text;
    TextStyle style;

    // State in force for painting calls (fill, stroke, gradients, text);
    // for SetShadow the shadow set, for SetBlendMode the mode set.
    Shadow shadow;
    double alpha = 1.0;
    BlendMode blendMode = BlendMode::Normal;
    int layerDepth = 0;  // open transparency layers
};

// Records every call with its arguments and the current transform, for
// tests that check what is drawn rather than how it looks. It keeps the
// state stack the way a real context does (save/restore, layers).
class RecordingContext final : public Context {
public:
    const std::vector<RecordedCall>& calls() const { return calls_; }
    std::vector<RecordedCall> callsOf(RecordedCall::Kind kind) const;
    std::size_t count(RecordedCall::Kind kind) const;
    void clear();
    // Saves (and layers) not yet restored.
    int saveDepth() const { return static_cast<int>(stack_.size()); }

    void saveGState() override;
    void restoreGState() override;
    void translate(double dx, double dy) override;
    void rotate(double radians) override;
    void scale(double sx, double sy) override;
    void concat(const AffineTransform& t) override;
    AffineTransform currentTransform() const override { return state_.transform; }
    void setFillColor(Color color) override;
    void setStrokeColor(Color color) override;
    void fillPath(const BezierPath& path) override;
    void strokePath(const BezierPath& path) override;
    void clipToPath(const BezierPath& path) override;
    void clipToRect(Rect rect) override;
    void setShadow(Size offset, double blur, Color color) override;
    void clearShadow() override;
    void beginTransparencyLayer() override;
    void endTransparencyLayer() override;
    void setAlpha(double alpha) override;
    void setBlendMode(BlendMode mode) override;
    void drawLinearGradient(const Gradient& gradient, Point start, Point end, GradientDrawing options) override;
    void drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                            double endRadius, GradientDrawing options) override;
    void drawText(std::string_view text, Rect box, const TextStyle& style) override;
    void drawBitmap(const Bitmap& bitmap, Rect rect) override;

private:
    struct State {
        AffineTransform transform;
        Color fill = Color::black();
        Color stroke = Color::black();
        Shadow shadow;
        double alpha = 1.0;
        BlendMode blendMode = BlendMode::Normal;
        bool isLayer = false;
    };
    RecordedCall& record(RecordedCall::Kind kind);

    State state_;
    std::vector<State> stack_;
    int layerDepth_ = 0;
    std::vector<RecordedCall> calls_;
};

}  // namespace platform::graphics
