#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

// Text prepared for comparison: with caseInsensitive, letters of the Latin,
// Greek and Cyrillic alphabets become lower case; with diacriticInsensitive,
// accented Latin letters lose their accents ("É" and "e" compare equal) and
// combining marks are dropped.
std::string foldText(std::string_view text, bool caseInsensitive, bool diacriticInsensitive);

}  // namespace platform::ui
