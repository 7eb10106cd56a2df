/*
 * Finds the background colour a shell style sheet gives its top bar by walking the sheet's rules
 * in order. @import statements are followed through the loader where they stand, before the rules
 * after them, and block at-rules are skipped whole. Each rule whose selector list holds "#panel"
 * on its own hands its declaration block to backgroundIn. One colour is threaded through every
 * call, so a later rule or imported sheet replaces an earlier value wherever it sets
 * background-color or the background shorthand. A set of addresses already read, seeded with the
 * top sheet's own, plus a depth limit, bound how far imports are followed.
 */
#include "platform/host/panel/ShellStyleSheet.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/host/gtk/StyleSheetImports.h"

namespace platform::host::panel {

namespace {

// Imports nested deeper than this are a loop or a fault of the theme.
constexpr int kMaxImportDepth = 8;

// Characters go through unsigned char so bytes above 127 never reach isspace as negative values.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text) {
    std::string low(text);
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return std::tolower(c); });
    return low;
}

// The position after the block whose "{" is at `open`.
std::size_t blockEnd(const std::string& text, std::size_t open) {
    // Counts nesting so inner braces do not end the block early: for "x{ {} }" with open at 1,
    // depth goes 1, 2, 1, 0 and the answer is 7. An unclosed block runs to the end of the text,
    // which ends the scan.
    int depth = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        if (text[at] == '{') ++depth;
        if (text[at] == '}' && --depth == 0) return at + 1;
    }
    return text.size();
}

bool selectsTopBar(std::string_view selectors) {
    // Each comma-separated selector must be exactly "#panel" after trimming, so "#panel.solid" or
    // "#panel .button" do not count while "StButton, #panel" does. The <= bound lets the piece
    // after the last comma be checked; start then passes the size and the loop ends.
    for (std::size_t start = 0; start <= selectors.size();) {
        const std::size_t comma = std::min(selectors.find(',', start), selectors.size());
        if (trimmed(selectors.substr(start, comma - start)) == "#panel") return true;
        start = comma + 1;
    }
    return false;
}

// The colour a declaration block gives the background: its last
// background-color, or the colour among a background shorthand's values.
std::optional<graphics::Color> backgroundIn(std::string_view block, std::optional<graphics::Color> colour) {
    // Declarations are split on ';' and a piece without ':' is skipped. The colour coming in is
    // returned unchanged when the block sets no background.
    for (std::size_t start = 0; start < block.size();) {
        const std::size_t end = std::min(block.find(';', start), block.size());
        const std::string_view declaration = block.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string name = lowered(trimmed(declaration.substr(0, colon)));
        std::string_view value = trimmed(declaration.substr(colon + 1));
        // Everything from '!' on is cut off so cssColour sees only the colour.
        if (const std::size_t important = value.find('!'); important != std::string_view::npos) {
            value = trimmed(value.substr(0, important));
        }
        if (name == "background-color") {
            // A value cssColour cannot read gives nothing here, which also drops any colour set
            // earlier.
            colour = cssColour(value);
        } else if (name == "background") {
            // "none" or a picture alone leaves no colour; the shorthand resets it.
            std::optional<graphics::Color> found;
            for (std::size_t at = 0; at < value.size() && !found;) {
                // A token starting with r or R runs to its ')' so "rgba(0, 0, 0, 0.5)" stays whole
                // despite its spaces; any other token ends at the next space. For "url(x.png)
                // #333" the first token is not a colour and the second gives #333.
                const std::size_t stop = value[at] == 'r' || value[at] == 'R'
                                             ? std::min(value.find(')', at) + 1, value.size())
                                             : std::min(value.find(' ', at), value.size());
                found = cssColour(value.substr(at, stop - at));
                at = stop;
                while (at < value.size() && value[at] == ' ') ++at;
            }
            // A shorthand with no colour among its values gives the clear colour rather than
            // nothing.
            colour = found ? found : graphics::Color::clear();
        }
    }
    return colour;
}

void cascade(const std::string& sheet, const std::string& address, const StyleSheetLoader& load, int depth,
             std::set<std::string>& seen, std::optional<graphics::Color>& colour) {
    // The text is scanned as gtk::withoutCssComments returns it.
    const std::string text = gtk::withoutCssComments(sheet);
    for (std::size_t at = 0; at < text.size();) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        if (at >= text.size()) break;
        // An at-rule is a statement when a ';' comes before any '{'; otherwise it opens a block.
        if (text[at] == '@') {
            const std::size_t semicolon = text.find(';', at);
            const std::size_t open = text.find('{', at);
            if (semicolon != std::string::npos && (open == std::string::npos || semicolon < open)) {
                const std::string_view rule(text.data() + at, semicolon - at);
                // Only @import is followed, matched in any case, and only below the depth limit; a
                // deeper import is passed over like any other statement.
                if (lowered(rule.substr(0, 7)) == "@import" && depth < kMaxImportDepth) {
                    const std::string target = resolvedImport(address, gtk::importedAddress(rule.substr(7)));
                    // insert reports false for an address already read, so a sheet imported twice,
                    // or imported by itself, is read once; an empty target is skipped.
                    if (!target.empty() && seen.insert(target).second) {
                        // The imported sheet is cascaded with the same colour before the rest of
                        // this sheet, so rules after the import still override it.
                        if (const auto imported = load(target)) cascade(*imported, target, load, depth + 1, seen, colour);
                    }
                }
                at = semicolon + 1;
            } else {
                // A block at-rule (@media, @font-face): the top bar's own rule is never inside one.
                at = open == std::string::npos ? text.size() : blockEnd(text, open);
            }
            continue;
        }
        // Text after the last rule that holds no '{' is ignored.
        const std::size_t open = text.find('{', at);
        if (open == std::string::npos) break;
        const std::size_t end = blockEnd(text, open);
        if (selectsTopBar(std::string_view(text).substr(at, open - at))) {
            // The block's body lies between its braces: for "#panel{a:b}", open is 6, end is 11
            // and the body is the 3 characters "a:b".
            colour = backgroundIn(std::string_view(text).substr(open + 1, end - open - 2), colour);
        }
        at = end;
    }
}

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// One component of rgb(): a number to 255 or a percentage; the alpha a
// number to 1 or a percentage.
std::optional<double> component(std::string_view text, double full) {
    // strtod takes the leading number and the rest must be empty or "%". With full 255, "128"
    // gives about 0.502 and "300" clamps to 1; "50%" gives 0.5; with full 1, "0.5" stays 0.5.
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    // Copied because strtod needs a terminated string and a string_view gives none.
    const std::string number(text);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    if (end == number.c_str()) return std::nullopt;
    const std::string_view rest = trimmed(std::string_view(end));
    if (rest == "%") return std::clamp(value / 100.0, 0.0, 1.0);
    if (!rest.empty()) return std::nullopt;
    return std::clamp(value / full, 0.0, 1.0);
}

}  // namespace

