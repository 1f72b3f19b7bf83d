#pragma once
// The plug-in's user-interface texts, one table per language, generated at
// build time from ide/texts/en.texts and ide/texts/de.texts (the format is
// described in tools/textgen/TextsFile.h). Both files hold the same keys.
//
// The code names a text by its key only. The English table gives the text
// written where it is used (Tr's English text, a control's caption, hint or
// items as a frame is built); the German table becomes the plug-in module's
// RCDATA resources "DE." + key, which Tr, TryTr and LocalizeComponent find.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::ide {

struct TUiText {
    std::u16string_view Key;
    std::u16string_view Text;
};

// The tables in file order.
std::span<const TUiText> EnglishUiTexts();
std::span<const TUiText> GermanUiTexts();

// The English text of the key, exactly as the file holds it (a "\n" not yet
// expanded); false when there is none.
bool FindEnglishText(std::u16string_view AKey, std::u16string_view& AText);

// The English text of the key. A key without a text gives the key itself,
// so that the gap shows on screen, and is remembered for MissingTextKeys.
std::u16string_view EnglishText(std::u16string_view AKey);

// The keys asked for without an English text since the last clear.
std::vector<std::u16string> MissingTextKeys();
void ClearMissingTextKeys();

// The resource name of a German text: "DE." followed by the key in capitals.
std::u16string GermanResourceName(std::u16string_view AKey);

} // namespace kavo::ide
