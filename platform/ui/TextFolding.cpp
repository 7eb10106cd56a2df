/*
 * Folds UTF-8 text for comparison by decoding it to code points, optionally dropping combining
 * marks and swapping accented Latin letters for their base letter from a lookup table, optionally
 * lowering case, then encoding back. Accents go before case, so U+00C9 becomes 'E' and then 'e'.
 */
#include "platform/ui/TextFolding.h"

#include "platform/ui/Utf8.h"

namespace platform::ui {

namespace {

// Base letters of U+00C0..U+017F, one row of 16 per line; '\0' where the
// character keeps itself. A stroke counts as an accent (Ø, Ł, Đ); ligatures
// (Æ, Œ, Ĳ) and other letters keep themselves.
constexpr char kLatinBase[] =
    // U+00C0..U+00FF
    "AAAAAA\0CEEEEIIII"
    "DNOOOOO\0OUUUUY\0\0"
    "aaaaaa\0ceeeeiiii"
    "dnooooo\0ouuuuy\0y"
    // U+0100..U+017F
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "I\0\0\0JjKk\0LlLlLlL"
    "lLlNnNnNn\0\0\0OoOo"
    "Oo\0\0RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZz\0";

char32_t removeDiacritic(char32_t c) {
    if (c >= 0xC0 && c <= 0x17F) {
        // The table holds one entry per code point from 0xC0, so c - 0xC0 is the index; U+0100
        // reads entry 64, the first of the fifth row.
        const char base = kLatinBase[c - 0xC0];
        if (base != '\0') {
            return static_cast<char32_t>(base);
        }
    }
    return c;
}

bool isCombiningMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

char32_t toLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 0x20;
    }
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 0x20;
    }
    // In these blocks capital and small letter are neighbouring code points, so the parity test
    // picks the capital: U+0100 becomes U+0101.
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) {
        return c + 1;
    }
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) {
        return c + 1;
    }
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) {
        return c + 1;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) {
        return c + 1;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) {
        return c + 0x20;
    }
    if (c >= 0x410 && c <= 0x42F) {
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    return c;
}

}  // namespace

std::string foldText(std::string_view text, bool caseInsensitive, bool diacriticInsensitive) {
    // With both flags off the text is copied unchanged, without being decoded.
    if (!caseInsensitive && !diacriticInsensitive) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    for (char32_t c : decodeUtf8(text)) {
        if (diacriticInsensitive) {
            if (isCombiningMark(c)) {
                continue;
            }
            c = removeDiacritic(c);
        }
        if (caseInsensitive) {
            c = toLower(c);
        }
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace platform::ui
