#pragma once

#include <memory>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Context.h"

namespace platform::graphics {

// Rasterizes into a transparent ARGB32 premultiplied pixel grid of
// pixelWidth x pixelHeight. Design space (points, origin bottom-left, y up)
// maps onto the grid at `scale` pixels per point: design (0, 0) is the
// bottom-left corner of the grid.
//
// Shadows are drawn as the Gaussian blur (sigma = blur / 2, in device
// space) of the painted coverage, offset in device space and tinted with the
// shadow colour, under what is painted. The context never enters a failed
// state: invalid numbers or a singular transform make the call paint nothing.
class CairoContext final : public Context {
public:
    CairoContext(int pixelWidth, int pixelHeight, double scale);
    ~CairoContext() override;
    CairoContext(const CairoContext&) = delete;
    CairoContext& operator=(const CairoContext&) = delete;

    // False when the surface could not be made (bad size); every call is then a no-op.
    bool isValid() const;
    int pixelWidth() const;
    int pixelHeight() const;
    double pixelScale() const;

    // A copy of the pixels painted so far (layers still open are not included).
    Bitmap bitmap() const;
    // PNG bytes of the pixels painted so far; empty on failure.
    std::vector<unsigned char> encodePNG() const;

    void saveGState() override;
    void restoreGState() override;
    void translate(double dx, double dy) override;
    void rotate(double radians) override;
    void scale(double sx, double sy) override;
    void concat(const AffineTransform& t) override;
    AffineTransform currentTransform() const override;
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
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::graphics
