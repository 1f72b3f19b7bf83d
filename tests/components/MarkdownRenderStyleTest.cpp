/*
 * Tests TMdRenderStyle and TMdHeadingFont: their default values, heading lookup by level, OnChange
 * notification, Assign, ApplyTo, theme switching, and the IsDarkColor helper. Change notifications
 * are counted through OnChange lambdas, and whole-style comparisons go through Values and
 * Snapshot, which flatten a style into a vector or a string so one equality check covers every
 * field. Each test builds its own style, so no state is shared between tests.
 */
#include "components/MarkdownRenderer.h"

#include "platform/Text.h"
#include "host/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kavo::complib;
using namespace kavo::host::vcl;

namespace {

// Every colour and spacing value of a style, in field order.
std::vector<int64_t> Values(const TMdRenderStyle& s)
{
    // The order here is load-bearing: SettersNotifyOnlyOnChange reads Values(s)[i] for its i-th
    // setter case, so the two lists must stay in the same order. int64_t holds both the colour
    // values and the spacings in one vector.
    return {s.LinkColor(), s.CodeBgColor(), s.CodeTextColor(), s.BlockquoteBorderColor(), s.BlockquoteTextColor(),
        s.HRColor(), s.TableBorderColor(), s.TableHeaderBgColor(), s.CheckboxColor(), s.ParagraphSpacing(),
        s.ListIndent(), s.BlockquoteIndent()};
}

// Everything that a theme switch may or may not touch, as one text.
std::string Snapshot(const TMdRenderStyle& s)
{
    // Joins the base font's name, size, colour and style bits, the mono font name, all six
    // headings and every Values entry into one string. Two styles are equal here exactly when
    // these printed fields match.
    std::string out = kavo::platform::ToUtf8(s.BaseFont()->Name()) + " " + std::to_string(s.BaseFont()->Size())
        + " " + std::to_string(s.BaseFont()->Color()) + " " + std::to_string(s.BaseFont()->Style().Bits()) + " "
        + kavo::platform::ToUtf8(s.MonoFontName());
    // Levels 1 to 6 are walked explicitly, because other levels fall back to H1 and would only
    // repeat it.
    for (int level = 1; level <= 6; ++level) {
        const TMdHeadingFont* h = s.GetHeading(level);
        out += " | " + kavo::platform::ToUtf8(h->FontName()) + " " + std::to_string(h->FontSize()) + " "
            + std::to_string(h->FontStyle().Bits()) + " " + std::to_string(h->FontColor());
    }
    for (int64_t v : Values(s))
        out += " " + std::to_string(v);
    return out;
}

} // namespace

TEST(MarkdownRenderStyle, Defaults)
{
    TMdRenderStyle s;
    EXPECT_EQ(s.BaseFont()->Name(), u"Segoe UI");
    EXPECT_EQ(s.BaseFont()->Size(), 10);
    EXPECT_EQ(s.BaseFont()->Color(), clWindowText);
    EXPECT_TRUE(s.BaseFont()->Style().Empty());
    EXPECT_EQ(s.MonoFontName(), u"Cascadia Code");
    const struct {
        int Size;
        TFontStyles Style;
        TColor Color;
    } headings[] = {{20, {fsBold}, clWindowText}, {16, {fsBold}, clWindowText}, {13, {fsBold}, clWindowText},
        {11, {fsBold}, clWindowText}, {10, {fsBold}, clWindowText}, {9, {fsBold, fsItalic}, 0x808080}};
    for (int level = 1; level <= 6; ++level) {
        const TMdHeadingFont* h = s.GetHeading(level);
        EXPECT_EQ(h->FontSize(), headings[level - 1].Size) << level;
        EXPECT_EQ(h->FontStyle(), headings[level - 1].Style) << level;
        EXPECT_EQ(h->FontColor(), headings[level - 1].Color) << level;
        EXPECT_TRUE(h->FontName().empty()) << level;
    }
    // Expected defaults in Values order: link 0xFF0000, code background 0xF0F0F0, and so on, then
    // paragraph spacing 8, list indent 24 and blockquote indent 20.
    EXPECT_EQ(Values(s), (std::vector<int64_t>{0xFF0000, 0xF0F0F0, 0x000080, 0x808080, 0x808080, 0xC0C0C0, 0xC0C0C0,
                             0xF5F5F5, clWindowText, 8, 24, 20}));
}

