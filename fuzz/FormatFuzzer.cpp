// libFuzzer target over the whole engine: Format and FormatFragment on any
// text with any settings record must never crash, lose text, break the
// anchors or contradict their own verdicts. See README.md.
//
// Input layout: byte 0 picks the settings (defaults, user line breaks off,
// every alignment switch, every field at its lowest or highest, one of the
// settings mixes users give, or a record drawn from the next four bytes),
// whether they take only values the settings readers accept (then one run must
// be final too) or any values, how the text is read, and whether the fragment
// is whole lines ending on a blank line; bytes 5 to 12 give the fragment
// selection; the rest is the text, either one code unit per byte or UTF-16
// little-endian.

#include "testing/EngineProperties.h"
#include "testing/EngineSettingsVariants.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace kavo::formatter;
using namespace kavo::formatter::properties;

namespace {

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One run must be final: formatting the output again gives it back, for
// Format and for a second request over the window's new lines. Checked in
// every settings mode unless byte 0 asks for any values (then records may
// hold values out of range, which no user can give, and only the other
// properties hold) or KAVO_FUZZ_FIXED_POINT=0 switches the check off.
bool FixedPointWanted()
{
    static const bool on = [] {
        const char* v = std::getenv("KAVO_FUZZ_FIXED_POINT");
        return !(v && std::strcmp(v, "0") == 0);
    }();
    return on;
}

[[noreturn]] void Fail(const char* AWhat, const std::u16string& AText, const TFormatterSettings& ASettings,
                       const std::string& AProblem)
{
    std::fprintf(stderr, "%s: %s\ntext: \"%s\"\nsettings: %s\n", AWhat, AProblem.c_str(), Escaped(AText).c_str(),
                 NonDefaultSettings(ASettings).c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    constexpr size_t CHeader = 13;
    if (ASize < CHeader) return 0;
    const uint8_t mode = AData[0];

    const bool anyValues = (mode & 16) != 0;
    const bool fixedPoint = !anyValues && FixedPointWanted();
    TFormatterSettings s = TFormatterSettings::Default();
    switch (mode % 8) {
    case 0: break;
    case 1: s.KeepUserLinebreaks = false; break;
    case 2: s = AllAlignmentSwitches(false); break;
    case 3: s = ExtremeSettings(false); break;
    case 4: s = ExtremeSettings(true); break;
    case 5: {
        static const std::vector<TSettingsMix> mixes = SettingsMixes();
        s = mixes[Read32(AData + 1) % mixes.size()].Settings;
        break;
    }
    default: {
        std::mt19937 rng(Read32(AData + 1));
        auto next = [&] { return uint32_t(rng()); };
        s = anyValues ? RandomSettings(next, true) : RandomReaderSettings(next);
        break;
    }
    }
    if (!anyValues) s = ReaderValid(s);

    std::u16string text;
    const uint8_t* body = AData + CHeader;
    const size_t bodySize = ASize - CHeader;
    if (mode & 8) {
        for (size_t i = 0; i + 1 < bodySize; i += 2) text += char16_t(body[i] | body[i + 1] << 8);
    } else {
        for (size_t i = 0; i < bodySize; ++i) text += char16_t(body[i]);
    }

    const TFormatResult r = TFormatterEngine::Format(text, s);
    std::string problem = CheckFormat(text, s, r);
    if (!problem.empty()) Fail("Format", text, s, problem);
    if (fixedPoint) {
        problem = CheckIdempotent(r, s);
        if (!problem.empty()) Fail("Format twice", text, s, problem);
    }

    // Selections anywhere, also before the start, past the end and with a
    // negative length; or whole lines up to a blank line, where a window
    // holds the blank lines above the line after it.
    const int32_t len = int32_t(text.size());
    const TSelection sel = (mode & 32) ? LinesEndingOnABlankLine(text, Read32(AData + 5), Read32(AData + 9) % 16)
                                       : TSelection{int32_t(Read32(AData + 5) % uint32_t(len + 4)) - 2,
                                                    int32_t(Read32(AData + 9) % uint32_t(len + 4)) - 2};
    const int32_t selStart = sel.Start, selLen = sel.Len;
    const TFragmentResult f = TFormatterEngine::FormatFragment(text, selStart, selLen, s);
    problem = CheckFragment(text, selStart, selLen, s, f);
    if (problem.empty() && fixedPoint) problem = CheckFragmentIdempotent(f, s);
    if (!problem.empty())
        Fail(("FormatFragment " + std::to_string(selStart) + "+" + std::to_string(selLen)).c_str(), text, s, problem);
    return 0;
}
