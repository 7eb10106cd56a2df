/*
 * Turns UTF-8 text into filled glyph outlines taken from the regular or bold table of glyphs.
 * decode yields code points and findGlyph looks each one up; layOutLine places every character's
 * pen in font units and groups the inked glyphs into words. It then pins runs of words to x
 * positions from the metrics, works out letter spacing for each run, and scales and moves every
 * outline into place. TextLine keeps the resulting paths, and glyphInBox stretches a single glyph
 * to a rectangle.
 */
#include "drawing/welcome/Lettering.h"

#include <algorithm>
#include <optional>
#include <string>

#include "drawing/welcome/WelcomeGlyphs.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace drawing::welcome {

namespace {

const glyphs::Face& faceOf(Weight weight) {
    return weight == Weight::Bold ? glyphs::boldFace() : glyphs::regularFace();
}

// The binary search needs the face's table sorted ascending by character; a missing character
// gives nullptr.
const glyphs::Glyph* findGlyph(const glyphs::Face& face, char32_t c) {
    const glyphs::Glyph* end = face.glyphs + face.glyphCount;
    const glyphs::Glyph* found =
        std::lower_bound(face.glyphs, end, c, [](const glyphs::Glyph& g, char32_t v) { return g.character < v; });
    return found != end && found->character == c ? found : nullptr;
}

// UTF-8 to code points; a malformed byte becomes U+FFFD, which no table holds.
std::u32string decode(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // Counts continuation bytes from the lead byte's high bits: 110xxxxx gives 1, 1110xxxx
        // gives 2 and 11110xxx gives 3, while a stray continuation byte or a 0xF8-and-up lead
        // gives -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : -1;
        // Catches a sequence cut off at the end: with a two-byte text whose second byte leads a
        // two-byte sequence, 1 + 1 >= 2 and it becomes U+FFFD.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps only the lead's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for four.
        char32_t c = extra == 0 ? lead : lead & (0x3f >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xc0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3f);
        }
        out.push_back(valid ? c : U'\uFFFD');
        // After a bad continuation only the lead byte is consumed, so the following bytes are read
        // again as leads.
        i += valid ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

// The glyph's outline scaled by (sx, sy) about the font origin and moved to `origin`.
BezierPath outline(const glyphs::Glyph& glyph, Point origin, double sx, double sy) {
    BezierPath path;
    auto at = [&](float x, float y) { return Point{origin.x + x * sx, origin.y + y * sy}; };
    for (int i = 0; i < glyph.segmentCount; ++i) {
        const glyphs::Segment& s = glyph.segments[i];
        switch (s.kind) {
            case glyphs::Segment::Move:
                path.moveTo(at(s.x, s.y));
                break;
            case glyphs::Segment::Line:
                path.lineTo(at(s.x, s.y));
                break;
            case glyphs::Segment::Curve:
                // The segment's end point is passed first, then its two control points.
                path.curveTo(at(s.x, s.y), at(s.c1x, s.c1y), at(s.c2x, s.c2y));
                break;
            case glyphs::Segment::Close:
                path.close();
                break;
        }
    }
    return path;
}

// One character of a line: where its pen stands (font units from the line's
// start), its place in the line and the word it belongs to.
struct Placed {
    const glyphs::Glyph* glyph;  // nullptr for a space or an unknown character
    double pen;
    int index;
    int word;
};

// Where a run of words is pinned: the ink of its first glyph lies at x.
struct Anchor {
    double pen;  // the first glyph's leftmost ink, font units
    int index;
    double x;
};

}  // namespace

TextLine::TextLine(std::vector<BezierPath> glyphs, double tracking)
    : glyphs_(std::move(glyphs)), tracking_(tracking) {}

// The first non-empty glyph starts the union, so the default zero rectangle is never merged into
// real bounds.
Rect TextLine::ink() const {
    Rect out;
    bool first = true;
    for (const BezierPath& g : glyphs_) {
        if (g.isEmpty()) continue;
        out = first ? g.bounds() : out.unionWith(g.bounds());
        first = false;
    }
    return out;
}

BezierPath TextLine::combined() const {
    BezierPath all;
    for (const BezierPath& g : glyphs_) all.appendPath(g);
    return all;
}

TextLine TextLine::movedBy(double dx, double dy) const {
    std::vector<BezierPath> moved;
    moved.reserve(glyphs_.size());
    const auto shift = platform::graphics::AffineTransform::translation(dx, dy);
    for (const BezierPath& g : glyphs_) moved.push_back(g.transformed(shift));
    return TextLine(std::move(moved), tracking_);
}

void TextLine::fill(Context& ctx, Color colour) const {
    ctx.setFillColor(colour);
    for (const BezierPath& g : glyphs_) ctx.fillPath(g);
}

double letteringScale(Weight weight, const LineMetrics& metrics) {
    const glyphs::Face& face = faceOf(weight);
    // capHeight wins when both are set; a capHeight of 20 over a face capHeight of 1400 gives a
    // scale of 20 / 1400, about 0.0143.
    if (metrics.capHeight > 0) return metrics.capHeight / face.capHeight;
    if (metrics.xHeight > 0) return metrics.xHeight / face.xHeight;
    // Zero means no size, which layOutLine answers with an empty line.
    return 0;
}

