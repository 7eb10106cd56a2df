#include <span>
#include <utility>

#include "drawing/StatusIconKit.h"
#include "drawing/menubar/TracedOutline.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Point;
using platform::graphics::WindingRule;

// The head of a man in a brimmed hat, with glasses and a goatee: a line
// drawing while idle, a filled bust while a session runs. Outlines run
// clockwise, the parts cut out of them counter-clockwise.

namespace {

constexpr Color kTavrinInk{0.137, 0.122, 0.125, 1};

// Hat (a dented crown on a brim with round ends, y 9.53 to 10.85) and the
// head narrowing below it to the chin at y 0, clockwise.
void appendHatAndHead(BezierPath& path, double brimLeft, double brimRight) {
    constexpr double brimBottom = 9.53;
    constexpr double brimTop = 10.85;
    constexpr double brimMiddle = (brimBottom + brimTop) / 2;
    constexpr double endRadius = (brimTop - brimBottom) / 2;
    drawing::TracedOutline({brimLeft + endRadius, brimTop})
        .line({3.4, brimTop})
        .corner()
        .curve({4, 14.2})
        .curve({5.9, 15}, {1, 0})
        .curve({7.57, 14.55}, {1, 0})
        .curve({9.25, 15}, {1, 0})
        .curve({11.15, 14.2})
        .curve({11.75, brimTop})
        .corner()
        .line({brimRight - endRadius, brimTop})
        .curve({brimRight, brimMiddle}, {0, -1})
        .curve({brimRight - endRadius, brimBottom}, {-1, 0})
        .line({12.95, brimBottom})
        .corner()
        .curve({12.35, 6.6}, {-0.1, -1})
        .curve({10.5, 2.1})
        .curve({7.57, 0}, {-1, 0})
        .curve({4.64, 2.1})
        .curve({2.79, 6.6}, {-0.1, 1})
        .curve({2.2, brimBottom})
        .corner()
        .line({brimLeft + endRadius, brimBottom})
        .curve({brimLeft, brimMiddle}, {0, 1})
        .curveToStart()
        .appendTo(path);
}

}  // namespace

void StatusIconKit::drawTavrinOff_status(Context& ctx) {
    BezierPath head;
    appendHatAndHead(head, 0.30, 14.85);
    // The slit between brim and glasses; its lower edge is the top of the frames.
    drawing::TracedOutline({12.0, 9.75})
        .line({3.15, 9.75})
        .curve({2.79, 9.35}, {0, -1})
        .curve({3.7, 8.23}, {1, 0})
        .line({6.9, 8.23})
        .curve({7.57, 8.6}, {1, 0})
        .curve({8.25, 8.23}, {1, 0})
        .line({11.45, 8.23})
        .curve({12.36, 9.35}, {0, 1})
        .curveToStart()
        .appendTo(head);
    // The face below the glasses: its upper edge runs along the lenses'
    // lower rims and down the nose and back, leaving the nose as a line.
    drawing::TracedOutline({3.59, 6.9})
        .corner()
        .curve({4.75, 2.3}, {0.45, -1})
        .curve({7.57, 0.57}, {1, 0})
        .curve({10.39, 2.3}, {0.45, 1})
        .curve({11.56, 6.9})
        .corner()
        .curve({9.8, 5.65}, {-1, 0})
        .curve({8.15, 7.0})
        .curve({7.9, 7.93}, {-0.3, 1})
        .corner()
        .line({8.12, 5.3})
        .curve({7.55, 4.8}, {-1, 0})
        .curve({7.05, 5.15}, {-0.3, 1})
        .corner()
        .line({7.45, 5.45})
        .line({7.6, 7.93})
        .corner()
        .curve({7.0, 7.0}, {0, -1})
        .curve({5.35, 5.65}, {-1, 0})
        .curveToStart()
        .appendTo(head);
    ctx.setFillColor(kTavrinInk);
    ctx.fillPath(head);

    // A horseshoe moustache, its strands running down both sides of the mouth.
    BezierPath moustache = drawing::TracedOutline({5.38, 2.2})
                               .corner()
                               .curve({5.55, 3.85}, {0.2, 1})
                               .curve({6.55, 4.41}, {1, 0})
                               .curve({7.57, 4.2}, {1, 0})
                               .curve({8.6, 4.41}, {1, 0})
                               .curve({9.6, 3.85}, {0.2, -1})
                               .curve({9.78, 2.2})
                               .corner()
                               .line({9.3, 2.25})
                               .corner()
                               .curve({9.1, 3.45}, {-0.25, 1})
                               .curve({7.57, 3.75}, {-1, 0})
                               .curve({6.05, 3.45}, {-0.25, -1})
                               .curve({5.85, 2.25})
                               .corner()
                               .path();
    moustache.setWindingRule(WindingRule::EvenOdd);
    ctx.fillPath(moustache);

    BezierPath mouth = drawing::TracedOutline({5.95, 2.74})
                           .corner()
                           .curve({7.57, 2.89}, {1, 0})
                           .curve({9.2, 2.74})
                           .corner()
                           .curve({7.57, 2.56}, {-1, 0})
                           .curveToStart()
                           .path();
    mouth.setWindingRule(WindingRule::EvenOdd);
    ctx.fillPath(mouth);
}

