#include "platform/graphics/CairoContext.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "platform/graphics/CairoText.h"
#include "platform/graphics/FinitePoint.h"
#include "platform/graphics/ShadowBlur.h"
#include "platform/graphics/TextLayout.h"

namespace platform::graphics {
namespace {

// Cairo refuses surfaces larger than this on a side.
constexpr int kMaxSide = 32767;
// Farthest a shadow is looked for outside what is drawn, in pixels.
constexpr int kMaxShadowMargin = 4096;

bool finite(double v) { return std::isfinite(v); }
bool finite(Point p) { return isFinite(p); }
bool finite(const Color& c) { return finite(c.r) && finite(c.g) && finite(c.b) && finite(c.a); }

double unit(double v) { return std::clamp(v, 0.0, 1.0); }

// An area of the canvas's pixel grid (integer, right/bottom exclusive).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    PixelRect grown(int m) const { return {x0 - m, y0 - m, x1 + m, y1 + m}; }
    bool contains(const PixelRect& o) const {
        return o.isEmpty() || (x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1);
    }
    PixelRect intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    PixelRect unite(const PixelRect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    // Pixels touched by a rectangle given in canvas pixel coordinates.
    static PixelRect enclosing(const Rect& r) {
        auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
        return {clampInt(std::floor(r.minX())), clampInt(std::floor(r.minY())), clampInt(std::ceil(r.maxX())),
                clampInt(std::ceil(r.maxY()))};
    }
};

// One clip step: the path's inside (by its rule) under the transform in
// force, or nothing at all (a clip made under a singular transform).
struct ClipNode {
    std::shared_ptr<const ClipNode> parent;
    BezierPath path;
    AffineTransform transform;
    bool empty = false;
};
using ClipChain = std::shared_ptr<const ClipNode>;

struct GState {
    AffineTransform transform;
    Color fill = Color::black();
    Color stroke = Color::black();
    Shadow shadow;
    double alpha = 1.0;
    BlendMode blend = BlendMode::Normal;
    ClipChain clip;
    bool isLayer = false;
};

cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

void emitPath(cairo_t* cr, const BezierPath& path) {
    cairo_new_path(cr);
    for (const PathElement& e : path.elements()) {
        switch (e.kind) {
            case PathElement::Kind::MoveTo:
                cairo_move_to(cr, e.point.x, e.point.y);
                break;
            case PathElement::Kind::LineTo:
                cairo_line_to(cr, e.point.x, e.point.y);
                break;
            case PathElement::Kind::CurveTo:
                // Cairo takes the two control points first and the end point last.
                cairo_curve_to(cr, e.control1.x, e.control1.y, e.control2.x, e.control2.y, e.point.x, e.point.y);
                break;
            case PathElement::Kind::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

cairo_fill_rule_t fillRule(WindingRule rule) {
    return rule == WindingRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

cairo_operator_t blendOperator(BlendMode mode) {
    return mode == BlendMode::SourceOut ? CAIRO_OPERATOR_OUT : CAIRO_OPERATOR_OVER;
}

void setSourceColor(cairo_t* cr, const Color& c, double alpha) {
    cairo_set_source_rgba(cr, unit(c.r), unit(c.g), unit(c.b), unit(c.a) * alpha);
}

// A pixel surface standing for an area of the canvas grid, with its own
// Cairo context. The canvas itself is the first one; each transparency
// layer adds one. A layer starts without pixels and takes them when it is
// first painted (see Impl::cover): most layers are clipped to far less than
// the canvas, and often only after they begin.
struct Target {
    cairo_surface_t* surface = nullptr;  // null until a layer is first painted
    cairo_t* cr = nullptr;
    // The area of the canvas grid the target stands for, and the part of it
    // that has pixels; outside `area` the target is transparent.
    PixelRect bounds;
    PixelRect area;
    ClipChain appliedClip;
    bool clipApplied = false;
    // Where something may have been painted (canvas pixels); the rest is transparent.
    PixelRect damage;

    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    Target(Target&& o) noexcept { *this = std::move(o); }
    Target& operator=(Target&& o) noexcept {
        std::swap(surface, o.surface);
        std::swap(cr, o.cr);
        bounds = o.bounds;
        area = o.area;
        appliedClip = std::move(o.appliedClip);
        clipApplied = o.clipApplied;
        damage = o.damage;
        return *this;
    }
    ~Target() {
        if (cr != nullptr) cairo_destroy(cr);
        if (surface != nullptr) cairo_surface_destroy(surface);
    }

    static std::optional<Target> make(PixelRect area) {
        if (area.isEmpty() || area.width() > kMaxSide || area.height() > kMaxSide) return std::nullopt;
        Target t;
        t.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.width(), area.height());
        if (cairo_surface_status(t.surface) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        t.cr = cairo_create(t.surface);
        if (cairo_status(t.cr) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        t.bounds = area;
        t.area = area;
        return t;
    }

    // A layer standing for `bounds` that has no pixels yet.
    static Target unpainted(PixelRect bounds) {
        Target t;
        t.bounds = bounds;
        return t;
    }

    void addDamage(const PixelRect& r) { damage = damage.unite(r.intersect(area)); }

    // A context that failed stays failed in Cairo: start a fresh one on the same pixels.
    void recoverIfFailed() {
        if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) return;
        cairo_destroy(cr);
        cr = cairo_create(surface);
        appliedClip.reset();
        clipApplied = false;
    }
};

}  // namespace

struct CairoContext::Impl {
    int width = 0;
    int height = 0;
    double scale = 1.0;
    GState state;
    std::vector<GState> stack;
    std::vector<Target> targets;  // canvas first, then open layers
    // Working memory of shadows, kept from one shadow to the next.
    std::vector<uint8_t> shadowPlane;
    shadow_blur::BlurScratch blurScratch;

    bool valid() const { return !targets.empty(); }

    // Design space -> pixels of a target.
    AffineTransform deviceTransform(const Target& t) const {
        return {scale, 0, 0, -scale, -static_cast<double>(t.area.x0), height - static_cast<double>(t.area.y0)};
    }

    // Canvas pixel bounds of the clip; nullopt when unbounded.
    std::optional<PixelRect> clipBounds(const ClipChain& chain) const {
        std::optional<PixelRect> out;
        AffineTransform canvas{scale, 0, 0, -scale, 0, static_cast<double>(height)};
        for (const ClipNode* node = chain.get(); node != nullptr; node = node->parent.get()) {
            PixelRect r;
            if (!node->empty) {
                r = PixelRect::enclosing(
                    node->path.transformed(node->transform.concatenated(canvas)).controlPointBounds());
            }
            out = out ? out->intersect(r) : r;
        }
        return out;
    }

    void applyClip(Target& t, const ClipChain& chain) {
        if (t.clipApplied && t.appliedClip == chain) return;
        cairo_reset_clip(t.cr);
        std::vector<const ClipNode*> nodes;
        for (const ClipNode* node = chain.get(); node != nullptr; node = node->parent.get()) nodes.push_back(node);
        AffineTransform device = deviceTransform(t);
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            const ClipNode& node = **it;
            cairo_identity_matrix(t.cr);
            if (node.empty) {
                cairo_new_path(t.cr);
                cairo_rectangle(t.cr, 0, 0, 0, 0);
                cairo_clip(t.cr);
                continue;
            }
            cairo_matrix_t m = toCairo(node.transform.concatenated(device));
            cairo_set_matrix(t.cr, &m);
            emitPath(t.cr, node.path);
            cairo_set_fill_rule(t.cr, fillRule(node.path.windingRule()));
            cairo_clip(t.cr);
        }
        cairo_new_path(t.cr);
        t.appliedClip = chain;
        t.clipApplied = true;
    }

    bool canPaint() const { return valid() && state.transform.isInvertible(); }

    // Pixels a shadow can reach from what casts it.
    int shadowMargin(const Shadow& s) const {
        double reach = 3.0 * (s.blur * 0.5 * scale) + std::max(std::fabs(s.offset.width), std::fabs(s.offset.height)) * scale;
        return static_cast<int>(std::min<double>(kMaxShadowMargin, std::ceil(reach) + 2));
    }

    // Canvas pixels a path can touch under the current transform, `grow`
    // user-space units around it (half a stroke and its joins).
    PixelRect pathPixels(const BezierPath& path, double grow) const {
        AffineTransform canvas{scale, 0, 0, -scale, 0, static_cast<double>(height)};
        AffineTransform full = state.transform.concatenated(canvas);
        double norm = std::sqrt(full.a * full.a + full.b * full.b + full.c * full.c + full.d * full.d);
        return PixelRect::enclosing(path.transformed(full).controlPointBounds())
            .grown(static_cast<int>(std::ceil(grow * norm)) + 1);
    }

    // Runs one painting operation. `draw` receives a Cairo context whose clip
    // is set, the design-to-pixel transform of its surface and the alpha to
    // paint with; it sets source, matrix and path itself and paints.
    // `reach` bounds what it can touch (canvas pixels); nullopt: the whole clip.
    using DrawFn = std::function<void(cairo_t*, const AffineTransform& device, double alpha)>;

    void paint(const DrawFn& draw, std::optional<PixelRect> reach) {
        if (!canPaint()) return;
        Target& t = targets.back();
        std::optional<PixelRect> clip = clipBounds(state.clip);
        if (!state.shadow.isVisible()) {
            PixelRect touched = (reach ? *reach : t.bounds).intersect(t.bounds);
            if (clip) touched = touched.intersect(*clip);
            // Nothing painted outside `touched` can show.
            if (touched.isEmpty()) return;
            cover(t, clip ? *clip : t.bounds);
            if (!t.area.contains(touched)) return;
            applyClip(t, state.clip);
            cairo_set_operator(t.cr, blendOperator(state.blend));
            draw(t.cr, deviceTransform(t), state.alpha);
            cairo_new_path(t.cr);
            t.recoverIfFailed();
            t.addDamage(touched);
            return;
        }
        // What casts the shadow may lie outside the target, as far as the
        // shadow reaches; the shadow itself grows beyond it when composited.
        PixelRect area = t.bounds.grown(shadowMargin(state.shadow));
        if (reach) area = area.intersect(*reach);
        if (clip) area = area.intersect(*clip);
        if (area.isEmpty()) return;
        std::optional<Target> object = Target::make(area);
        if (!object) return;
        applyClip(*object, state.clip);
        draw(object->cr, deviceTransform(*object), 1.0);
        object->damage = area;
        composite(t, *object, state);
    }

    // Paints `source` (an area of the canvas grid) onto `dst` with the shadow,
    // alpha, blend mode and clip of `params`.
    void composite(Target& dst, Target& source, const GState& params) {
        bool shadowed = params.shadow.isVisible();
        PixelRect reach = shadowed ? source.damage.grown(shadowMargin(params.shadow)) : source.damage;
        // Under the normal blend nothing changes outside what the source painted.
        bool bounded = params.blend == BlendMode::Normal;
        std::optional<PixelRect> clip = clipBounds(params.clip);
        PixelRect changed = (bounded ? reach : dst.bounds).intersect(dst.bounds);
        if (clip) changed = changed.intersect(*clip);
        if (!changed.isEmpty()) cover(dst, clip ? *clip : dst.bounds);
        PixelRect local = reach.intersect(dst.area);
        if (bounded && local.isEmpty()) return;
        if (dst.surface == nullptr) return;
        if (source.surface != nullptr) cairo_surface_flush(source.surface);
        applyClip(dst, params.clip);
        cairo_save(dst.cr);
        cairo_identity_matrix(dst.cr);
        if (bounded) {
            cairo_rectangle(dst.cr, local.x0 - dst.area.x0, local.y0 - dst.area.y0, local.width(), local.height());
            cairo_clip(dst.cr);
        }
        cairo_set_operator(dst.cr, blendOperator(params.blend));
        double sx = source.area.x0 - dst.area.x0;
        double sy = source.area.y0 - dst.area.y0;
        if (shadowed) {
            double dx = params.shadow.offset.width * scale;
            double dy = -params.shadow.offset.height * scale;
            // Only the part of the shadow that can show is tinted, with two
            // pixels more for the filtering of an offset between pixels.
            PixelRect visible = bounded ? local : dst.area;
            if (clip) visible = visible.intersect(*clip);
            PixelRect wanted =
                PixelRect::enclosing(Rect{visible.x0 - dx, visible.y0 - dy, static_cast<double>(visible.width()),
                                          static_cast<double>(visible.height())})
                    .grown(2);
            Point at{dx - dst.area.x0, dy - dst.area.y0};
            cairo_pattern_t* shade = visible.isEmpty() ? nullptr : makeShadow(source, params.shadow, wanted, at);
            if (shade != nullptr) {
                cairo_set_source(dst.cr, shade);
                cairo_paint_with_alpha(dst.cr, params.alpha);
                cairo_pattern_destroy(shade);
            }
        }
        // A layer never painted is transparent all over.
        if (source.surface != nullptr) {
            cairo_set_source_surface(dst.cr, source.surface, sx, sy);
        } else {
            cairo_set_source_rgba(dst.cr, 0, 0, 0, 0);
        }
        cairo_paint_with_alpha(dst.cr, params.alpha);
        cairo_restore(dst.cr);
        dst.recoverIfFailed();
        dst.addDamage(clip ? reach.intersect(*clip) : reach);
    }

    // The shadow of what a surface holds, as a pattern to paint on a target
    // at whose pixel `at` the canvas origin lies: its alpha blurred and tinted
    // with the colour. Small blurs are made pixel for pixel (only the part
    // inside `wanted`, canvas pixels before the offset); wide ones on a
    // coarser grid drawn back scaled.
    cairo_pattern_t* makeShadow(Target& source, const Shadow& shadow, const PixelRect& wanted, Point at) {
        if (source.surface == nullptr) return nullptr;
        cairo_surface_flush(source.surface);
        const unsigned char* data = cairo_image_surface_get_data(source.surface);
        int stride = cairo_image_surface_get_stride(source.surface);
        PixelRect painted = source.damage.intersect(source.area);
        if (data == nullptr || painted.isEmpty()) return nullptr;
        double sigma = shadow.blur * 0.5 * scale;
        PixelRect area = painted.grown(static_cast<int>(std::ceil(3 * sigma)) + 1);
        if (area.width() > kMaxSide || area.height() > kMaxSide) return nullptr;
        auto alphaAt = [&](int x, int y) {
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(data + static_cast<std::size_t>(y - source.area.y0) * stride);
            return static_cast<uint8_t>(row[x - source.area.x0] >> 24);
        };

        int factor = shadow_blur::reductionFor(sigma);
        std::vector<uint8_t>& plane = shadowPlane;
        PixelRect kept;  // canvas pixels the plane's values stand for
        int w = 0, h = 0;
        if (factor == 1) {
            w = area.width();
            h = area.height();
            plane.assign(static_cast<std::size_t>(w) * h, 0);
            for (int y = painted.y0; y < painted.y1; ++y) {
                uint8_t* out = plane.data() + static_cast<std::size_t>(y - area.y0) * w;
                for (int x = painted.x0; x < painted.x1; ++x) out[x - area.x0] = alphaAt(x, y);
            }
            shadow_blur::blurAlpha(plane, w, h, sigma, blurScratch);
            kept = area.intersect(wanted);
        } else {
            // Cells of factor x factor pixels, holding their average.
            w = (area.width() + factor - 1) / factor;
            h = (area.height() + factor - 1) / factor;
            std::vector<float>& grid = blurScratch.window;
            grid.assign(static_cast<std::size_t>(w) * h, 0.0f);
            for (int y = painted.y0; y < painted.y1; ++y) {
                float* cells = grid.data() + static_cast<std::size_t>((y - area.y0) / factor) * w;
                for (int x = painted.x0; x < painted.x1; ++x) cells[(x - area.x0) / factor] += alphaAt(x, y);
            }
            const float cellNorm = 1.0f / static_cast<float>(factor * factor);
            for (float& v : grid) v *= cellNorm;
            shadow_blur::boxBlur(grid.data(), w, h, sigma / factor, blurScratch);
            plane.resize(grid.size());
            for (std::size_t i = 0; i < grid.size(); ++i) {
                plane[i] = static_cast<uint8_t>(std::clamp(std::lround(grid[i]), 0L, 255L));
            }
            kept = area;
        }
        if (kept.isEmpty()) return nullptr;
        int kx0 = (kept.x0 - area.x0) / factor, ky0 = (kept.y0 - area.y0) / factor;
        int kw = factor == 1 ? kept.width() : w, kh = factor == 1 ? kept.height() : h;

        cairo_surface_t* shade = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kw, kh);
        if (cairo_surface_status(shade) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(shade);
            return nullptr;
        }
        cairo_surface_flush(shade);
        unsigned char* out = cairo_image_surface_get_data(shade);
        int outStride = cairo_image_surface_get_stride(shade);
        // The tinted pixel for each blurred alpha.
        const Color& c = shadow.color;
        double ca = unit(c.a);
        double cr = unit(c.r) * ca, cg = unit(c.g) * ca, cb = unit(c.b) * ca;
        std::array<uint32_t, 256> tint{};
        for (int a = 1; a < 256; ++a) {
            double k = a / 255.0;
            auto byte = [k](double v) { return static_cast<uint32_t>(std::lround(v * k * 255.0)); };
            tint[static_cast<std::size_t>(a)] = (byte(ca) << 24) | (byte(cr) << 16) | (byte(cg) << 8) | byte(cb);
        }
        for (int y = 0; y < kh; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(out + static_cast<std::size_t>(y) * outStride);
            const uint8_t* alpha = plane.data() + static_cast<std::size_t>(y + ky0) * w + kx0;
            for (int x = 0; x < kw; ++x) {
                if (alpha[x] != 0) row[x] = tint[alpha[x]];
            }
        }
        cairo_surface_mark_dirty(shade);

        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(shade);
        cairo_surface_destroy(shade);
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, -(kept.x0 + at.x), -(kept.y0 + at.y));
        if (factor > 1) {
            cairo_matrix_t down;
            cairo_matrix_init_scale(&down, 1.0 / factor, 1.0 / factor);
            cairo_matrix_multiply(&m, &m, &down);
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
        }
        cairo_pattern_set_matrix(pattern, &m);
        return pattern;
    }

    // Gives a target pixels for `want` (canvas pixels; only the part inside
    // its bounds), keeping what it holds. The canvas has all its pixels from
    // the start; a layer is given the extent of the clip in force when it is
    // first painted, and grows when it is later painted under a wider clip.
    void cover(Target& t, PixelRect want) {
        want = want.intersect(t.bounds);
        if (want.isEmpty() || (t.surface != nullptr && t.area.contains(want))) return;
        PixelRect area = t.surface != nullptr ? t.area.unite(want) : want;
        std::optional<Target> grown = Target::make(area);
        if (!grown) return;
        if (t.surface != nullptr && !t.damage.isEmpty()) {
            cairo_surface_flush(t.surface);
            cairo_set_operator(grown->cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(grown->cr, t.surface, t.area.x0 - area.x0, t.area.y0 - area.y0);
            cairo_paint(grown->cr);
            // Back to a fresh context's state, letting go of the old pixels.
            cairo_set_operator(grown->cr, CAIRO_OPERATOR_OVER);
            cairo_set_source_rgb(grown->cr, 0, 0, 0);
        }
        grown->bounds = t.bounds;
        grown->damage = t.damage;
        t = std::move(*grown);
    }

    static bool setMatrix(cairo_t* cr, const AffineTransform& t) {
        if (!t.isInvertible()) return false;
        cairo_matrix_t m = toCairo(t);
        cairo_set_matrix(cr, &m);
        return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    }

    void addClip(ClipNode node) {
        node.parent = state.clip;
        state.clip = std::make_shared<const ClipNode>(std::move(node));
    }
};

CairoContext::CairoContext(int pixelWidth, int pixelHeight, double scale) : impl_(std::make_unique<Impl>()) {
    if (!(std::isfinite(scale) && scale > 0)) return;
    impl_->width = pixelWidth;
    impl_->height = pixelHeight;
    impl_->scale = scale;
    if (auto canvas = Target::make({0, 0, pixelWidth, pixelHeight})) impl_->targets.push_back(std::move(*canvas));
}

CairoContext::~CairoContext() = default;

bool CairoContext::isValid() const { return impl_->valid(); }
int CairoContext::pixelWidth() const { return impl_->width; }
int CairoContext::pixelHeight() const { return impl_->height; }
double CairoContext::pixelScale() const { return impl_->scale; }

Bitmap CairoContext::bitmap() const {
    Bitmap out;
    if (!impl_->valid()) return out;
    cairo_surface_t* surface = impl_->targets.front().surface;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    out.width = impl_->width;
    out.height = impl_->height;
    out.scale = impl_->scale;
    out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        out.pixels.insert(out.pixels.end(), row, row + out.width);
    }
    return out;
}

std::vector<unsigned char> CairoContext::encodePNG() const {
    std::vector<unsigned char> bytes;
    if (!impl_->valid()) return bytes;
    cairo_surface_t* surface = impl_->targets.front().surface;
    cairo_surface_flush(surface);
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface, write, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
    return bytes;
}

void CairoContext::saveGState() {
    impl_->stack.push_back(impl_->state);
    impl_->stack.back().isLayer = false;
}

void CairoContext::restoreGState() {
    if (impl_->stack.empty() || impl_->stack.back().isLayer) return;
    impl_->state = std::move(impl_->stack.back());
    impl_->stack.pop_back();
}

void CairoContext::translate(double dx, double dy) { impl_->state.transform = impl_->state.transform.translated(dx, dy); }
void CairoContext::rotate(double radians) { impl_->state.transform = impl_->state.transform.rotated(radians); }
void CairoContext::scale(double sx, double sy) { impl_->state.transform = impl_->state.transform.scaled(sx, sy); }
void CairoContext::concat(const AffineTransform& t) {
    impl_->state.transform = t.concatenated(impl_->state.transform);
}
AffineTransform CairoContext::currentTransform() const { return impl_->state.transform; }

void CairoContext::setFillColor(Color color) {
    if (finite(color)) impl_->state.fill = color;
}
void CairoContext::setStrokeColor(Color color) {
    if (finite(color)) impl_->state.stroke = color;
}

void CairoContext::fillPath(const BezierPath& path) {
    if (path.isEmpty() || !path.isFinite()) return;
    const AffineTransform transform = impl_->state.transform;
    const Color color = impl_->state.fill;
    impl_->paint([&](cairo_t* cr, const AffineTransform& device, double alpha) {
        if (!Impl::setMatrix(cr, transform.concatenated(device))) return;
        emitPath(cr, path);
        cairo_set_fill_rule(cr, fillRule(path.windingRule()));
        setSourceColor(cr, color, alpha);
        cairo_fill(cr);
    }, impl_->state.blend == BlendMode::Normal ? std::optional(impl_->pathPixels(path, 0)) : std::nullopt);
}

void CairoContext::strokePath(const BezierPath& path) {
    if (path.isEmpty() || !path.isFinite()) return;
    double width = path.lineWidth();
    if (!(std::isfinite(width) && width > 0)) return;
    const AffineTransform transform = impl_->state.transform;
    const Color color = impl_->state.stroke;
    const double limit = std::isfinite(path.miterLimit()) && path.miterLimit() >= 1 ? path.miterLimit() : 10.0;
    double strokeReach = width * 0.5 * (path.lineJoin() == LineJoin::Miter ? limit : 1.0) +
                         (path.lineCap() == LineCap::Square ? width : 0.0);
    impl_->paint([&](cairo_t* cr, const AffineTransform& device, double alpha) {
        if (!Impl::setMatrix(cr, transform.concatenated(device))) return;
        emitPath(cr, path);
        // Cairo leaves a hole along the inside of a curve that bends tighter
        // than half the line width; stroked as short straight pieces the line
        // covers everything within half its width of the path.
        cairo_path_t* flat = cairo_copy_path_flat(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, flat);
        cairo_path_destroy(flat);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, path.lineCap() == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                               : path.lineCap() == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                   : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, path.lineJoin() == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                : path.lineJoin() == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                     : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, limit);
        setSourceColor(cr, color, alpha);
        cairo_stroke(cr);
    }, impl_->state.blend == BlendMode::Normal ? std::optional(impl_->pathPixels(path, strokeReach)) : std::nullopt);
}

void CairoContext::clipToPath(const BezierPath& path) {
    if (!impl_->state.transform.isInvertible() || !path.isFinite()) {
        impl_->addClip({nullptr, {}, {}, true});
        return;
    }
    impl_->addClip({nullptr, path, impl_->state.transform, false});
}

void CairoContext::clipToRect(Rect rect) { clipToPath(BezierPath::rect(rect)); }

void CairoContext::setShadow(Size offset, double blur, Color color) {
    if (!(finite(offset.width) && finite(offset.height) && finite(blur) && finite(color))) {
        impl_->state.shadow = {};
        return;
    }
    impl_->state.shadow = {offset, std::max(0.0, blur), color};
}

void CairoContext::clearShadow() { impl_->state.shadow = {}; }

void CairoContext::beginTransparencyLayer() {
    GState& state = impl_->state;
    impl_->stack.push_back(state);
    impl_->stack.back().isLayer = true;
    std::optional<Target> layer;
    if (impl_->canPaint()) {
        const Target& parent = impl_->targets.back();
        PixelRect area = parent.bounds;
        if (state.shadow.isVisible()) area = area.grown(impl_->shadowMargin(state.shadow));
        if (auto bounds = impl_->clipBounds(state.clip)) area = area.intersect(*bounds);
        if (!area.isEmpty() && area.width() <= kMaxSide && area.height() <= kMaxSide) layer = Target::unpainted(area);
    }
    // A layer in which nothing can be visible still keeps the state
    // bookkeeping: it stands for no pixels at all.
    impl_->targets.push_back(layer ? std::move(*layer) : Target::unpainted({}));
    state.shadow = {};
    state.alpha = 1.0;
    state.blend = BlendMode::Normal;
}

void CairoContext::endTransparencyLayer() {
    auto& stack = impl_->stack;
    auto marker = std::find_if(stack.rbegin(), stack.rend(), [](const GState& s) { return s.isLayer; });
    if (marker == stack.rend() || impl_->targets.size() < 2) return;
    impl_->state = *marker;
    impl_->state.isLayer = false;
    stack.erase(std::prev(marker.base()), stack.end());
    Target layer = std::move(impl_->targets.back());
    impl_->targets.pop_back();
    if (impl_->canPaint()) impl_->composite(impl_->targets.back(), layer, impl_->state);
}

void CairoContext::setAlpha(double alpha) {
    if (std::isfinite(alpha)) impl_->state.alpha = unit(alpha);
}

void CairoContext::setBlendMode(BlendMode mode) { impl_->state.blend = mode; }

namespace {

cairo_pattern_t* makeGradientPattern(cairo_pattern_t* pattern, const Gradient& gradient) {
    std::vector<GradientStop> stops = gradient.stops;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.location < b.location; });
    for (const GradientStop& stop : stops) {
        if (!finite(stop.location) || !finite(stop.color)) continue;
        const Color& c = stop.color;
        cairo_pattern_add_color_stop_rgba(pattern, unit(stop.location), unit(c.r), unit(c.g), unit(c.b), unit(c.a));
    }
    return pattern;
}

}  // namespace

