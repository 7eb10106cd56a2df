// welcome-glyphs OUT.cpp REGULAR.ttf BOLD.ttf
//
// Run by the build: reads the glyph outlines of the welcome lettering from
// the regular and the bold typeface file with FreeType and writes them as a
// C++ table (drawing/welcome/WelcomeGlyphs.h) for the drawing library.
// Quadratic segments become the equivalent cubics; every contour is turned
// so that outer contours run counter-clockwise (y up) and the contours
// inside them clockwise, whatever convention the file uses.
//
// The lettering is narrower than the face as shipped: each weight's stems
// are thickened or thinned horizontally and the glyphs condensed, so that at
// a cap height of 21.15 the regular stems are about 3.2 wide and the bold
// ones 4.25, and a line takes the width of the menu texts it letters.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The characters the illustrations letter: printable ASCII and a few signs.
std::vector<char32_t> characters() {
    std::vector<char32_t> out;
    for (char32_t c = 0x20; c <= 0x7e; ++c) out.push_back(c);
    for (char32_t c : {U'\u2022', U'\u2026', U'\u2318', U'\u2325', U'\u21e7', U'\u2713'}) out.push_back(c);
    return out;
}

struct Point {
    double x = 0, y = 0;
};

struct Segment {
    enum Kind { Move, Line, Curve, Close } kind;
    Point p, c1, c2;
};

using Contour = std::vector<Segment>;  // Move, Line/Curve..., Close

struct Collector {
    std::vector<Contour> contours;
    Point current;
};

Point toPoint(const FT_Vector* v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }

int moveTo(const FT_Vector* to, void* user) {
    auto* c = static_cast<Collector*>(user);
    c->contours.push_back({{Segment::Move, toPoint(to), {}, {}}});
    c->current = toPoint(to);
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto* c = static_cast<Collector*>(user);
    c->contours.back().push_back({Segment::Line, toPoint(to), {}, {}});
    c->current = toPoint(to);
    return 0;
}

// A quadratic from p0 over q to p is the cubic with controls two thirds of
// the way from each end towards q.
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* c = static_cast<Collector*>(user);
    Point p0 = c->current, q = toPoint(control), p = toPoint(to);
    Point c1{p0.x + 2.0 / 3.0 * (q.x - p0.x), p0.y + 2.0 / 3.0 * (q.y - p0.y)};
    Point c2{p.x + 2.0 / 3.0 * (q.x - p.x), p.y + 2.0 / 3.0 * (q.y - p.y)};
    c->contours.back().push_back({Segment::Curve, p, c1, c2});
    c->current = p;
    return 0;
}

int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    auto* c = static_cast<Collector*>(user);
    c->contours.back().push_back({Segment::Curve, toPoint(to), toPoint(control1), toPoint(control2)});
    c->current = toPoint(to);
    return 0;
}

// The contour as a polygon, curves sampled.
std::vector<Point> flatten(const Contour& contour) {
    std::vector<Point> out;
    Point from;
    for (const Segment& s : contour) {
        if (s.kind == Segment::Move || s.kind == Segment::Line) {
            out.push_back(s.p);
        } else if (s.kind == Segment::Curve) {
            for (int i = 1; i <= 8; ++i) {
                double t = i / 8.0, u = 1 - t;
                out.push_back({u * u * u * from.x + 3 * u * u * t * s.c1.x + 3 * u * t * t * s.c2.x + t * t * t * s.p.x,
                               u * u * u * from.y + 3 * u * u * t * s.c1.y + 3 * u * t * t * s.c2.y + t * t * t * s.p.y});
            }
        }
        if (s.kind != Segment::Close) from = s.p;
    }
    return out;
}

