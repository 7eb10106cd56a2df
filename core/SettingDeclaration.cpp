/*
 * Builds a declaration's registered default by kind: Truth becomes the boolean number != 0, Text
 * becomes text, NumberList becomes a one-number list, and every other kind becomes the number
 * itself.
 */
#include "core/SettingDeclaration.h"

platform::Value SettingDeclaration::registered() const {
    switch (kind) {
        case StoredKind::Truth: return platform::Value(number != 0);
        case StoredKind::Text: return platform::Value(text);
        case StoredKind::NumberList: return platform::Value::array({platform::Value(number)});
        default: return platform::Value(number);
    }
}