void CairoContext::drawLinearGradient(const Gradient& gradient, Point start, Point end, GradientDrawing options) {
    if (gradient.stops.empty() || !finite(start) || !finite(end) || start == end) return;
    const AffineTransform transform = impl_->state.transform;
    impl_->paint([&](cairo_t* cr, const AffineTransform& device, double alpha) {
        if (!Impl::setMatrix(cr, transform.concatenated(device))) return;
        bool extend = options.drawsBeforeStart || options.drawsAfterEnd;
        bool oneSided = options.drawsBeforeStart != options.drawsAfterEnd;
        cairo_save(cr);
        if (oneSided) {
            // Only one end extends: keep the half-plane beyond the other end's line.
            double cx0, cy0, cx1, cy1;
            cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
            double reach = std::hypot(cx1 - cx0, cy1 - cy0) + std::hypot(cx0 - start.x, cy0 - start.y) +
                           std::hypot(end.x - start.x, end.y - start.y) + 1.0;
            double length = std::hypot(end.x - start.x, end.y - start.y);
            Point dir{(end.x - start.x) / length, (end.y - start.y) / length};
            if (options.drawsBeforeStart) dir = {-dir.x, -dir.y};
            Point edge = options.drawsAfterEnd ? start : end;
            Point normal{-dir.y * reach, dir.x * reach};
            Point away{dir.x * reach * 2, dir.y * reach * 2};
            cairo_new_path(cr);
            cairo_move_to(cr, edge.x - normal.x, edge.y - normal.y);
            cairo_line_to(cr, edge.x + normal.x, edge.y + normal.y);
            cairo_line_to(cr, edge.x + normal.x + away.x, edge.y + normal.y + away.y);
            cairo_line_to(cr, edge.x - normal.x + away.x, edge.y - normal.y + away.y);
            cairo_close_path(cr);
            cairo_clip(cr);
        }
        cairo_pattern_t* pattern = makeGradientPattern(cairo_pattern_create_linear(start.x, start.y, end.x, end.y), gradient);
        cairo_pattern_set_extend(pattern, extend ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(pattern);
        cairo_restore(cr);
    }, std::nullopt);
}

void CairoContext::drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                                      double endRadius, GradientDrawing options) {
    if (gradient.stops.empty() || !finite(startCenter) || !finite(endCenter) || !finite(startRadius) ||
        !finite(endRadius) || startRadius < 0 || endRadius < 0 || (startRadius == endRadius && startCenter == endCenter))
        return;
    const AffineTransform transform = impl_->state.transform;
    impl_->paint([&](cairo_t* cr, const AffineTransform& device, double alpha) {
        if (!Impl::setMatrix(cr, transform.concatenated(device))) return;
        cairo_pattern_t* pattern = makeGradientPattern(
            cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y, endRadius),
            gradient);
        bool extend = options.drawsBeforeStart || options.drawsAfterEnd;
        cairo_pattern_set_extend(pattern, extend ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(pattern);
    }, std::nullopt);
}

