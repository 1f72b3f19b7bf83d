#pragma once
// The plug-in's texts in English or German. A text has a dotted key
// ("dlg.format.confirmPrompt") and an English text, which the code takes from
// the English text file by the key (UiTexts.h); its German text is an RCDATA
// resource of the plug-in module named "DE." followed by the key (found
// without regard to case), made from the German text file. The language is
// chosen once at start-up and then fixed.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kavo::ide {

using String = std::u16string;

// The language byte: 0 = no language chosen (English), 1 = German.
constexpr uint8_t CLanguageEnglish = 0;
constexpr uint8_t CLanguageGerman = 1;

uint8_t GetLanguage();
void SetLanguage(uint8_t ALanguage);
// "DE." for German, empty for anything else.
String LanguagePrefix(uint8_t ALanguage);

// Every two-character sequence backslash, "n" becomes CR LF.
String ExpandLineBreaks(std::u16string_view AText);

// The text of the plug-in module's RCDATA resource of that name (UTF-16 LE,
// size / 2 code units), line breaks expanded. False, with an empty text, when
// the resource is missing, empty or cannot be loaded.
bool LoadResText(const String& AName, String& AText);

// The text to show: the German resource of the key when German is chosen and
// the resource exists, otherwise the English text (line breaks expanded in both).
String Tr(std::u16string_view AKey, std::u16string_view AEnglish);

// Tr with the key's English text from the English text file.
String Tr(std::u16string_view AKey);

// Tr of the key and English format, then each "%d" replaced by the next
// argument in decimal and "%%" by "%". Everything else stays literal, also a
// "%d" for which no argument is left, so a translated text with a stray
// specifier never fails.
String TrFmt(std::u16string_view AKey, std::u16string_view AEnglishFormat, std::initializer_list<int64_t> AArgs);

// TrFmt with the key's English text from the English text file.
String TrFmt(std::u16string_view AKey, std::initializer_list<int64_t> AArgs);

// The German text of the key; false (and an empty text) in English or when no
// German resource exists.
bool TryTr(std::u16string_view AKey, String& AText);

} // namespace kavo::ide
