/*
 * Builds the badge lettering as filled outlines from hand-made pen sketches. Each word is a list
 * of strokes in its own sketch units. trace smooths every stroke and takes the bounds of all the
 * smoothed centre lines. It then stretches those bounds separately in x and y onto the word's box
 * inset by the pen radius, and passes each mapped line to appendPenTrace with that radius. The
 * word builders only supply data; buyMeCoffeeLettering traces each word on its own, so each word
 * gets its own scale.
 */
#include "drawing/pictures/BuyMeCoffeeLettering.h"

#include <algorithm>
#include <limits>

#include "drawing/PathShapes.h"

using platform::graphics::BezierPath;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace drawing {

namespace {

// Half the width of the script's pen, in badge units.
constexpr double kPenRadius = 17;

// One pen movement: the points the pen passes through, drawn as a smooth line.
struct PenStroke {
    // Points in pen order, in the word's sketch units; smoothLine makes the centre line pass
    // through them.
    std::vector<Point> through;
    // Passed to smoothLine; only the o of "coffee" sets it.
    bool closed = false;
};

// A word sketched in its own units, and the badge box its ink must fill.
struct Word {
    // All strokes of a word go into one path and share one mapping, so their relative placement is
    // kept.
    std::vector<PenStroke> strokes;
    // Origin and size in badge units; the outer edge of the ink, not the centre lines, lands on
    // this box.
    Rect box;
};

// Traces the word's strokes with the pen, the sketch's centre lines mapped
// onto the box shrunk by the pen radius, so that the ink meets the box.
BezierPath trace(const Word& word) {
    // Smoothed lines are kept and measured, not the raw sketch points, so any swing of a curve
    // beyond its points still fits inside the box.
    std::vector<std::vector<Point>> lines;
    // Starting min at the largest double and max at the lowest lets the first point set both.
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const PenStroke& stroke : word.strokes) {
        lines.push_back(smoothLine(stroke.through, stroke.closed));
        for (Point p : lines.back()) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // The pen is 17 units wide on each side of a centre line, so centre lines fill a box 34 units
    // smaller. For the B, 240.79 wide gives 206.79.
    const Rect ink = word.box.insetBy(kPenRadius, kPenRadius);
    // x and y scale independently, so a sketch's aspect is not kept. For example, a smoothed span
    // of 231 units onto 206.79 gives sx ≈ 0.895.
    const double sx = ink.width / (maxX - minX);
    const double sy = ink.height / (maxY - minY);
    BezierPath path;
    for (std::vector<Point>& line : lines) {
        // Maps in place: minX lands on ink.x and maxX on ink.x + ink.width, and likewise for y.
        for (Point& p : line) p = {ink.x + (p.x - minX) * sx, ink.y + (p.y - minY) * sy};
        appendPenTrace(path, line, kPenRadius);
    }
    return path;
}

// The stem ends at (40, 15), a point the bowl stroke also passes through, so the two strokes meet
// there.
Word capitalB() {
    return {{
                {{{62, 335}, {55, 250}, {48, 150}, {40, 15}}},
                {{{30, 300},
                  {80, 338},
                  {150, 348},
                  {205, 318},
                  {208, 258},
                  {160, 212},
                  {70, 192},
                  {160, 196},
                  {228, 160},
                  {236, 92},
                  {190, 30},
                  {110, 8},
                  {40, 15},
                  {5, 40}}},
            },
            {1044.69, 371.98, 240.79, 349.59}};
}

// One stroke, so the u and y are drawn without lifting the pen.
Word letterUY() {
    return {{
                {{{0, 290},   {28, 400},  {26, 300},  {30, 215},  {68, 186},  {120, 200}, {158, 300}, {172, 410},
                  {164, 300}, {170, 215}, {205, 188}, {245, 212}, {282, 320}, {298, 410}, {290, 300}, {300, 218},
                  {340, 188}, {392, 212}, {428, 320}, {446, 412}, {434, 260}, {405, 110}, {355, 25},  {298, 0},
                  {258, 30},  {282, 98},  {360, 160}, {445, 206}, {518, 262}}},
            },
            {1291.88, 185.99, 518.18, 426.78}};
}

// One stroke joining the m and the e.
Word letterME() {
    return {{
                {{{0, 30},    {32, 170},  {52, 255}, {62, 150},  {60, 20},   {78, 150},  {112, 238}, {150, 258},
                  {180, 220}, {186, 120}, {186, 20}, {204, 150}, {240, 238}, {280, 258}, {310, 220}, {315, 120},
                  {322, 42},  {352, 14},  {400, 28}, {446, 70},  {492, 128}, {508, 190}, {482, 244}, {438, 238},
                  {410, 180}, {410, 100}, {440, 38}, {492, 12},  {540, 22},  {578, 60}}},
            },
            {1882.26, 353.38, 578.37, 269.79}};
}

// The bowl is drawn first and runs straight on into the stem and its exit stroke.
Word letterA() {
    return {{
                {{{200, 215},
                  {150, 248},
                  {80, 240},
                  {28, 172},
                  {22, 82},
                  {58, 18},
                  {122, 12},
                  {172, 60},
                  {205, 150},
                  {218, 245},
                  {206, 130},
                  {210, 42},
                  {242, 6},
                  {281, 30}}},
            },
            {2535.63, 363.18, 281.38, 249.99}};
}

// Each stroke after the c starts exactly where the one before ends, at (205, 402), (290, 384),
// (470, 340) and (590, 198), so the pen traces join. The o's tie starts on the o's closing point.
Word wordCoffee() {
    return {{
                // c
                {{{95, 368}, {62, 398}, {20, 362}, {5, 272}, {25, 196}, {80, 172}, {138, 186}}},
                // o, with its tie to the first f
                {{{205, 402},
                  {150, 382},
                  {128, 300},
                  {146, 208},
                  {196, 176},
                  {246, 208},
                  {262, 300},
                  {246, 382},
                  {205, 402}},
                 true},
                {{{205, 402}, {244, 386}, {290, 384}}},
                // first f: ascender loop, descender back up to the stroke
                {{{290, 384},
                  {360, 432},
                  {410, 486},
                  {418, 512},
                  {392, 519},
                  {358, 500},
                  {342, 446},
                  {336, 380},
                  {332, 250},
                  {322, 120},
                  {306, 30},
                  {300, 0},
                  {320, 110},
                  {360, 180},
                  {420, 200},
                  {470, 340}}},
                // second f: ascender loop and a closed descender loop
                {{{470, 340},
                  {530, 430},
                  {580, 486},
                  {588, 512},
                  {562, 519},
                  {528, 500},
                  {512, 446},
                  {506, 380},
                  {502, 250},
                  {492, 120},
                  {476, 40},
                  {446, 4},
                  {416, 26},
                  {430, 96},
                  {500, 160},
                  {590, 198}}},
                // e e
                {{{590, 198}, {660, 250}, {702, 312}, {706, 372}, {676, 406}, {636, 390}, {618, 320}, {628, 240},
                  {664, 186}, {722, 172}, {780, 200}, {840, 268}, {864, 336}, {852, 392}, {820, 406}, {790, 380},
                  {778, 310}, {790, 230}, {830, 184}, {890, 170}, {960, 190}, {1062, 260}}},
            },
            {2891.4, 199.99, 1062.36, 518.77}};
}

}  // namespace

std::vector<BezierPath> buyMeCoffeeLettering() {
    // The vector's order is the painting order the header documents.
    return {trace(capitalB()), trace(letterUY()), trace(letterME()), trace(letterA()), trace(wordCoffee())};
}

}  // namespace drawing