void CairoContext::drawText(std::string_view text, Rect box, const TextStyle& style) {
    if (text.empty() || !finite(box.origin()) || !finite(box.width) || !finite(box.height) || !finite(style.color))
        return;
    TextLayout layout = layoutText(text, std::fabs(box.width), style);
    const AffineTransform transform = impl_->state.transform;
    impl_->paint([&](cairo_t* cr, const AffineTransform& device, double alpha) {
        cairo_text::selectFont(cr, style);
        setSourceColor(cr, style.color, alpha);
        double width = std::fabs(box.width);
        double baseline = box.maxY() - layout.ascent;
        for (const TextLine& line : layout.lines) {
            double x = box.minX();
            if (style.alignment == TextAlignment::Center) x += (width - line.width) * 0.5;
            if (style.alignment == TextAlignment::Right) x += width - line.width;
            // Glyphs are drawn y-down: flip locally about the baseline.
            AffineTransform place = AffineTransform::scaling(1, -1).concatenated(
                AffineTransform::translation(x, baseline).concatenated(transform));
            if (Impl::setMatrix(cr, place.concatenated(device))) {
                cairo_move_to(cr, 0, 0);
                cairo_show_text(cr, line.text.c_str());
            }
            baseline -= layout.lineHeight;
        }
    }, std::nullopt);
}

