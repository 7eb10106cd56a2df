/*
 * Implements a Context that paints nothing and appends one RecordedCall per call, while tracking a
 * State the way a real context would. record stamps each entry with the current transform, shadow,
 * alpha, blend mode and layer depth. Calls that change state therefore update state_ before
 * recording, while save and begin-layer record first and then push. A single stack_ holds both
 * saves and layers, told apart by isLayer, so that restores and layer ends each stop at their own
 * kind.
 */
#include "platform/graphics/RecordingContext.h"

#include <algorithm>

namespace platform::graphics {

using Kind = RecordedCall::Kind;

// Keeps the matching calls in the order they were made.
std::vector<RecordedCall> RecordingContext::callsOf(Kind kind) const {
    std::vector<RecordedCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [kind](const RecordedCall& c) { return c.kind == kind; });
    return out;
}

std::size_t RecordingContext::count(Kind kind) const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [kind](const RecordedCall& c) { return c.kind == kind; }));
}

void RecordingContext::clear() { calls_.clear(); }

// The reference points into calls_ and is valid only until the next record, since emplace_back may
// reallocate.
RecordedCall& RecordingContext::record(Kind kind) {
    RecordedCall& call = calls_.emplace_back();
    call.kind = kind;
    call.transform = state_.transform;
    call.shadow = state_.shadow;
    call.alpha = state_.alpha;
    call.blendMode = state_.blendMode;
    call.layerDepth = layerDepth_;
    return call;
}

// Recorded before the push, so the entry shows the state being saved.
void RecordingContext::saveGState() {
    record(Kind::SaveGState);
    stack_.push_back(state_);
    stack_.back().isLayer = false;
}

void RecordingContext::restoreGState() {
    record(Kind::RestoreGState);
    // A restore never crosses an open layer: with a layer on top, or nothing saved, it is recorded
    // but changes nothing.
    if (stack_.empty() || stack_.back().isLayer) return;
    state_ = stack_.back();
    stack_.pop_back();
}

void RecordingContext::translate(double dx, double dy) {
    state_.transform = state_.transform.translated(dx, dy);
    record(Kind::Translate).size = {dx, dy};
}

void RecordingContext::rotate(double radians) {
    state_.transform = state_.transform.rotated(radians);
    record(Kind::Rotate).value = radians;
}

void RecordingContext::scale(double sx, double sy) {
    state_.transform = state_.transform.scaled(sx, sy);
    record(Kind::Scale).size = {sx, sy};
}

void RecordingContext::concat(const AffineTransform& t) {
    state_.transform = t.concatenated(state_.transform);
    record(Kind::Concat).argument = t;
}

void RecordingContext::setFillColor(Color color) {
    state_.fill = color;
    record(Kind::SetFillColor).color = color;
}

void RecordingContext::setStrokeColor(Color color) {
    state_.stroke = color;
    record(Kind::SetStrokeColor).color = color;
}

void RecordingContext::fillPath(const BezierPath& path) {
    RecordedCall& call = record(Kind::FillPath);
    call.path = path;
    // The fill colour is copied at call time, so a later setFillColor leaves this entry as it was.
    call.color = state_.fill;
}

void RecordingContext::strokePath(const BezierPath& path) {
    RecordedCall& call = record(Kind::StrokePath);
    call.path = path;
    call.color = state_.stroke;
}

void RecordingContext::clipToPath(const BezierPath& path) { record(Kind::ClipToPath).path = path; }

void RecordingContext::clipToRect(Rect rect) { record(Kind::ClipToRect).rect = rect; }

void RecordingContext::setShadow(Size offset, double blur, Color color) {
    state_.shadow = {offset, blur, color};
    record(Kind::SetShadow);
}

void RecordingContext::clearShadow() {
    state_.shadow = {};
    record(Kind::ClearShadow);
}

// Recorded before the push and the reset, so the entry carries the outer shadow, alpha, blend mode
// and depth.
void RecordingContext::beginTransparencyLayer() {
    record(Kind::BeginTransparencyLayer);
    stack_.push_back(state_);
    stack_.back().isLayer = true;
    ++layerDepth_;
    // Inside the layer, painting starts with no shadow, full alpha and the normal blend mode.
    state_.shadow = {};
    state_.alpha = 1.0;
    state_.blendMode = BlendMode::Normal;
}

void RecordingContext::endTransparencyLayer() {
    // Finds the innermost open layer; saves made inside it and never restored are discarded with
    // it.
    auto layer = std::find_if(stack_.rbegin(), stack_.rend(), [](const State& s) { return s.isLayer; });
    if (layer != stack_.rend()) {
        state_ = *layer;
        state_.isLayer = false;
        // std::prev(layer.base()) is the forward iterator to the layer entry itself. Example:
        // stack [save, layer, save] becomes [save].
        stack_.erase(std::prev(layer.base()), stack_.end());
        --layerDepth_;
    }
    // Recorded after the pop, so the entry carries the restored state and the outer depth; an end
    // with no open layer is still recorded.
    record(Kind::EndTransparencyLayer);
}

void RecordingContext::setAlpha(double alpha) {
    state_.alpha = alpha;
    record(Kind::SetAlpha).value = alpha;
}

void RecordingContext::setBlendMode(BlendMode mode) {
    state_.blendMode = mode;
    record(Kind::SetBlendMode);
}

void RecordingContext::drawLinearGradient(const Gradient& gradient, Point start, Point end,
                                          GradientDrawing options) {
    RecordedCall& call = record(Kind::LinearGradient);
    call.gradient = gradient;
    call.point1 = start;
    call.point2 = end;
    call.options = options;
}

void RecordingContext::drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius,
                                          Point endCenter, double endRadius, GradientDrawing options) {
    RecordedCall& call = record(Kind::RadialGradient);
    call.gradient = gradient;
    call.point1 = startCenter;
    call.radius1 = startRadius;
    call.point2 = endCenter;
    call.radius2 = endRadius;
    call.options = options;
}

void RecordingContext::drawText(std::string_view text, Rect box, const TextStyle& style) {
    RecordedCall& call = record(Kind::Text);
    // Copied because the string_view may not outlive the call.
    call.text = std::string(text);
    call.rect = box;
    call.style = style;
    call.color = style.color;
}

void RecordingContext::drawBitmap(const Bitmap& bitmap, Rect rect) {
    RecordedCall& call = record(Kind::Bitmap);
    call.rect = rect;
    // Only the bitmap's pixel size is kept, not its pixels.
    call.size = {static_cast<double>(bitmap.width), static_cast<double>(bitmap.height)};
}

}  // namespace platform::graphics
