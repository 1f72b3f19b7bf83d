#pragma once
// Shared fixture of the code view tests: a 320 x 200 view on a shown form, in
// its default font ("Consolas", 9 points at 96 DPI) on the headless backend.
// That font measures em 12: lines 15 pixels high, every character 7 wide. The
// single border and both scroll bars leave a client area of 301 x 181, which
// holds 12 whole lines.

#include "components/CodeView.h"
#include "platform/Text.h"
#include "host/vcl/Clipbrd.h"
#include "host/vcl/DrawLog.h"
#include "host/vcl/UserDriver.h"
#include "tests/host/vcl/VclFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavo::complib::codeview_test {

using namespace kavo::host::vcl;

constexpr int32_t kLineHeight = 15;
constexpr int32_t kCharWidth = 7;
constexpr int32_t kIndent = 4;
constexpr int32_t kClientWidth = 301;
constexpr int32_t kClientHeight = 181;

// Opens the protected key handler, so tests can see whether a key was consumed.
class TTestCodeView : public TKavoCodeView {
public:
    using TKavoCodeView::TKavoCodeView;
    using TKavoCodeView::KeyDown;
};

class CodeViewTest : public kavo::host::vcl::testing::VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        Form = NewForm();
        View = new TTestCodeView(Form);
        View->SetName(u"View");
        View->SetParent(Form);
    }

    void TearDown() override
    {
        for (const TRecordedError& e : Application().Errors())
            ADD_FAILURE() << "handler raised " << kavo::platform::ToUtf8(e.ClassName) << ": "
                          << kavo::platform::ToUtf8(e.Message);
        Form->Free();
        VclTest::TearDown();
    }

    void SetLines(const std::vector<std::u16string>& lines)
    {
        std::u16string text;
        for (const auto& line : lines)
            text += line + u"\r\n";
        View->SetText(text);
    }

    // "line 1" .. "line n".
    void SetNumberedLines(int n)
    {
        std::vector<std::u16string> lines;
        for (int i = 1; i <= n; ++i)
            lines.push_back(u"line " + kavo::platform::IntToStr(i));
        SetLines(lines);
    }

    // A client area exactly `lines` lines high.
    void SetVisibleLines(int lines) { View->SetClientHeight(lines * kLineHeight); }

    // Client coordinates of the left edge of a column of a display line and
    // the middle of its row (the line must be at or below the top line).
    int32_t XOf(int column, int32_t gutter = 0) const
    {
        return gutter + kIndent + column * kCharWidth - View->LeftOffset();
    }
    int32_t YOf(int line) const { return (line - View->TopLine()) * kLineHeight + kLineHeight / 2; }

    // Press, move, release with the left button, from (x1, y1) to (x2, y2).
    void Drag(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        TUserDriver::MouseDown(View, mbLeft, x1, y1);
        TUserDriver::MouseMove(View, x2, y2);
        TUserDriver::MouseUp(View, mbLeft, x2, y2);
    }
    // The same between two (column, line) points of an unscrolled view.
    void DragColumns(int column1, int line1, int column2, int line2, int32_t gutter = 0)
    {
        Drag(XOf(column1, gutter), YOf(line1), XOf(column2, gutter), YOf(line2));
    }

    TScrollInfo Bar(int bar) const
    {
        TScrollInfo info;
        info.fMask = SIF_ALL;
        View->GetScrollInfo(bar, info);
        return info;
    }

    // Repaints the view and returns every canvas call of that paint.
    std::vector<TDrawCall> Paint()
    {
        TDrawLog log;
        View->Invalidate();
        View->Update();
        return log.CallsFrom(u"View");
    }
    static std::vector<TDrawCall> Only(const std::vector<TDrawCall>& calls, TDrawOp op)
    {
        std::vector<TDrawCall> result;
        for (const TDrawCall& c : calls)
            if (c.Op == op)
                result.push_back(c);
        return result;
    }
    // The texts drawn on one row, in order.
    static std::vector<std::u16string> TextsAt(const std::vector<TDrawCall>& calls, int32_t y)
    {
        std::vector<std::u16string> result;
        for (const TDrawCall& c : calls)
            if (c.Op == TDrawOp::TextOut && c.Rect.Top == y)
                result.push_back(c.Text);
        return result;
    }

    TForm* Form = nullptr;
    TTestCodeView* View = nullptr;
};

} // namespace kavo::complib::codeview_test