void CairoContext::drawBitmap(const Bitmap& bitmap, Rect rect) {
    const bool whole = bitmap.width > 0 && bitmap.height > 0 &&
                       bitmap.pixels.size() == static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    if (!whole || !finite(rect.origin()) || !finite(rect.width) || !finite(rect.height) || rect.width == 0 ||
        rect.height == 0)
        return;
    const AffineTransform transform = impl_->state.transform;
    impl_->paint([&](cairo_t* cr, const AffineTransform& device, double alpha) {
        // Pixel rows run downward from the rect's top edge.
        AffineTransform place =
            AffineTransform::scaling(rect.width / bitmap.width, -rect.height / bitmap.height)
                .concatenated(AffineTransform::translation(rect.x, rect.y + rect.height).concatenated(transform));
        if (!Impl::setMatrix(cr, place.concatenated(device))) return;
        // Cairo only reads the pixels of a source surface.
        auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(bitmap.pixels.data()));
        cairo_surface_t* source =
            cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height, bitmap.width * 4);
        if (cairo_surface_status(source) == CAIRO_STATUS_SUCCESS) {
            cairo_set_source_surface(cr, source, 0, 0);
            // Edge pixels are not faded into the transparency around them.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_rectangle(cr, 0, 0, bitmap.width, bitmap.height);
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_surface_destroy(source);
    }, std::nullopt);
}

}  // namespace platform::graphics