TEST(MarkdownRenderStyle, GetHeadingFallsBackToTheFirstLevel)
{
    TMdRenderStyle s;
    const struct {
        int Level;
        TMdHeadingFont* Expected;
    } cases[] = {{1, s.H1()}, {2, s.H2()}, {3, s.H3()}, {4, s.H4()}, {5, s.H5()}, {6, s.H6()}, {0, s.H1()},
        {-1, s.H1()}, {7, s.H1()}, {1000, s.H1()}};
    // Pointers are compared, so GetHeading and Heading must hand back the style's own heading
    // objects, not copies. Levels 0, -1, 7 and 1000 all yield H1.
    for (const auto& c : cases) {
        EXPECT_EQ(s.GetHeading(c.Level), c.Expected) << c.Level;
        EXPECT_EQ(s.Heading(c.Level), c.Expected) << c.Level;
    }
}

TEST(MarkdownRenderStyle, SettersNotifyOnlyOnChange)
{
    using Setter = std::function<void(TMdRenderStyle&, int32_t)>;
    const struct {
        const char* Name;
        Setter Set;
        int32_t Other;
    } cases[] = {
        {"LinkColor", [](TMdRenderStyle& s, int32_t v) { s.SetLinkColor(v); }, 1},
        {"CodeBgColor", [](TMdRenderStyle& s, int32_t v) { s.SetCodeBgColor(v); }, 1},
        {"CodeTextColor", [](TMdRenderStyle& s, int32_t v) { s.SetCodeTextColor(v); }, 1},
        {"BlockquoteBorderColor", [](TMdRenderStyle& s, int32_t v) { s.SetBlockquoteBorderColor(v); }, 1},
        {"BlockquoteTextColor", [](TMdRenderStyle& s, int32_t v) { s.SetBlockquoteTextColor(v); }, 1},
        {"HRColor", [](TMdRenderStyle& s, int32_t v) { s.SetHRColor(v); }, 1},
        {"TableBorderColor", [](TMdRenderStyle& s, int32_t v) { s.SetTableBorderColor(v); }, 1},
        {"TableHeaderBgColor", [](TMdRenderStyle& s, int32_t v) { s.SetTableHeaderBgColor(v); }, 1},
        {"CheckboxColor", [](TMdRenderStyle& s, int32_t v) { s.SetCheckboxColor(v); }, 1},
        {"ParagraphSpacing", [](TMdRenderStyle& s, int32_t v) { s.SetParagraphSpacing(v); }, 3},
        {"ListIndent", [](TMdRenderStyle& s, int32_t v) { s.SetListIndent(v); }, 3},
        {"BlockquoteIndent", [](TMdRenderStyle& s, int32_t v) { s.SetBlockquoteIndent(v); }, 3},
    };
    // A fresh style for each case. Writing back the current value must not notify. Writing Other
    // (1 for colours, 3 for spacings, both unlike every default at 644) must notify exactly once
    // with the style as sender and store the value.
    for (size_t i = 0; i < std::size(cases); ++i) {
        TMdRenderStyle s;
        int calls = 0;
        TObject* sender = nullptr;
        s.OnChange = [&](TObject* o) { ++calls, sender = o; };
        // Narrowing to int32_t keeps the value, since the defaults at 644 are small colours and
        // spacings.
        cases[i].Set(s, int32_t(Values(s)[i]));
        EXPECT_EQ(calls, 0) << cases[i].Name;
        cases[i].Set(s, cases[i].Other);
        EXPECT_EQ(calls, 1) << cases[i].Name;
        EXPECT_EQ(sender, &s) << cases[i].Name;
        EXPECT_EQ(Values(s)[i], cases[i].Other) << cases[i].Name;
    }

    TMdRenderStyle s;
    int calls = 0;
    s.OnChange = [&](TObject*) { ++calls; };
    // Setting the default mono name is a no-op; only a different name notifies.
    s.SetMonoFontName(u"Cascadia Code");
    EXPECT_EQ(calls, 0);
    s.SetMonoFontName(u"Consolas");
    EXPECT_EQ(calls, 1);
}

