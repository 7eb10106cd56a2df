/*
 * Measures and breaks text with Cairo's toy font API. resolvedFontFamily checks a requested family
 * against fontconfig once per process and caches the answer. cairo_text::selectFont puts that
 * family, a size and unhinted metrics on a context, and cairo_text::layout splits the text at
 * newlines and wraps each paragraph greedily at spaces by measured advance. layoutText runs both
 * steps on a throwaway 1×1 surface, so text can be sized with no drawing target.
 */
#include "platform/graphics/TextLayout.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "platform/graphics/CairoText.h"

namespace platform::graphics {
namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";

// Compares family names ignoring case, spaces and hyphens, so "my-font" and "My Font" both squash
// to "myfont" and count as the same family.
bool sameFamily(std::string_view a, std::string_view b) {
    auto squash = [](std::string_view s) {
        std::string out;
        for (char ch : s) {
            if (ch != ' ' && ch != '-') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
        }
        return out;
    };
    return squash(a) == squash(b);
}

// Horizontal advance in the context's current font, trailing spaces included; the wrap compares
// this value with maxWidth.
double advance(cairo_t* cr, const std::string& s) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    return extents.x_advance;
}

}  // namespace

Size TextLayout::size() const {
    double width = 0;
    for (const TextLine& line : lines) width = std::max(width, line.width);
    return {width, lineHeight * static_cast<double>(lines.size())};
}

namespace {

std::string matchFontFamily(const std::string& requested) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return kFallbackFamily;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(requested.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFontMatch gives a best substitute even for an unknown family, so the request counts as
    // found only when one of the match's family names equals it.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool found = false;
    if (match != nullptr) {
        FcChar8* family = nullptr;
        for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
            found = sameFamily(reinterpret_cast<const char*>(family), requested);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found ? requested : kFallbackFamily;
}

}  // namespace

// Each family is matched once a run: a fontconfig match costs far more than
// drawing the text, and laying out the interface asks thousands of times.
std::string resolvedFontFamily(const std::string& requested) {
    // An empty request goes to the fallback without a lookup and is never cached.
    if (requested.empty()) return kFallbackFamily;
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> resolved;
    // The lock spans the fontconfig match, so concurrent first requests for one family match it
    // only once; fallback answers are cached too.
    std::lock_guard<std::mutex> lock(mutex);
    if (const auto known = resolved.find(requested); known != resolved.end()) return known->second;
    return resolved.emplace(requested, matchFontFamily(requested)).first->second;
}

namespace cairo_text {

void selectFont(cairo_t* cr, const TextStyle& style) {
    std::string family = resolvedFontFamily(style.family);
    cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // A NaN, infinite, zero or negative size becomes 13.
    double size = std::isfinite(style.size) && style.size > 0 ? style.size : 13.0;
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

TextLayout layout(cairo_t* cr, std::string_view text, double maxWidth) {
    TextLayout out;
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    out.ascent = font.ascent;
    out.descent = font.descent;
    out.lineHeight = font.height;
    // NaN, infinite, zero and negative widths all mean no wrapping, so each paragraph becomes one
    // line.
    bool wrap = std::isfinite(maxWidth) && maxWidth > 0;

    std::size_t start = 0;
    // Using <= lets an empty text, or one ending in a newline, end with an empty line; an empty
    // text gives one line of width 0.
    while (start <= text.size()) {
        std::size_t newline = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        std::string line;
        std::size_t pos = 0;
        while (pos <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', pos);
            std::string word(paragraph.substr(pos, space == std::string_view::npos ? std::string_view::npos
                                                                                    : space - pos));
            std::string candidate = line.empty() ? word : line + " " + word;
            // When adding the word overflows, the line so far is emitted and the word starts the
            // next line. A line with no words yet always takes the word, so a word wider than
            // maxWidth sits alone and overflows. For example, with maxWidth 100, where "aa bb" is
            // 90 wide and "aa bb cc" is 130, the lines are "aa bb" and "cc".
            if (wrap && !line.empty() && advance(cr, candidate) > maxWidth) {
                out.lines.push_back({line, advance(cr, line)});
                line = word;
            } else {
                line = candidate;
            }
            if (space == std::string_view::npos) break;
            pos = space + 1;
        }
        out.lines.push_back({line, advance(cr, line)});
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return out;
}

}  // namespace cairo_text

TextLayout layoutText(std::string_view text, double maxWidth, const TextStyle& style) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_text::selectFont(cr, style);
    TextLayout out = cairo_text::layout(cr, text, maxWidth);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return out;
}

Size measureText(std::string_view text, double maxWidth, const TextStyle& style) {
    return layoutText(text, maxWidth, style).size();
}

}  // namespace platform::graphics

// Fontconfig keeps what it reads from its configuration files for the life
// of the process and never frees part of it, and so do GLib, its type system
// and the toolkit (type data, caches, the display's state); leak checking in
// sanitizer builds is told so. One list for the whole program, kept here
// because every program that draws text links this file.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libgdk-3.so\n"
           "leak:libgtk-3.so\n";
}
