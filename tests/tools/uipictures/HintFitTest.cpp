// Every option hint, in English and German, laid out as its hint window lays
// it out (420 pixels at 96 DPI, scaled) at 96 and 144 DPI, measured by the
// headless metrics and by the Cairo/Pango fonts of the pictures: no line of a
// code example runs past its grey box, nothing is drawn past the text width,
// no word is broken across two lines, and no line starts with a blank.
#include "components/HintStyle.h"
#include "components/MarkdownParser.h"
#include "components/MarkdownRenderer.h"
#include "ide/UiTexts.h"
#include "platform/Text.h"
#include "host/canvas_cairo/CairoCanvas.h"
#include "host/vcl/DrawLog.h"
#include "host/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

using namespace kavo;
using namespace kavo::platform::vcl;

namespace {

struct THintText {
    std::u16string Key;
    std::u16string Text;
};

std::vector<THintText> HintTexts(std::span<const ide::TUiText> ATexts)
{
    std::vector<THintText> hints;
    for (const ide::TUiText& t : ATexts)
        if (t.Key.ends_with(u".Hint"))
            hints.push_back({std::u16string(t.Key), std::u16string(t.Text)});
    return hints;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; }

bool IsWordChar(char16_t c) { return c < 0x80 ? std::isalnum(int(c)) != 0 : std::iswalnum(wint_t(c)) != 0; }

// What one hint shows that does not fit, one line per fault; empty when all fits.
std::vector<std::string> Misfits(const std::u16string& AMarkdown, int32_t ADpi)
{
    complib::TKavoInfoHintStyle hintStyle(nullptr);
    complib::TMdRenderStyle& style = *hintStyle.MarkdownStyle();
    style.BaseFont()->SetPixelsPerInch(ADpi);
    const int32_t width = MulDiv(hintStyle.MaxWidth(), ADpi, 96);
    const int32_t margin = MulDiv(8, ADpi, 96);  // the text's margin, and the code box's padding

    complib::TMdParser parser;
    const std::unique_ptr<complib::TMdNode> doc = parser.Parse(AMarkdown);
    complib::TMdRenderer renderer(&style);
    TCanvas canvas;
    const std::unique_ptr<complib::TMdRenderedLayout> layout = renderer.Layout(canvas, doc.get(), width, ADpi);
    TDrawLog log;
    renderer.Paint(canvas, *layout, doc.get(), 0, {0, 0, width, layout->TotalHeight()}, width);

    std::vector<std::string> faults;
    std::vector<TRect> codeBoxes;
    for (const complib::TMdBlockRect& block : layout->BlockRects())
        if (block.Node->NodeType == complib::ntCodeBlock)
            codeBoxes.push_back(block.Rect);
    for (const TDrawCall& call : log.Calls(TDrawOp::TextOut)) {
        int32_t right = width - margin;
        for (const TRect& box : codeBoxes)
            if (call.Rect.Top >= box.Top && call.Rect.Top < box.Bottom)
                right = box.Right - margin;
        if (call.Rect.Right > right)
            faults.push_back("\"" + platform::ToUtf8(call.Text) + "\" ends at " + std::to_string(call.Rect.Right)
                + ", past " + std::to_string(right));
    }

    const std::u16string& text = layout->PlainText();
    const std::vector<complib::TMdCharInfo>& chars = layout->CharMap();
    // A line that starts with a blank.
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && chars[i].Rect.Top == chars[i - 1].Rect.Top)
            continue;
        const size_t at = size_t(chars[i].CharIndex - 1);
        if (!IsBlank(text[at]))
            continue;
        size_t end = at + 1;
        while (end < text.size() && !IsBlank(text[end]) && text[end] != u'\r' && end < at + 40)
            ++end;
        faults.push_back("line starts with a blank: \"" + platform::ToUtf8(text.substr(at, end - at)) + "\"");
    }

    // Two letters or digits next to each other in the text on different lines.
    for (size_t i = 1; i < chars.size(); ++i) {
        const complib::TMdCharInfo& a = chars[i - 1];
        const complib::TMdCharInfo& b = chars[i];
        if (b.CharIndex != a.CharIndex + 1 || a.Rect.Top == b.Rect.Top)
            continue;
        if (IsWordChar(text[size_t(a.CharIndex - 1)]) && IsWordChar(text[size_t(b.CharIndex - 1)])) {
            size_t start = size_t(a.CharIndex - 1);
            size_t end = size_t(b.CharIndex);
            while (start > 0 && IsWordChar(text[start - 1]))
                --start;
            while (end < text.size() && IsWordChar(text[end]))
                ++end;
            faults.push_back("word broken: \"" + platform::ToUtf8(text.substr(start, end - start)) + "\"");
        }
    }
    return faults;
}

// Measures with one backend while it lives.
class TBackendScope {
public:
    explicit TBackendScope(TCanvasBackend* ABackend) { SetCanvasBackend(ABackend); }
    ~TBackendScope() { SetCanvasBackend(nullptr); }
    TBackendScope(const TBackendScope&) = delete;
    TBackendScope& operator=(const TBackendScope&) = delete;
};

} // namespace

TEST(HintFit, EveryOptionHintFitsItsWindowInBothLanguagesAtBothDpis)
{
    const struct {
        const char* Name;
        TCanvasBackend* Backend;
    } backends[] = {{"headless", nullptr}, {"cairo", &CairoBackend()}};
    const struct {
        const char* Name;
        std::vector<THintText> Hints;
    } languages[] = {{"English", HintTexts(ide::EnglishUiTexts())}, {"German", HintTexts(ide::GermanUiTexts())}};
    for (const auto& language : languages)
        ASSERT_GT(language.Hints.size(), 50u) << language.Name;

    for (const auto& backend : backends) {
        TBackendScope scope(backend.Backend);
        for (const auto& language : languages)
            for (const int32_t dpi : {96, 144})
                for (const THintText& hint : language.Hints)
                    for (const std::string& fault : Misfits(hint.Text, dpi))
                        ADD_FAILURE() << backend.Name << ", " << language.Name << ", " << dpi << " DPI, "
                                      << platform::ToUtf8(hint.Key) << ": " << fault;
    }
}

// The check itself: a code line one character too long, a table whose first
// column would be squeezed below a word, a word wider than the whole text, and
// a line that starts with a blank.
TEST(HintFit, FindsWhatDoesNotFit)
{
    std::u16string manyWords;
    for (int i = 0; i < 60; ++i)
        manyWords += u"word ";
    const struct {
        std::u16string Markdown;
        bool Fits;
    } cases[] = {
        {u"```pascal\r\n" + std::u16string(48, u'x') + u"\r\n```", true},
        {u"```pascal\r\n" + std::u16string(49, u'x') + u"\r\n```", false},
        {u"| Value | Effect |\r\n|---|---|\r\n| Unchanged | " + manyWords + u"|", true},
        {u"Some " + std::u16string(80, u'w'), false},
        {u"` x` y", false},
        {u"\u00A0x y", false},
    };
    for (const auto& c : cases)
        for (const int32_t dpi : {96, 144})
            EXPECT_EQ(Misfits(c.Markdown, dpi).empty(), c.Fits) << platform::ToUtf8(c.Markdown) << " at " << dpi;
}