double signedArea(const std::vector<Point>& polygon) {
    double area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

bool inside(Point p, const std::vector<Point>& polygon) {
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

Contour reversedContour(const Contour& contour) {
    std::vector<Point> ends;
    for (const Segment& s : contour)
        if (s.kind != Segment::Close) ends.push_back(s.p);
    Contour out{{Segment::Move, ends.back(), {}, {}}};
    for (size_t k = contour.size(); k-- > 1;) {
        const Segment& s = contour[k];
        if (s.kind == Segment::Close) continue;
        Point to = ends[k - 1];
        if (s.kind == Segment::Curve)
            out.push_back({Segment::Curve, to, s.c2, s.c1});
        else
            out.push_back({Segment::Line, to, {}, {}});
    }
    out.push_back({Segment::Close, {}, {}, {}});
    return out;
}

// Outer contours counter-clockwise, contours nested an odd number of times clockwise.
void normaliseDirections(std::vector<Contour>& contours) {
    std::vector<std::vector<Point>> polygons;
    for (const Contour& c : contours) polygons.push_back(flatten(c));
    for (size_t i = 0; i < contours.size(); ++i) {
        if (polygons[i].size() < 3) continue;
        int depth = 0;
        for (size_t j = 0; j < contours.size(); ++j)
            if (j != i && polygons[j].size() >= 3 && inside(polygons[i].front(), polygons[j])) ++depth;
        bool counterClockwise = signedArea(polygons[i]) > 0;
        if (counterClockwise != (depth % 2 == 0)) contours[i] = reversedContour(contours[i]);
    }
}

// How one weight is reshaped: font units added to every stem's width (and
// to the advance), then the factor applied to every x.
struct Proportions {
    FT_Pos stemGrowth;
    double condensing;
};
constexpr Proportions kRegularProportions{60, 0.855};
constexpr Proportions kBoldProportions{-40, 0.865};

struct GlyphData {
    char32_t character;
    double advance;
    struct {
        double xMin, yMin, xMax, yMax;
    } box;
    std::vector<Contour> contours;
};

struct FaceData {
    std::string name;
    double unitsPerEm;
    std::vector<GlyphData> glyphs;
};

bool readFace(FT_Library library, const char* path, Proportions proportions, FaceData& out) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path, 0, &face) != 0) {
        std::fprintf(stderr, "welcome-glyphs: cannot open %s\n", path);
        return false;
    }
    out.name = std::string(face->family_name ? face->family_name : "") + " " +
               (face->style_name ? face->style_name : "");
    out.unitsPerEm = face->units_per_EM;
    FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    bool ok = true;
    for (char32_t c : characters()) {
        FT_UInt index = FT_Get_Char_Index(face, c);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            std::fprintf(stderr, "welcome-glyphs: %s has no outline for U+%04X\n", path, static_cast<unsigned>(c));
            ok = false;
            break;
        }
        const double k = proportions.condensing;
        GlyphData glyph{c, static_cast<double>(face->glyph->advance.x + proportions.stemGrowth) * k, {}, {}};
        FT_Outline* outline = &face->glyph->outline;
        Collector collector;
        if (outline->n_contours > 0) {
            FT_Outline_EmboldenXY(outline, proportions.stemGrowth, 0);
            FT_BBox box;
            FT_Outline_Get_BBox(outline, &box);
            glyph.box = {box.xMin * k, static_cast<double>(box.yMin), box.xMax * k, static_cast<double>(box.yMax)};
            FT_Outline_Decompose(outline, &funcs, &collector);
        }
        for (Contour& contour : collector.contours) {
            for (Segment& s : contour) {
                s.p.x *= k;
                s.c1.x *= k;
                s.c2.x *= k;
            }
        }
        // Single points (anchors some glyphs carry) draw nothing.
        std::erase_if(collector.contours, [](const Contour& contour) { return contour.size() < 3; });
        for (Contour& contour : collector.contours) {
            // The decomposer ends a contour on its start point; the close draws that edge.
            Point start = contour.front().p;
            while (contour.size() > 1 && contour.back().kind == Segment::Line && contour.back().p.x == start.x &&
                   contour.back().p.y == start.y)
                contour.pop_back();
            contour.push_back({Segment::Close, {}, {}, {}});
        }
        normaliseDirections(collector.contours);
        glyph.contours = std::move(collector.contours);
        out.glyphs.push_back(std::move(glyph));
    }
    FT_Done_Face(face);
    return ok;
}

