#pragma once
// Decides once per process whether the IDE runs in German: from the language
// the IDE reports, else from the run-time library's locale override, else
// English.

#include <cstdint>
#include <string>

namespace kavo::ide {

// The bare lower-case language code of a tag ("de-DE,en-US" -> "de",
// " DE " -> "de"), or empty.
std::u16string NormalizeLanguageTag(const std::u16string& ATag);
// A POSIX locale value as a language tag: the codeset and modifier dropped,
// "_" read as "-" ("de_DE.UTF-8" -> "de-DE", "de_AT@euro" -> "de-AT").
std::u16string PosixLocaleToTag(const std::u16string& ALocale);

// The run-time library's locale override (the application name is not
// looked at): the first non-empty of LC_ALL, LC_MESSAGES and LANG.
std::u16string GetLocaleOverride(const std::u16string& AAppName);

// The normalised language of the IDE's user interface; false when there is
// no IDE services interface or it reports nothing.
bool TryIdeUILanguage(std::u16string& ATag);
// The normalised language of the locale override; false when empty.
bool TryLocaleOverrideLanguage(std::u16string& ATag);
// The IDE's language, else the locale override's, else empty.
std::u16string DetectUILanguageTag();

// 1 (German) when the detected language is "de", else 0 (also when detecting
// fails). Decided at the first call and kept for the life of the process.
uint8_t CurrentUILanguage();
// Hands CurrentUILanguage to SetLanguage; the first step of start-up.
void ApplyIdeUILanguage();

// Forgets the decision (tests; a fresh load of the plug-in).
void ResetUILanguage();

} // namespace kavo::ide
