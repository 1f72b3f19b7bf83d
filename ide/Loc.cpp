/*
 * Holds the chosen language in one module variable and resolves texts by key. When a language
 * other than English is chosen, it looks up an RCDATA resource named by the language prefix plus
 * the key, reads it as UTF-16 and expands escaped line breaks. In every other case it falls back
 * to the English text.
 */
#include "ide/Loc.h"

#include "ide/PluginModule.h"
#include "ide/UiTexts.h"
#include "platform/Text.h"
#include "host/win/Resources.h"

#include <cstring>

namespace kavo::ide {

namespace {

uint8_t GLanguage = CLanguageEnglish;

} // namespace

uint8_t GetLanguage() { return GLanguage; }

void SetLanguage(uint8_t ALanguage) { GLanguage = ALanguage; }

// Any value other than German gives an empty prefix; TryTr then looks up the bare key as the
// resource name.
String LanguagePrefix(uint8_t ALanguage) { return ALanguage == CLanguageGerman ? u"DE." : u""; }

String ExpandLineBreaks(std::u16string_view AText)
{
    String out;
    out.reserve(AText.size());
    for (size_t i = 0; i < AText.size(); ++i) {
        // Example: a, backslash, n, b becomes a, CR, LF, b; a lone backslash at the end is copied
        // unchanged.
        if (AText[i] == u'\\' && i + 1 < AText.size() && AText[i + 1] == u'n') {
            out += u"\r\n";
            ++i;
        } else {
            out += AText[i];
        }
    }
    return out;
}

bool LoadResText(const String& AName, String& AText)
{
    using namespace host::win;
    AText.clear();
    const HMODULE module = HInstance();
    const HRSRC res = FindResource(module, AName, RT_RCDATA);
    if (!res)
        return false;
    const DWORD size = SizeofResource(module, res);
    if (size == 0)
        return false;
    const HGLOBAL data = LoadResource(module, res);
    if (!data)
        return false;
    const void* bytes = LockResource(data);
    if (!bytes)
        return false;
    // Integer halving drops an odd last byte: 11 bytes give 5 code units.
    String raw(size / 2, u'\0');
    std::memcpy(raw.data(), bytes, raw.size() * sizeof(char16_t));
    AText = ExpandLineBreaks(raw);
    return true;
}

String Tr(std::u16string_view AKey, std::u16string_view AEnglish)
{
    String german;
    if (TryTr(AKey, german))
        return german;
    return ExpandLineBreaks(AEnglish);
}

String Tr(std::u16string_view AKey) { return Tr(AKey, EnglishText(AKey)); }

String TrFmt(std::u16string_view AKey, std::u16string_view AEnglishFormat, std::initializer_list<int64_t> AArgs)
{
    return platform::FormatInts(Tr(AKey, AEnglishFormat), AArgs);
}

String TrFmt(std::u16string_view AKey, std::initializer_list<int64_t> AArgs)
{
    return TrFmt(AKey, EnglishText(AKey), AArgs);
}

bool TryTr(std::u16string_view AKey, String& AText)
{
    AText.clear();
    if (GLanguage == CLanguageEnglish)
        return false;
    // Only English returns early; every other language value reaches this lookup.
    return LoadResText(LanguagePrefix(GLanguage) + String(AKey), AText);
}

} // namespace kavo::ide