TEST(MarkdownRenderStyle, FontChangesReachTheStyleWithTheStyleAsSender)
{
    TMdRenderStyle s;
    std::vector<TObject*> senders;
    s.OnChange = [&](TObject* o) { senders.push_back(o); };
    // Edits made directly on owned fonts reach the style's OnChange, and the sender is the style,
    // not the font that changed.
    s.H3()->SetFontSize(14);
    s.BaseFont()->SetSize(12);
    s.H6()->SetFontColor(0x123456);
    EXPECT_EQ(senders, (std::vector<TObject*>{&s, &s, &s}));
    // Setting the same size again is not a change, so the sender count stays at three.
    s.H3()->SetFontSize(14);  // unchanged
    EXPECT_EQ(senders.size(), 3u);
}

TEST(MarkdownRenderStyle, HeadingFont)
{
    // Constructor order is size, style, colour, then name; an empty name means ApplyTo's fallback
    // is used.
    TMdHeadingFont h(13, {fsBold}, 0x112233, u"");
    int calls = 0;
    TObject* sender = nullptr;
    h.OnChange = [&](TObject* o) { ++calls, sender = o; };
    h.SetFontName(u"");
    h.SetFontSize(13);
    h.SetFontStyle({fsBold});
    h.SetFontColor(0x112233);
    EXPECT_EQ(calls, 0);
    h.SetFontName(u"Arial");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, &h);

    TMdHeadingFont source(9, {fsItalic}, 0x445566, u"");
    calls = 0;
    // Assign copies all four fields but raises OnChange only once, even though size, style and
    // colour all differ here.
    h.Assign(&source);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(h.FontName(), u"");
    EXPECT_EQ(h.FontSize(), 9);
    EXPECT_EQ(h.FontStyle(), TFontStyles{fsItalic});
    EXPECT_EQ(h.FontColor(), 0x445566);

    TFont font;
    // Assigning from a plain TFont throws EConvertError and leaves the heading as it was, so its
    // size is still 9.
    EXPECT_THROW(h.Assign(&font), EConvertError);
    EXPECT_EQ(h.FontSize(), 9);
}

TEST(MarkdownRenderStyle, ApplyToUsesTheFallbackNameForAnEmptyName)
{
    const struct {
        const char16_t* Name;
        const char16_t* Expected;
    } cases[] = {{u"", u"Segoe UI"}, {u"Georgia", u"Georgia"}};
    for (const auto& c : cases) {
        TCanvas canvas;
        canvas.Font()->SetPixelsPerInch(96);
        // The preset height of -40 must be overwritten: 16 pt at 96 pixels per inch is 16 × 96 /
        // 72 = 21.3, which gives height -21.
        canvas.Font()->SetHeight(-40);
        TMdHeadingFont h(16, {fsBold, fsUnderline}, 0x0000FF, c.Name);
        // The second argument is used only when the heading's own name is empty, as the two cases
        // show.
        h.ApplyTo(canvas, u"Segoe UI");
        EXPECT_EQ(canvas.Font()->Name(), c.Expected);
        EXPECT_EQ(canvas.Font()->Size(), 16);
        EXPECT_EQ(canvas.Font()->Height(), -21);
        EXPECT_EQ(canvas.Font()->Style(), (TFontStyles{fsBold, fsUnderline}));
        EXPECT_EQ(canvas.Font()->Color(), 0x0000FF);
        EXPECT_EQ(canvas.Font()->PixelsPerInch(), 96);
    }
}

TEST(MarkdownRenderStyle, ThemeSets)
{
    TMdRenderStyle s;
    s.SetParagraphSpacing(5);
    s.SetListIndent(30);
    s.SetBlockquoteIndent(11);
    s.SetMonoFontName(u"Consolas");
    s.BaseFont()->SetSize(12);
    s.H2()->SetFontSize(17);
    const std::string light = Snapshot(s);

    int calls = 0;
    s.OnChange = [&](TObject*) { ++calls; };
    // The dark theme replaces colours only. The spacing, indents, mono name, base size and H2 size
    // customised above all survive.
    s.ApplyThemeDefaults(true);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(s.BaseFont()->Color(), 0xE0E0E0);
    EXPECT_EQ(Values(s), (std::vector<int64_t>{0xFF9933, 0x333333, 0x99CCFF, 0x666666, 0xAAAAAA, 0x555555, 0x555555,
                             0x444444, 0xCCCCCC, 5, 30, 11}));
    const TColor dark[] = {0xFFFFFF, 0xF0F0F0, 0xE0E0E0, 0xD0D0D0, 0xC0C0C0, 0x999999};
    for (int level = 1; level <= 6; ++level)
        EXPECT_EQ(s.GetHeading(level)->FontColor(), dark[level - 1]) << level;
    EXPECT_EQ(s.MonoFontName(), u"Consolas");
    EXPECT_EQ(s.BaseFont()->Size(), 12);
    EXPECT_EQ(s.H2()->FontSize(), 17);

    // Returning to light brings back the exact earlier snapshot, because the light colours equal
    // the defaults and the customised values were never touched.
    s.ApplyThemeDefaults(false);
    EXPECT_EQ(Snapshot(s), light);
}

