/*
 * Picks the UI language once per process. It tries the IDE's reported language first, then the
 * locale environment variables, each reduced to a bare lower-case code; only "de" selects German.
 * GChoice and GDecided cache the result until ResetUILanguage.
 */
#include "ide/UILanguage.h"

#include "ide/Loc.h"
#include "platform/Text.h"
#include "host/ota/ToolsAPI.h"

#include <cstdlib>

namespace kavo::ide {

namespace {

uint8_t GChoice = CLanguageEnglish;
bool GDecided = false;

} // namespace

std::u16string NormalizeLanguageTag(const std::u16string& ATag)
{
    const std::u16string tag = platform::Trim(ATag);
    if (tag.empty())
        return {};
    // Only the first comma-separated entry counts: "de-DE,en-US" gives "de-DE", then "de".
    std::u16string first = platform::Trim(std::u16string_view(tag).substr(0, tag.find(u',')));
    const size_t dash = first.find(u'-');
    if (dash != std::u16string::npos)
        first.resize(dash);
    return platform::AsciiLowerCase(first);
}

std::u16string PosixLocaleToTag(const std::u16string& ALocale)
{
    // Without '.' or '@', find_first_of returns npos and the whole value is kept.
    std::u16string tag = ALocale.substr(0, ALocale.find_first_of(u".@"));
    for (char16_t& c : tag)
        if (c == u'_')
            c = u'-';
    return tag;
}

std::u16string GetLocaleOverride(const std::u16string&)
{
    // This order sets the precedence; a variable that is set but empty is skipped.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return platform::FromUtf8(value);
    }
    return {};
}

bool TryIdeUILanguage(std::u16string& ATag)
{
    using namespace host::ota;
    // Cleared first, so a false result always leaves the tag empty.
    ATag.clear();
    IPtr<IOTAServices> services;
    if (!Supports(BorlandIDEServices(), services))
        return false;
    ATag = NormalizeLanguageTag(services->GetUILanguage());
    return !ATag.empty();
}

bool TryLocaleOverrideLanguage(std::u16string& ATag)
{
    ATag = NormalizeLanguageTag(PosixLocaleToTag(GetLocaleOverride({})));
    return !ATag.empty();
}

std::u16string DetectUILanguageTag()
{
    std::u16string tag;
    if (TryIdeUILanguage(tag) || TryLocaleOverrideLanguage(tag))
        return tag;
    return {};
}

uint8_t CurrentUILanguage()
{
    if (!GDecided) {
        try {
            GChoice = DetectUILanguageTag() == u"de" ? CLanguageGerman : CLanguageEnglish;
        } catch (...) {
            // A failed detection is still marked as decided, so it is not retried.
            GChoice = CLanguageEnglish;
        }
        GDecided = true;
    }
    return GChoice;
}

void ApplyIdeUILanguage() { SetLanguage(CurrentUILanguage()); }

void ResetUILanguage()
{
    GChoice = CLanguageEnglish;
    GDecided = false;
}

} // namespace kavo::ide
