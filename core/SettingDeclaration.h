#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

// How a preference is kept in the store. The kind decides what a stored value
// may be before it is dropped as unusable, and how a save writes it back.
enum class StoredKind {
    Flag,         // yes or no, kept as the whole number 0 or 1
    Truth,        // yes or no, kept as a boolean
    Number,       // a whole number
    BoxState,     // a checkbox's state (1, 0, -1 for mixed), checked by its box's load
    TypedNumber,  // a whole number whose field keeps what was typed, text included
    Text,
    NumberList,   // a list of whole numbers; its default holds one
};

// One stored preference as its owner declares it: the key (spelled as stored
// files have always held it), its kind and registered default, whether a save
// of the whole preferences window writes it again, and, for a checkbox row,
// its caption (a key of the strings table) and its help topic. A checkbox's
// declaration is a CheckboxDeclaration, which marks it as one.
struct SettingDeclaration {
    static constexpr std::int64_t kNoHelpTopic = -1;

    std::string_view key;
    StoredKind kind = StoredKind::Flag;
    std::int64_t number = 0;     // the default of every kind but Text
    std::string_view text = {};  // the default of a Text
    bool savedWithWindow = false;
    std::string_view caption = {};
    std::int64_t helpTopic = kNoHelpTopic;
    bool checkbox = false;  // set by CheckboxDeclaration alone

    // The default as the store registers it.
    platform::Value registered() const;
};

// The declaration of a yes/no preference with a checkbox of its own, the only
// one a CheckboxSetting is made from: marked as a checkbox's, so that the
// suite finds its box by the declaration whatever it holds, and refused by the
// compiler without a caption, which a box would show as an empty row.
struct CheckboxDeclaration : SettingDeclaration {
    consteval explicit CheckboxDeclaration(const SettingDeclaration& declared) : SettingDeclaration(declared) {
        if (caption.empty()) throw "a checkbox is declared with the caption its box shows";
        checkbox = true;
    }
};

using SettingDeclarations = std::vector<const SettingDeclaration*>;
