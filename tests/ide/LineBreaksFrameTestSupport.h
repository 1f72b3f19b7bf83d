#pragma once
// The Line breaks, Reflow, Blank lines and Alignment pages registered in the
// simulated IDE's options dialog, in that order, for the tests of these pages;
// then the Indentation page, which follows the Line breaks page's master
// switch too.

#include "BaseFrameTestSupport.h"

#include "ide/AlignFrame.h"
#include "ide/BlankLinesFrame.h"
#include "ide/IndentFrame.h"
#include "ide/LineBreaksFrame.h"
#include "ide/ReflowFrame.h"
#include "host/vcl/TypInfo.h"

#include <string>
#include <vector>

namespace kavo::ide::testing {

enum TPageIndex { pgLineBreaks, pgReflow, pgBlankLines, pgAlign, pgIndent };

class LineBreakPagesFixture : public OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        Ide();
        AddPage<TLineBreaksOptionsPage>();
        AddPage<TReflowOptionsPage>();
        AddPage<TBlankLinesOptionsPage>();
        AddPage<TAlignOptionsPage>();
        AddPage<TIndentOptionsPage>();
    }

    // Opens the dialog when it is closed and shows the page; its frame.
    template <class F>
    F* Show(int page)
    {
        if (!Dialog().IsOpen()) {
            EXPECT_TRUE(Dialog().Open());
        }
        auto* frame = dynamic_cast<F*>(Dialog().Visit(page));
        EXPECT_TRUE(frame);
        return frame;
    }
    TFmtLineBreaksFrame* LineBreaks() { return Show<TFmtLineBreaksFrame>(pgLineBreaks); }
    TFmtReflowFrame* Reflow() { return Show<TFmtReflowFrame>(pgReflow); }
    TFmtBlankLinesFrame* BlankLines() { return Show<TFmtBlankLinesFrame>(pgBlankLines); }
    TFmtAlignFrame* Align() { return Show<TFmtAlignFrame>(pgAlign); }
    TFmtIndentFrame* Indent() { return Show<TFmtIndentFrame>(pgIndent); }

    // Acts on a control of the shown page as the user does.
    void Set(const String& control, const String& value)
    {
        ASSERT_TRUE(Dialog().SetValue(control, value)) << platform::ToUtf8(control);
    }
    void Tick(int64_t ms) { Ide().Tick(ms); }

    static std::vector<String> After(TFmtBaseFrame* frame) { return frame->mAfter->Lines()->ToVector(); }
    static bool Shown(TControl* control) { return control->Visible(); }
    // The control of the frame with this name.
    template <class C = TControl>
    static C* Control(TFmtBaseFrame* frame, const String& name)
    {
        auto* control = dynamic_cast<C*>(frame->FindComponent(name));
        EXPECT_TRUE(control) << platform::ToUtf8(name);
        return control;
    }
    static String Caption(TFmtBaseFrame* frame, const String& name)
    {
        return host::vcl::GetStrProp(Control(frame, name), u"Caption");
    }
    static String Validate(TFmtBaseFrame* frame)
    {
        String message = u"unset";
        const bool valid = frame->ValidateContents(message);
        EXPECT_EQ(valid, message.empty());
        return message;
    }
};

} // namespace kavo::ide::testing