// The top sheet's own address starts out in the seen set so an import of itself is not read again.
std::optional<graphics::Color> topBarBackground(const std::string& sheet, const std::string& address,
                                                const StyleSheetLoader& load) {
    std::optional<graphics::Color> colour;
    std::set<std::string> seen{address};
    cascade(sheet, address, load, 0, seen, colour);
    return colour;
}

std::optional<graphics::Color> cssColour(std::string_view text) {
    // Lowered so "#FFF", "RGB(" and "Black" match the lower-case forms below.
    const std::string colour = lowered(trimmed(text));
    if (colour.starts_with('#')) {
        std::vector<int> digits;
        for (std::size_t i = 1; i < colour.size(); ++i) {
            const auto digit = hexDigit(colour[i]);
            if (!digit) return std::nullopt;
            digits.push_back(*digit);
        }
        const auto at = [&](std::size_t i, bool doubled) {
            // A doubled digit times 17 repeats it: 'a' gives 10 * 17 = 170, the same as "aa". A
            // pair reads as two hex digits: "3c" gives 3 * 16 + 12 = 60.
            return doubled ? (digits[i] * 17) / 255.0 : (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0;
        };
        // For "#fff8" this gives white with alpha 8 * 17 / 255 = 136 / 255.
        if (digits.size() == 3 || digits.size() == 4) {
            return graphics::Color{at(0, true), at(1, true), at(2, true), digits.size() == 4 ? at(3, true) : 1.0};
        }
        if (digits.size() == 6 || digits.size() == 8) {
            return graphics::Color{at(0, false), at(1, false), at(2, false), digits.size() == 8 ? at(3, false) : 1.0};
        }
        return std::nullopt;
    }
    const bool withAlpha = colour.starts_with("rgba(");
    if ((withAlpha || colour.starts_with("rgb(")) && colour.ends_with(')')) {
        // The text between the parentheses: "rgb(1,2,3)" has size 10, so the view starts at 4 and
        // is 5 long, giving "1,2,3".
        const std::string_view inside = std::string_view(colour).substr(withAlpha ? 5 : 4, colour.size() - (withAlpha ? 6 : 5));
        std::vector<std::string_view> parts;
        // The <= bound also yields a trailing empty piece, so "rgb(1,2,3,)" gives 4 parts and is
        // refused; the space-separated form gives one part and is refused too.
        for (std::size_t start = 0; start <= inside.size();) {
            const std::size_t comma = std::min(inside.find(',', start), inside.size());
            parts.push_back(inside.substr(start, comma - start));
            start = comma + 1;
        }
        if (parts.size() != (withAlpha ? 4u : 3u)) return std::nullopt;
        const auto r = component(parts[0], 255), g = component(parts[1], 255), b = component(parts[2], 255);
        const auto a = withAlpha ? component(parts[3], 1) : std::optional<double>(1.0);
        if (!r || !g || !b || !a) return std::nullopt;
        return graphics::Color{*r, *g, *b, *a};
    }
    static constexpr struct {
        const char* name;
        int r, g, b;
    } kNamed[] = {{"black", 0, 0, 0},       {"white", 255, 255, 255}, {"gray", 128, 128, 128},
                  {"grey", 128, 128, 128},  {"silver", 192, 192, 192}, {"dimgray", 105, 105, 105},
                  {"dimgrey", 105, 105, 105}, {"darkgray", 169, 169, 169}, {"darkgrey", 169, 169, 169},
                  {"lightgray", 211, 211, 211}, {"lightgrey", 211, 211, 211}, {"whitesmoke", 245, 245, 245},
                  {"gainsboro", 220, 220, 220}, {"navy", 0, 0, 128}, {"maroon", 128, 0, 0}};
    if (colour == "transparent") return graphics::Color::clear();
    for (const auto& named : kNamed) {
        if (colour == named.name) return graphics::Color{named.r / 255.0, named.g / 255.0, named.b / 255.0, 1.0};
    }
    return std::nullopt;
}

std::string resolvedImport(const std::string& importing, const std::string& named) {
    if (named.empty()) return {};
    if (named.find("://") != std::string::npos || named.starts_with('/')) {
        return named.starts_with("file://") ? named.substr(7) : named;
    }
    const std::size_t slash = importing.rfind('/');
    return slash == std::string::npos ? named : importing.substr(0, slash + 1) + named;
}

}  // namespace platform::host::panel