const GlyphData* find(const FaceData& face, char32_t c) {
    for (const GlyphData& g : face.glyphs)
        if (g.character == c) return &g;
    return nullptr;
}

std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4ff", v);
    return buffer;
}

void writeFace(std::ostream& out, const FaceData& face, const std::string& prefix) {
    std::vector<GlyphData> glyphs = face.glyphs;
    std::sort(glyphs.begin(), glyphs.end(), [](auto& a, auto& b) { return a.character < b.character; });
    for (const GlyphData& g : glyphs) {
        if (g.contours.empty()) continue;
        out << "constexpr Segment " << prefix << "_" << static_cast<unsigned>(g.character) << "[] = {\n";
        for (const Contour& contour : g.contours) {
            for (const Segment& s : contour) {
                static const char* kinds[] = {"Segment::Move", "Segment::Line", "Segment::Curve", "Segment::Close"};
                out << "    {" << kinds[s.kind] << ", " << number(s.p.x) << ", " << number(s.p.y) << ", "
                    << number(s.c1.x) << ", " << number(s.c1.y) << ", " << number(s.c2.x) << ", "
                    << number(s.c2.y) << "},\n";
            }
        }
        out << "};\n";
    }
    out << "constexpr Glyph " << prefix << "Glyphs[] = {\n";
    for (const GlyphData& g : glyphs) {
        size_t count = 0;
        for (const Contour& contour : g.contours) count += contour.size();
        std::string segments = count ? prefix + "_" + std::to_string(static_cast<unsigned>(g.character)) : "nullptr";
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(g.character));
        out << "    {" << code << ", " << number(g.advance) << ", " << number(count ? g.box.xMin : 0) << ", "
            << number(count ? g.box.yMin : 0) << ", " << number(count ? g.box.xMax : 0) << ", "
            << number(count ? g.box.yMax : 0) << ", " << segments << ", " << count << "},\n";
    }
    out << "};\n\n";
}

void writeAccessor(std::ostream& out, const FaceData& face, const std::string& prefix, const char* function) {
    const GlyphData* capital = find(face, U'H');
    const GlyphData* small = find(face, U'x');
    out << "const Face& " << function << "() {\n"
        << "    static const Face face{\"" << face.name << "\", " << number(face.unitsPerEm) << ", "
        << number(capital ? capital->box.yMax : 0) << ", " << number(small ? small->box.yMax : 0) << ", " << prefix
        << "Glyphs, static_cast<int>(sizeof " << prefix << "Glyphs / sizeof " << prefix << "Glyphs[0])};\n"
        << "    return face;\n}\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: welcome-glyphs OUT.cpp REGULAR.ttf BOLD.ttf\n");
        return 2;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "welcome-glyphs: FreeType does not start\n");
        return 1;
    }
    FaceData regular, bold;
    bool ok = readFace(library, argv[2], kRegularProportions, regular) &&
              readFace(library, argv[3], kBoldProportions, bold);
    FT_Done_FreeType(library);
    if (!ok) return 1;

    std::ostringstream out;
    out << "// Generated at build time by welcome-glyphs from " << regular.name << " and " << bold.name
        << ". Do not edit.\n\n"
        << "#include \"drawing/welcome/WelcomeGlyphs.h\"\n\n"
        << "namespace drawing::welcome::glyphs {\n\nnamespace {\n\n";
    writeFace(out, regular, "kRegular");
    writeFace(out, bold, "kBold");
    out << "}  // namespace\n\n";
    writeAccessor(out, regular, "kRegular", "regularFace");
    writeAccessor(out, bold, "kBold", "boldFace");
    out << "}  // namespace drawing::welcome::glyphs\n";

    std::filesystem::path target = argv[1];
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << out.str();
        if (!file) {
            std::fprintf(stderr, "welcome-glyphs: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::fprintf(stderr, "welcome-glyphs: cannot write %s: %s\n", target.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