namespace {

// Goatee outline: moustache on top, narrowing to the chin.
BezierPath goateeOutline() {
    return drawing::TracedOutline({5.0, 4.2})
        .corner()
        .curve({6.2, 4.55}, {1, 0})
        .curve({7.49, 4.35}, {1, 0})
        .curve({8.8, 4.55}, {1, 0})
        .curve({10.0, 4.2})
        .corner()
        .curve({10.21, 2.6}, {0, -1})
        .curve({9.2, 0.6})
        .curve({7.49, -0.07}, {-1, 0})
        .curve({5.8, 0.6})
        .curve({4.77, 2.6}, {0, 1})
        .curveToStart()
        .path();
}

}  // namespace

void StatusIconKit::drawTavrinOn_status(Context& ctx) {
    BezierPath head;
    appendHatAndHead(head, 0.71, 14.26);
    // The band of the eyes and the mouth and chin, cut out; the face below
    // fills them again around the lenses and the goatee.
    drawing::TracedOutline({11.82, 9.4})
        .direction({0, 1})
        .curve({11.3, 9.77}, {-1, 0})
        .line({3.65, 9.77})
        .curve({3.13, 9.4}, {0, -1})
        .line({3.13, 5.5})
        .curve({3.6, 5.0}, {1, 0})
        .line({11.35, 5.0})
        .curve({11.82, 5.5}, {0, 1})
        .appendTo(head);
    drawing::TracedOutline({11.2, 5.03})
        .corner()
        .line({3.78, 5.03})
        .corner()
        .curve({4.9, 2.0})
        .curve({7.49, 0.57}, {1, 0})
        .curve({10.08, 2.0})
        .curveToStart()
        .appendTo(head);
    ctx.setFillColor(kTavrinInk);
    ctx.fillPath(head);

    BezierPath bust = drawing::TracedOutline({0.25, -0.06})
                          .line({0.3, 1.0})
                          .curve({2.6, 3.1}, {1, 0.25})
                          .curve({3.45, 4.6}, {0.1, 1})
                          .curve({2.75, 6.6})
                          .curve({2.3, 9.5})
                          .curve({4.0, 12.29}, {1, 0})
                          .line({11.1, 12.29})
                          .curve({12.85, 9.5}, {0, -1})
                          .curve({12.4, 6.6})
                          .curve({11.55, 4.6})
                          .curve({12.4, 3.1}, {1, -0.25})
                          .curve({14.7, 1.0}, {0, -1})
                          .line({14.75, -0.06})
                          .line({10.6, -0.06})
                          .line({10.6, 2.6})
                          .curve({10.1, 4.6})
                          .curve({8.8, 4.95}, {-1, 0})
                          .curve({7.49, 4.78}, {-1, 0})
                          .curve({6.2, 4.95}, {-1, 0})
                          .curve({4.9, 4.6})
                          .curve({4.4, 2.6}, {0, -1})
                          .line({4.4, -0.06})
                          .path();
    for (const auto& [left, right] : {std::pair{3.88, 6.59}, std::pair{8.4, 11.13}}) {
        drawing::TracedOutline({right, 9.81})
            .corner()
            .line({left, 9.81})
            .corner()
            .curve({left + 0.25, 7.8}, {0.15, -1})
            .curve({(left + right) / 2, 6.81}, {1, 0})
            .curve({right - 0.25, 7.8}, {0.15, 1})
            .curveToStart()
            .appendTo(bust);
    }
    ctx.fillPath(bust);

    // The goatee, stippled with rows of small round holes.
    BezierPath goatee = goateeOutline();
    constexpr double dotWidth = 0.6;
    constexpr double dotHeight = 0.54;
    constexpr double outerRows[] = {6.29, 7.20, 8.11};
    constexpr double middleRows[] = {5.39, 6.29, 7.20, 8.11, 9.01};
    const struct {
        double bottom;
        std::span<const double> lefts;
    } rows[] = {{0.74, outerRows}, {1.56, middleRows}, {2.38, middleRows}, {3.21, outerRows}};
    for (const auto& row : rows) {
        for (const double left : row.lefts) goatee.appendOval({left, row.bottom, dotWidth, dotHeight});
    }
    goatee.setWindingRule(WindingRule::EvenOdd);
    ctx.fillPath(goatee);
}
