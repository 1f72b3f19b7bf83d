#pragma once
// Wordings come from the plug-in's text files, so a test that checks a
// message takes its words from there and a wording is changed in one place.

#include "ide/Loc.h"
#include "ide/UiTexts.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kavo::ide::testing {

// The text of the key in the language's file as the plug-in shows it: "\n"
// expanded, each "%d" filled with the next number.
inline std::u16string FileText(uint8_t ALanguage, std::u16string_view AKey,
                               std::initializer_list<int64_t> ANumbers = {})
{
    for (const TUiText& t : ALanguage == CLanguageGerman ? GermanUiTexts() : EnglishUiTexts())
        if (t.Key == AKey)
            return platform::FormatInts(ExpandLineBreaks(t.Text), ANumbers);
    ADD_FAILURE() << "no text for " << platform::ToUtf8(AKey);
    return {};
}

} // namespace kavo::ide::testing
