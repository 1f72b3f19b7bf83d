// Every option hint, in English and German, shown by the markdown hint as on
// a screen of every DPI from 96 to 200, measured by the headless metrics and
// by the Cairo/Pango fonts of the pictures: no line of a code example runs
// past its grey box, no box and no text past the hint's text width, no word
// is broken across two lines, no line starts with a blank, and nothing glued
// together without a blank is split between two lines.
#include "components/MdHint.h"
#include "ide/UiTexts.h"
#include "platform/Text.h"
#include "host/canvas_cairo/CairoCanvas.h"
#include "host/vcl/DrawLog.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kavo;
using namespace kavo::host::vcl;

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

// What one hint shows that does not fit, one line per fault; empty when all fits.
std::vector<std::string> Misfits(const std::u16string& AMarkdown, int32_t ADpi)
{
    Screen().SetPixelsPerInch(ADpi);
    const std::unique_ptr<complib::TKavoMdHint, TFreeDeleter> hint(new complib::TKavoMdHint(nullptr));
    const std::unique_ptr<TCustomHintWindow, TFreeDeleter> window(new TCustomHintWindow(nullptr));
    window->Title = AMarkdown;
    hint->SetHintSize(window.get());
    TDrawLog log;
    hint->PaintHint(window.get());
    Screen().SetPixelsPerInch(96);

    // Painted at the padding's offset: the text, the margins included, is
    // the window less the padding on both sides wide.
    const int32_t width = window->Width() - 2 * MulDiv(hint->HintStyle()->Padding(), ADpi, 96);
    const int32_t margin = MulDiv(8, ADpi, 96);  // the text's margin, and the code box's padding
    const complib::TMdRenderedLayout* layout = hint->RenderedLayout();

    std::vector<std::string> faults;
    std::vector<TRect> codeBoxes;
    for (const complib::TMdBlockRect& block : layout->BlockRects()) {
        if (block.Node->NodeType != complib::ntCodeBlock && block.Node->NodeType != complib::ntHTMLBlock)
            continue;
        codeBoxes.push_back(block.Rect);
        if (block.Rect.Right > width - margin)
            faults.push_back("a code box ends at " + std::to_string(block.Rect.Right) + ", past "
                + std::to_string(width - margin));
    }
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

    // Two characters next to each other in the text, neither a blank, on
    // different lines: a broken word, or a bracket or dash torn from the code
    // span it is glued to.
    for (size_t i = 1; i < chars.size(); ++i) {
        const complib::TMdCharInfo& a = chars[i - 1];
        const complib::TMdCharInfo& b = chars[i];
        if (b.CharIndex != a.CharIndex + 1 || a.Rect.Top == b.Rect.Top)
            continue;
        if (!IsBlank(text[size_t(a.CharIndex - 1)]) && !IsBlank(text[size_t(b.CharIndex - 1)])) {
            size_t start = size_t(a.CharIndex - 1);
            size_t end = size_t(b.CharIndex);
            while (start > 0 && !IsBlank(text[start - 1]) && text[start - 1] != u'\n' && text[start - 1] != u'\t')
                --start;
            while (end < text.size() && !IsBlank(text[end]) && text[end] != u'\r' && text[end] != u'\t')
                ++end;
            faults.push_back("broken without a blank: \"" + platform::ToUtf8(text.substr(start, end - start)) + "\"");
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

struct THintBackend {
    const char* Name;
    TCanvasBackend* (*Backend)();
};

void PrintTo(const THintBackend& ABackend, std::ostream* AOut) { *AOut << ABackend.Name; }

} // namespace

// One test per backend, so that the two run side by side.
class HintFit : public ::testing::TestWithParam<THintBackend> {};

TEST_P(HintFit, EveryOptionHintFitsItsWindowInBothLanguagesAtEveryDpi)
{
    const struct {
        const char* Name;
        std::vector<THintText> Hints;
    } languages[] = {{"English", HintTexts(ide::EnglishUiTexts())}, {"German", HintTexts(ide::GermanUiTexts())}};
    for (const auto& language : languages)
        ASSERT_GT(language.Hints.size(), 50u) << language.Name;

    TBackendScope scope(GetParam().Backend());
    for (const auto& language : languages)
        for (int32_t dpi = 96; dpi <= 200; ++dpi)
            for (const THintText& hint : language.Hints)
                for (const std::string& fault : Misfits(hint.Text, dpi))
                    ADD_FAILURE() << language.Name << ", " << dpi << " DPI, " << platform::ToUtf8(hint.Key) << ": "
                                  << fault;
}

INSTANTIATE_TEST_SUITE_P(Backends, HintFit,
    ::testing::Values(THintBackend{"headless", [] { return static_cast<TCanvasBackend*>(nullptr); }},
        THintBackend{"cairo", [] { return static_cast<TCanvasBackend*>(&CairoBackend()); }}),
    [](const ::testing::TestParamInfo<THintBackend>& info) { return std::string(info.param.Name); });

// The check itself: a code line too long even for a hint of twice the width,
// a table whose first column would be squeezed below a word, words wider than
// the whole text, and lines that start with a blank.
TEST(HintFitCheck, FindsWhatDoesNotFit)
{
    std::u16string manyWords;
    for (int i = 0; i < 60; ++i)
        manyWords += u"word ";
    const struct {
        std::u16string Markdown;
        bool Fits;
    } cases[] = {
        {u"```pascal\r\n" + std::u16string(60, u'x') + u"\r\n```", true},
        {u"```pascal\r\n" + std::u16string(120, u'x') + u"\r\n```", false},
        {u"| Value | Effect |\r\n|---|---|\r\n| Unchanged | " + manyWords + u"|", true},
        {u"Some " + std::u16string(80, u'w'), false},
        {u"Some " + std::u16string(80, u'('), false},
        {u"` x` y", false},
        {u"\u00A0x y", false},
    };
    for (const auto& c : cases)
        for (const int32_t dpi : {96, 144})
            EXPECT_EQ(Misfits(c.Markdown, dpi).empty(), c.Fits) << platform::ToUtf8(c.Markdown) << " at " << dpi;
}
