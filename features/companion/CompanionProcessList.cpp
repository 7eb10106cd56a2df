// The companion's process list: the names of processes it sees running, one a
// line, read as extra running processes. The file comes from another program,
// so it is read with a size limit and its names are only ever compared.

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/ui/TextFolding.h"
#include "platform/ui/Utf8.h"

namespace {

// Far more than a list of process names needs; a larger file is not read.
constexpr std::size_t kProcessListLimit = 1024 * 1024;

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string decodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto byte = [&](std::size_t at) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[at])); };
        char32_t unit = bigEndian ? (byte(i) << 8) | byte(i + 1) : byte(i) | (byte(i + 1) << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = bigEndian ? (byte(i + 2) << 8) | byte(i + 3) : byte(i + 2) | (byte(i + 3) << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        platform::ui::appendUtf8(text, unit >= 0xD800 && unit < 0xE000 ? U'\uFFFD' : unit);
    }
    return text;
}

bool isValidUtf8(std::string_view bytes) {
    return platform::ui::decodeUtf8(bytes).find(U'\uFFFD') == std::u32string::npos ||
           bytes.find("\xEF\xBF\xBD") != std::string_view::npos;
}

// The text of the file in whichever encoding it is: UTF-16 or UTF-8 by their
// byte-order marks, else UTF-8 when it is valid, else Latin-1.
std::string decodeProcessList(std::string_view bytes) {
    if (startsWith(bytes, "\xFF\xFE")) return decodeUtf16(bytes.substr(2), false);
    if (startsWith(bytes, "\xFE\xFF")) return decodeUtf16(bytes.substr(2), true);
    if (startsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (isValidUtf8(bytes)) return std::string(bytes);
    std::string text;
    for (const char byte : bytes) {
        platform::ui::appendUtf8(text, static_cast<unsigned char>(byte));
    }
    return text;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        names.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    names.push_back(text.substr(start));
    return names;
}

}  // namespace

std::vector<std::string> AppDelegate::getAdditionalProcessesFromKorvaneVuvuzodo() {
    const std::filesystem::path listFile = platform_.applicationSupportFolder / "Processes" / "ProcessList.txt";
    const auto bytes = platform::files::readFile(listFile, kProcessListLimit);
    if (!bytes) {
        if (platform::files::exists(listFile)) {
            platform_.log->writeOnce("companion.list", "The companion's process list cannot be read or is too large");
        }
        return {};
    }
    std::vector<std::string> names = splitLines(decodeProcessList(*bytes));
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return platform::ui::foldText(a, true, false) < platform::ui::foldText(b, true, false);
    });

    if (!lastAppToQuit.empty() && std::find(names.begin(), names.end(), lastAppToQuit) != names.end()) {
        std::erase(names, lastAppToQuit);
        std::string remaining;
        for (const std::string& name : names) {
            if (!name.empty()) {
                remaining += name + "\n";
            }
        }
        // The companion rewrites the file as it pleases: a plain write, as it does.
        std::ofstream(listFile, std::ios::binary | std::ios::trunc) << remaining;
        lastAppToQuit.clear();
    }
    return names;
}