TextLine layOutLine(std::string_view text, Weight weight, const LineMetrics& metrics) {
    const glyphs::Face& face = faceOf(weight);
    const double scale = letteringScale(weight, metrics);
    if (scale <= 0) return {};
    const glyphs::Glyph* space = findGlyph(face, U' ');
    // A face without a space glyph uses a third of its em as the space advance.
    const double spaceAdvance = space ? space->advance : face.unitsPerEm / 3;

    std::vector<Placed> placed;
    double pen = 0;
    int word = -1;
    bool inWord = false;
    int index = 0;
    for (char32_t c : decode(text)) {
        const glyphs::Glyph* g = c == U' ' ? nullptr : findGlyph(face, c);
        // Glyphs without segments and unknown characters take up pen room but get no path, and
        // they do not end a word; only a space does.
        if (g && g->segmentCount > 0) {
            if (!inWord) ++word;
            inWord = true;
            placed.push_back({g, pen, index, word});
        } else if (c == U' ') {
            inWord = false;
        }
        pen += g ? g->advance : spaceAdvance;
        // wordSpacing is in design units, so dividing by scale turns it into font units before it
        // is added to the pen.
        if (c == U' ') pen += metrics.wordSpacing / scale;
        // index counts every code point, spaces included, so tracking is added once per character
        // step.
        ++index;
    }
    if (placed.empty()) return {};

    // The first word is pinned at the left edge, each later word at its start when one is given.
    std::vector<std::optional<Anchor>> anchors(static_cast<size_t>(word) + 1);
    for (const Placed& p : placed) {
        auto& a = anchors[static_cast<size_t>(p.word)];
        if (a) continue;
        double x = 0;
        if (p.word == 0) {
            x = metrics.left;
        } else if (static_cast<size_t>(p.word) <= metrics.wordStarts.size()) {
            x = metrics.wordStarts[static_cast<size_t>(p.word) - 1];
        } else {
            continue;
        }
        // Adding xMin puts the pinned x on the glyph's leftmost ink, not on its pen.
        a = Anchor{p.pen + p.glyph->xMin, p.index, x};
    }
    auto governing = [&](int w) {
        while (!anchors[static_cast<size_t>(w)]) --w;
        return static_cast<size_t>(w);
    };
    // The spacing that makes the run pinned at anchor `a`, whose last glyph is `last`, end at x = end.
    auto fitted = [&](const Anchor& a, const Placed& last, double end, double otherwise) {
        // A run with no step between anchor and last glyph cannot be spread, so it keeps
        // `otherwise`, which also avoids dividing by zero.
        if (last.index <= a.index) return otherwise;
        double natural = a.x + (last.pen + last.glyph->xMax - a.pen) * scale;
        // With the natural ink ending at 50, the target at 56 and 3 steps, the tracking is (56 -
        // 50) / 3 = 2.
        return (end - natural) / (last.index - a.index);
    };

    double tracking = metrics.tracking;
    if (metrics.right) {
        const Placed& last = placed.back();
        // right fits only the run that holds the line's last glyph.
        tracking = fitted(*anchors[governing(last.word)], last, *metrics.right, tracking);
    }
    // Each pinned run keeps the line's spacing unless a word gap fits it to the next run.
    std::vector<double> runTracking(anchors.size(), tracking);
    if (metrics.wordGap) {
        for (size_t i = 0; i + 1 < placed.size(); ++i) {
            size_t run = governing(placed[i].word), next = governing(placed[i + 1].word);
            if (next == run) continue;
            // Where neighbouring glyphs fall in different runs, placed[i] is the last glyph of its
            // run, and that run is fitted to end wordGap before the next run's x.
            runTracking[run] = fitted(*anchors[run], placed[i], anchors[next]->x - *metrics.wordGap, tracking);
        }
    }

    std::vector<BezierPath> glyphs;
    glyphs.reserve(placed.size());
    for (const Placed& p : placed) {
        size_t run = governing(p.word);
        const Anchor& a = *anchors[run];
        // Position = anchor x + font-unit distance from the anchor's ink times scale + one run
        // tracking per character step since the anchor.
        double x = a.x + (p.pen - a.pen) * scale + (p.index - a.index) * runTracking[run];
        glyphs.push_back(outline(*p.glyph, {x, metrics.baseline}, scale, scale));
    }
    // The TextLine records the line's tracking, not the per-run values from wordGap.
    return TextLine(std::move(glyphs), tracking);
}

BezierPath glyphInBox(std::string_view character, Weight weight, Rect box) {
    std::u32string decoded = decode(character);
    // Anything but exactly one code point gives an empty path.
    if (decoded.size() != 1) return {};
    const glyphs::Glyph* g = findGlyph(faceOf(weight), decoded.front());
    // Flat or empty bounds are rejected so the axis scales below never divide by zero.
    if (!g || g->segmentCount == 0 || g->xMax <= g->xMin || g->yMax <= g->yMin) return {};
    double sx = box.width / (g->xMax - g->xMin);
    double sy = box.height / (g->yMax - g->yMin);
    // The origin is offset so that the ink's corner lands on the box: with xMin 100, sx 0.1 and
    // box.x 5, the origin is -5 and 100 × 0.1 − 5 = 5.
    return outline(*g, {box.x - g->xMin * sx, box.y - g->yMin * sy}, sx, sy);
}

}  // namespace drawing::welcome
