/*
 * Converts between UTF-8 bytes and Unicode scalar values. decodeUtf8 reads one sequence at a time
 * and turns each malformed, overlong, surrogate, out-of-range or cut-short sequence into U+FFFD,
 * moving on by a single byte. appendUtf8 writes one scalar as 1 to 4 bytes and replaces surrogates
 * and values above U+10FFFF with U+FFFD. encodeUtf8 calls appendUtf8 for each scalar.
 */
#include "platform/ui/Utf8.h"

namespace platform::ui {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Each scalar takes at least one byte, so the byte count is an upper bound on the number of
    // scalars.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t scalar = 0;
        // This is the smallest scalar that needs this length, and it is used to reject overlong
        // forms. For example, C0 80 decodes to 0, which is below 0x80, so it gives U+FFFD.
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            scalar = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            scalar = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            scalar = lead & 0x07;
            minimum = 0x10000;
        } else {
            // A stray continuation byte (10xxxxxx) or a byte of F8 or above cannot start a
            // sequence.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last byte needed sits at i + extra, so that index must be below the size.
        if (i + static_cast<size_t>(extra) >= text.size()) {  // cut short
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            scalar = (scalar << 6) | (next & 0x3F);
        }
        // After a rejected sequence only the lead byte is skipped, so the bytes that followed it
        // are decoded again as possible leads.
        if (!valid || scalar < minimum || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(scalar);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t scalar) {
    if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) {
        scalar = 0xFFFD;
    }
    if (scalar < 0x80) {
        out.push_back(static_cast<char>(scalar));
    } else if (scalar < 0x800) {
        // For example, U+00E9 becomes C3 A9. U+20AC, on the next branch, becomes E2 82 AC.
        out.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else if (scalar < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view scalars) {
    std::string out;
    out.reserve(scalars.size());
    for (char32_t scalar : scalars) {
        appendUtf8(out, scalar);
    }
    return out;
}

}  // namespace platform::ui