TEST(MarkdownRenderStyle, AssignCopiesEverything)
{
    TMdRenderStyle source;
    source.ApplyThemeDefaults(true);
    source.SetParagraphSpacing(3);
    source.SetListIndent(7);
    source.SetBlockquoteIndent(9);
    source.SetMonoFontName(u"Consolas");
    source.BaseFont()->SetName(u"Georgia");
    source.H4()->SetFontName(u"Arial");

    TMdRenderStyle target;
    // Making one value equal beforehand shows that Assign still notifies when the values only
    // partly differ, and that the sender is the target.
    target.SetLinkColor(source.LinkColor());  // one value already equal
    int calls = 0;
    TObject* sender = nullptr;
    target.OnChange = [&](TObject* o) { ++calls, sender = o; };
    target.Assign(&source);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(sender, &target);
    EXPECT_EQ(Snapshot(target), Snapshot(source));
    EXPECT_EQ(target.BaseFont()->Name(), u"Georgia");

    // Another class is refused and changes nothing.
    TMdHeadingFont heading(1, {}, 0, u"");
    const std::string before = Snapshot(target);
    // A TMdHeadingFont source is refused with EConvertError before any field is copied, so the
    // snapshot does not change.
    EXPECT_THROW(target.Assign(&heading), EConvertError);
    EXPECT_EQ(Snapshot(target), before);
}

TEST(MarkdownRenderStyle, SettersOfOwnedFontsCopyIntoThem)
{
    TMdRenderStyle s;
    TFont* base = s.BaseFont();
    TMdHeadingFont* h1 = s.H1();
    TFont font;
    font.SetName(u"Georgia");
    s.SetBaseFont(&font);
    TMdHeadingFont heading(30, {}, 0x010203, u"Arial");
    s.SetH1(&heading);
    // SetBaseFont and SetH1 copy into the fonts the style already owns; the pointers stay the
    // same.
    EXPECT_EQ(s.BaseFont(), base);
    EXPECT_EQ(s.H1(), h1);
    EXPECT_EQ(s.BaseFont()->Name(), u"Georgia");
    EXPECT_EQ(s.H1()->FontSize(), 30);
    // Plain RGB values pass through unchanged, while system colours such as clWindowText become
    // their ColorToRGB value.
    EXPECT_EQ(s.ResolveColor(0x123456), 0x123456);
    EXPECT_EQ(s.ResolveColor(clWindowText), ColorToRGB(clWindowText));
}

TEST(MarkdownRenderStyle, IsDarkColor)
{
    const struct {
        TColor Color;
        bool Dark;
    } cases[] = {
        {RGB(127, 127, 127), true},  // luminance 127
        {RGB(128, 128, 128), false}, // luminance 128
        {0x202020, true},
        {0x333333, true},
        {0xF0F0F0, false},
        {RGB(0, 0, 255), true},      // 29
        {RGB(0, 255, 0), false},     // 149
        {clWhite, false},
        {clBlack, true},
    };
    // The cut-off lies between luminance 127 (dark) and 128 (light). Pure blue at 29 counts as
    // dark and pure green at 149 as light, so the channels are weighted, not averaged.
    for (const auto& c : cases)
        EXPECT_EQ(IsDarkColor(c.Color), c.Dark) << std::hex << c.Color;
    // System colours are resolved first.
    EXPECT_EQ(IsDarkColor(clInfoBk), IsDarkColor(ColorToRGB(clInfoBk)));
    // clInfoBk resolves to a light colour.
    EXPECT_FALSE(IsDarkColor(clInfoBk));
}
