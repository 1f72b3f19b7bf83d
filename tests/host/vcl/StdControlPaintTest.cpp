/*
 * Paints standard controls onto headless surfaces and checks the result in two ways: the text
 * calls recorded by a TDrawLog, or the colours of chosen pixels. It covers accelerator prefixes in
 * captions, label alignment, check and radio marks, combo clipping, group box caption room,
 * borders, scroll bars and panel bevels. It also covers scaling, both through ScaleBy and when a
 * frame is loaded on a screen of another DPI. A TDrawLog only sees calls made after it is created,
 * so each test creates the log before the TDrawn that paints the form.
 */
#include "VclFixture.h"

#include "platform/Text.h"
#include "host/vcl/CanvasBackend.h"
#include "host/vcl/ControlLook.h"
#include "host/vcl/DrawLog.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/HeadlessCanvas.h"

#include <functional>
#include <string>
#include <vector>

using namespace kavo::host::vcl;
using kavo::host::vcl::testing::Place;
using kavo::host::vcl::testing::VclTest;

namespace {

// The form drawn on a white headless surface of its size.
struct TDrawn {
    // Painting happens once, in the constructor, so each TDrawn is a snapshot; to see a change
    // after it, the test builds a new TDrawn.
    explicit TDrawn(TControl* control) : Surface(control->Width(), control->Height())
    {
        TCanvas canvas(&Surface);
        control->PaintTo(canvas, 0, 0);
    }
    TColor At(int32_t x, int32_t y) const { return Surface.Pixel(x, y); }
    // Counts pixels in the half-open area, left and top included and right and bottom excluded.
    // The wanted colour is converted to RGB and masked to its low 24 bits before each comparison.
    int Count(TRect area, TColor color) const
    {
        int n = 0;
        for (int32_t y = area.Top; y < area.Bottom; ++y)
            for (int32_t x = area.Left; x < area.Right; ++x)
                n += At(x, y) == (ColorToRGB(color) & 0xFFFFFF);
        return n;
    }
    THeadlessSurface Surface;
};

// A custom control with the border and scroll bars of the window styles.
class TScrolled : public TCustomControl {
public:
    explicit TScrolled(TComponent* AOwner) : TCustomControl(AOwner) {}

protected:
    // Adds WS_BORDER and WS_VSCROLL to the base class's params, so the control gets a one-pixel
    // frame and a vertical bar outside its client area.
    void CreateParams(TCreateParams& Params) override
    {
        TCustomControl::CreateParams(Params);
        Params.Style |= WS_BORDER | WS_VSCROLL;
    }
};

using StdControlPaintTest = VclTest;

} // namespace

TEST_F(StdControlPaintTest, CaptionsShowTheirAcceleratorsAsThePlatformDoes)
{
    // Each case builds its controls on a fresh form, paints it, and compares every drawn text in
    // order. In captions, "&" before a character is an accelerator mark and is not drawn, while
    // "&&" is drawn as a single "&". Edit and combo texts are drawn as given. A word-wrapped
    // caption is drawn as one text per line.
    const struct {
        const char* Kind;
        std::function<void(TForm*)> Make;
        std::vector<String> Texts;
    } cases[] = {
        {"label", [](TForm* f) { Place<TLabel>(f, {0, 0, 80, 17})->SetCaption(u"&Name && more:"); },
            {u"Name & more:"}},
        {"check box", [](TForm* f) { Place<TCheckBox>(f, {0, 0, 200, 17})->SetCaption(u"&Keep && go"); },
            {u"Keep & go"}},
        {"radio button", [](TForm* f) { Place<TRadioButton>(f, {0, 0, 200, 17})->SetCaption(u"Ta&b"); },
            {u"Tab"}},
        {"button", [](TForm* f) { Place<TButton>(f, {0, 0, 80, 25})->SetCaption(u"&OK"); }, {u"OK"}},
        {"group box", [](TForm* f) { Place<TGroupBox>(f, {0, 0, 150, 60})->SetCaption(u"&Rules"); }, {u"Rules"}},
        {"panel", [](TForm* f) { Place<TPanel>(f, {0, 0, 150, 40})->SetCaption(u"Pa&nel"); }, {u"Panel"}},
        {"radio group: caption, then its buttons",
            [](TForm* f) {
                auto* group = Place<TRadioGroup>(f, {0, 0, 150, 80});
                group->SetCaption(u"&Style");
                group->Items()->Add(u"&Spaces");
                group->Items()->Add(u"Tab && more");
            },
            {u"Style", u"Spaces", u"Tab & more"}},
        // Lists and edits show their texts as they are.
        {"combo box item",
            [](TForm* f) {
                auto* combo = Place<TComboBox>(f, {0, 0, 200, 23});
                combo->Items()->Add(u"At end of line (K&R)");
                combo->SetItemIndex(0);
            },
            {u"At end of line (K&R)"}},
        {"edit text", [](TForm* f) { Place<TEdit>(f, {0, 0, 80, 23})->SetText(u"a&b"); }, {u"a&b"}},
        {"edit text hint", [](TForm* f) { Place<TEdit>(f, {0, 0, 80, 23})->SetTextHint(u"type & see"); },
            {u"type & see"}},
        {"word-wrapped check box",
            [](TForm* f) {
                auto* box = Place<TCheckBox>(f, {0, 0, 120, 40});
                box->SetWordWrap(true);
                box->SetCaption(u"Indent case-else statements");
            },
            {u"Indent case-else", u"statements"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        auto* form = NewForm();
        c.Make(form);
        TDrawLog log;
        TDrawn drawn(form);
        // On failure the whole log is printed as UTF-8 to show what was drawn.
        EXPECT_EQ(log.Texts(), c.Texts) << kavo::platform::ToUtf8(log.ToText());
        form->Free();
    }
}

TEST_F(StdControlPaintTest, LabelsPlaceTheirTextByAlignmentAndLayoutAndSizeWithoutPrefixes)
{
    auto* form = NewForm();
    auto* label = Place<TLabel>(form, Bounds(10, 10, 80, 17));
    // "&&A&b" is drawn as "&Ab": the doubled ampersand becomes a literal one and "&b" marks b, so
    // auto size measures "&Ab".
    label->SetCaption(u"&&A&b");
    const TSize text = MeasureText(*label->Font(), u"&Ab");
    EXPECT_EQ(label->Width(), text.cx) << "auto size measures what is shown";
    label->SetAutoSize(false);
    // Auto size is turned off so that the 100 x 40 bounds stay fixed while the alignment changes.
    label->SetBounds(10, 10, 100, 40);

    // Each expected origin is worked out from the 100 x 40 label and the text size. For example,
    // right and bottom give x = 100 - cx and y = 40 - cy, and centre gives half of each
    // difference.
    const struct {
        TAlignment Alignment;
        TTextLayout Layout;
        TPoint At;
    } cases[] = {
        {taLeftJustify, tlTop, {0, 0}},
        {taRightJustify, tlBottom, {100 - text.cx, 40 - text.cy}},
        {taCenter, tlCenter, {(100 - text.cx) / 2, (40 - text.cy) / 2}},
    };
    for (const auto& c : cases) {
        label->SetAlignment(c.Alignment);
        label->SetLayout(c.Layout);
        TDrawLog log;
        TDrawn drawn(form);
        const std::vector<TDrawCall> calls = log.Calls(TDrawOp::TextOut);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Text, u"&Ab");
        // The recorded positions are relative to the label: it sits at (10, 10) on the form, yet
        // the left/top case expects (0, 0).
        EXPECT_EQ((TPoint{calls[0].Rect.Left, calls[0].Rect.Top}), c.At);
        EXPECT_EQ(calls[0].Font.Color, label->Font()->Color());
    }
    label->SetEnabled(false);
    TDrawLog log;
    TDrawn drawn(form);
    // at(0) throws if no TextOut was recorded, which turns a missing text into a test failure.
    EXPECT_EQ(log.Calls(TDrawOp::TextOut).at(0).Font.Color, clGrayText) << "a disabled text is grey";
    form->Free();
}

TEST_F(StdControlPaintTest, CheckBoxesShowTheirState)
{
    // The 13-pixel box lies vertically centred at the left: (0, 2) - (13, 15).
    const TRect inside{1, 3, 12, 14};
    const struct {
        const char* Name;
        TCheckBoxState State;
        bool Enabled;
        int Black, Grey;  // pixels of the mark colour and of the disabled colour inside the box
    } cases[] = {
        {"unchecked", cbUnchecked, true, 0, 0},
        {"grayed: a filled square", cbGrayed, true, 7 * 7, 0},
        {"disabled grayed", cbGrayed, false, 0, 7 * 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* form = NewForm();
        form->SetColor(clWhite);
        auto* box = Place<TCheckBox>(form, {0, 0, 100, 17});
        box->SetAllowGrayed(true);
        box->SetState(c.State);
        box->SetEnabled(c.Enabled);
        TDrawn drawn(form);
        EXPECT_EQ(drawn.Count(inside, clWindowText), c.Black);
        EXPECT_EQ(drawn.Count(inside, clGrayText), c.Grey);
        // (0, 2) and (12, 14) are opposite corners of the box's frame.
        EXPECT_EQ(drawn.At(0, 2), ColorToRGB(look::Frame));
        EXPECT_EQ(drawn.At(12, 14), ColorToRGB(look::Frame));
        form->Free();
    }

    auto* form = NewForm();
    auto* box = Place<TCheckBox>(form, {0, 0, 100, 17});
    box->SetChecked(true);
    TDrawn drawn(form);
    // A tick has more than 6 mark pixels but fewer than the 49 of the grayed square, which
    // separates it from both an empty box and a filled one.
    const int tick = drawn.Count(inside, clWindowText);
    EXPECT_GT(tick, 6) << "a check mark";
    EXPECT_LT(tick, 7 * 7) << "not a square";
    form->Free();
}

TEST_F(StdControlPaintTest, RadioButtonsShowADotWhenChecked)
{
    for (bool checked : {false, true}) {
        auto* form = NewForm();
        auto* radio = Place<TRadioButton>(form, {0, 0, 100, 17});
        radio->SetChecked(checked);
        TDrawn drawn(form);
        // (6, 8) is where the dot is checked and (0, 8) is on the circle's left edge.
        EXPECT_EQ(drawn.At(6, 8), ColorToRGB(checked ? clWindowText : clWindow)) << checked;
        EXPECT_EQ(drawn.At(0, 8), ColorToRGB(look::Frame));
        form->Free();
    }
}

TEST_F(StdControlPaintTest, ComboBoxesCutTheirTextBeforeTheArrow)
{
    auto* form = NewForm();
    auto* combo = Place<TComboBox>(form, {0, 0, 120, 23});
    combo->SetStyle(csDropDownList);
    combo->Items()->Add(u"A rather long item that does not fit");
    combo->SetItemIndex(0);
    TDrawLog log;
    TDrawn drawn(form);
    const std::vector<TDrawCall> texts = log.Calls(TDrawOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    // The text is clipped to x 4 up to 103, so a long item stops before the button area at the
    // right. The button area is checked at x 103 up to 119, inside the one-pixel frame of the
    // 120-wide combo.
    ASSERT_NE(texts[0].Clip, nullptr);
    EXPECT_EQ(*texts[0].Clip, TRegion::Rect(4, 1, 103, 22));
    // The arrow in the button area at the right, nowhere else.
    EXPECT_GT(drawn.Count({103, 1, 119, 22}, clWindowText), 4);
    EXPECT_EQ(drawn.At(0, 0), ColorToRGB(look::Frame));
    form->Free();
}

TEST_F(StdControlPaintTest, GroupBoxesMakeRoomForTheirCaptionFont)
{
    // A negative font height is the character height in pixels. The child's top is one caption
    // line plus 2: for -12 a 15-pixel line gives 17, and for -20 a 25-pixel line gives 27.
    const struct {
        int32_t FontHeight;
        int32_t ChildTop;
    } cases[] = {{-12, 17}, {-20, 27}};  // a line of the caption's font and 2 pixels
    for (const auto& c : cases) {
        auto* form = NewForm();
        form->SetColor(clWhite);
        auto* group = Place<TGroupBox>(form, {0, 0, 150, 100});
        group->SetColor(clYellow);
        group->SetCaption(u"Rules");
        auto* row = Place<TPanel>(group, {0, 0, 10, 20});
        row->SetAlign(alTop);
        // The font changes after the panel is placed, so this checks that the children are laid
        // out again.
        group->Font()->SetHeight(c.FontHeight);  // the children move with it
        EXPECT_EQ(row->Top(), c.ChildTop) << c.FontHeight;
        auto* radios = Place<TRadioGroup>(form, Bounds(200, 0, 150, 100));
        radios->Items()->Add(u"One");
        radios->Font()->SetHeight(c.FontHeight);
        EXPECT_EQ(radios->Buttons(0)->Top(), c.ChildTop) << c.FontHeight;

        // The frame's top edge runs through the middle of the caption's line,
        // where the caption's background covers it.
        TDrawn drawn(form);
        // Half of the caption line: (17 - 2) / 2 = 7 for -12 and (27 - 2) / 2 = 12 for -20. The
        // frame is checked at x 2 and x 140, and at x 7 the caption's background is checked in its
        // place.
        const int32_t middle = (c.ChildTop - 2) / 2;
        EXPECT_EQ(drawn.At(2, middle), ColorToRGB(look::Frame));
        EXPECT_EQ(drawn.At(140, middle), ColorToRGB(look::Frame));
        EXPECT_EQ(drawn.At(7, middle), ColorToRGB(clYellow));
        form->Free();
    }
}

TEST_F(StdControlPaintTest, BordersAndScrollBarsAreDrawnAroundTheClientArea)
{
    auto* form = NewForm();
    // 40 wide minus a 1-pixel border on each side and the 17-pixel bar leaves a client 21 wide;
    // 200 minus both borders leaves 198. The bar is 198 long, and two 17-pixel arrows leave a
    // 164-pixel track.
    auto* view = Place<TScrolled>(form, {0, 0, 40, 200});
    // Client 21 x 198 at (1, 1); the bar (22, 1) - (39, 199): arrows of 17,
    // a track of 164 in which a page of 10 in 100 gets the smallest thumb (17).
    TScrollInfo info;
    // nMin 0 to nMax 99 is 100 units; with a page of 10 the largest position is 90, and position
    // 45 is halfway.
    info.nMin = 0;
    info.nMax = 99;
    info.nPage = 10;
    info.nPos = 45;
    view->SetScrollInfo(SB_VERT, info, true);
    {
        TDrawn drawn(form);
        EXPECT_EQ(drawn.At(0, 0), ColorToRGB(clWindowFrame));
        EXPECT_EQ(drawn.At(39, 199), ColorToRGB(clWindowFrame));
        // Thumb at 17 + 45 * (164 - 17) / 90 = 90 along the bar.
        EXPECT_EQ(drawn.At(30, 1 + 89), ColorToRGB(look::Face));
        EXPECT_EQ(drawn.At(30, 1 + 90), ColorToRGB(look::Thumb));
        EXPECT_EQ(drawn.At(30, 1 + 106), ColorToRGB(look::Thumb));
        EXPECT_EQ(drawn.At(30, 1 + 107), ColorToRGB(look::Face));
    }
    // A page equal to the whole range leaves nothing to scroll, so no thumb pixel is drawn.
    info.nPage = 100;  // everything shown: no thumb
    view->SetScrollInfo(SB_VERT, info, true);
    {
        TDrawn drawn(form);
        EXPECT_EQ(drawn.Count({22, 1, 39, 199}, look::Thumb), 0);
    }

    // The scroll box's default border is a sunken edge two pixels thick: the outer ring is shadow
    // at the top left and highlight at the bottom right, the inner ring dark shadow and light.
    auto* box = Place<TScrollBox>(form, Bounds(50, 0, 40, 30));  // a sunken client edge
    TDrawn drawn(box);
    EXPECT_EQ(drawn.At(0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(drawn.At(1, 1), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(drawn.At(39, 29), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(drawn.At(38, 28), ColorToRGB(cl3DLight));
    form->Free();
}

TEST_F(StdControlPaintTest, PanelsDrawTheirBevels)
{
    // The outer bevel's top-left and bottom-right colours for each cut; with bvNone the corners
    // show the plain face.
    const struct {
        TBevelCut Outer;
        TColor TopLeft, BottomRight;
    } cases[] = {
        {bvRaised, clBtnHighlight, clBtnShadow},
        {bvLowered, clBtnShadow, clBtnHighlight},
        {bvNone, clBtnFace, clBtnFace},
    };
    for (const auto& c : cases) {
        auto* form = NewForm();
        auto* panel = Place<TPanel>(form, {0, 0, 30, 20});
        panel->SetBevelOuter(c.Outer);
        TDrawn drawn(form);
        EXPECT_EQ(drawn.At(0, 0), ColorToRGB(c.TopLeft)) << c.Outer;
        EXPECT_EQ(drawn.At(29, 19), ColorToRGB(c.BottomRight)) << c.Outer;
        // (1, 1) is face in every case, so only a one-pixel bevel is drawn inside.
        EXPECT_EQ(drawn.At(1, 1), ColorToRGB(clBtnFace)) << c.Outer;
        form->Free();
    }
}

// ------------------------------------------------------------------ scaling

TEST_F(StdControlPaintTest, ScaleByScalesSizesPlacesMarginsAndFonts)
{
    auto* form = NewForm();
    form->SetBounds(7, 9, 200, 100);
    auto* top = Place<TPanel>(form, {0, 0, 50, 20});
    top->Margins()->SetMargins(2, 4, 6, 8);
    top->SetAlignWithMargins(true);
    top->SetAlign(alTop);
    auto* own = Place<TLabel>(form, Bounds(10, 40, 50, 17));
    own->Font()->SetHeight(-10);
    own->SetCaption(u"own font");
    auto* inherited = Place<TLabel>(form, Bounds(20, 60, 50, 17));
    inherited->SetCaption(u"parent's font");

    // ScaleBy(3, 2) multiplies by 3/2. The form goes from 200 x 100 to 300 x 150, and its font
    // from -12 to -18.
    form->ScaleBy(3, 2);
    EXPECT_EQ(form->BoundsRect(), Bounds(7, 9, 300, 150)) << "the root keeps its place";
    EXPECT_EQ(form->Font()->Height(), -18);
    // Margins scale too: 4 to 6 and 8 to 12 here, and 2 to 3 and 6 to 9 at the sides, which gives
    // the top panel's left of 3 and its width of 300 - 3 - 9.
    EXPECT_EQ(top->Margins()->Top(), 6);
    EXPECT_EQ(top->Margins()->Bottom(), 12);
    EXPECT_EQ(top->BoundsRect(), Bounds(3, 6, 300 - 3 - 9, 30));
    // A label's own font of -10 scales to -15, while the label that uses the parent's font gets
    // the form's -18.
    EXPECT_EQ(own->Font()->Height(), -15);
    EXPECT_EQ(inherited->Font()->Height(), -18);
    // Positions scale by the same ratio: (10, 40) goes to (15, 60) and (20, 60) goes to (30, 90).
    EXPECT_EQ((TPoint{own->Left(), own->Top()}), (TPoint{15, 60}));
    EXPECT_EQ((TPoint{inherited->Left(), inherited->Top()}), (TPoint{30, 90}));
    // Auto-sized label widths are measured again in the new font instead of being multiplied.
    EXPECT_EQ(inherited->Width(), MeasureText(*inherited->Font(), u"parent's font").cx) << "labels size anew";
    form->Free();
}

TEST_F(StdControlPaintTest, FramesLoadedOnAScreenOfAnotherDpiAreScaledToIt)
{
    for (int32_t dpi : {96, 144}) {
        // The screen DPI is set before the frame is created and loaded.
        Screen().SetPixelsPerInch(dpi);
        auto* frame = new TFrame(nullptr);
        frame->BeginLoad();
        frame->SetBounds(0, 0, 200, 100);
        auto* box = Place<TCheckBox>(frame, Bounds(10, 20, 100, 17));
        frame->EndLoad();
        // 144 / 96 is 3/2: 200 becomes 300, and (10, 20, 100, 17) becomes (15, 30, 150, 26), the
        // 25.5 rounding up. At 96 nothing changes.
        EXPECT_EQ(frame->Width(), dpi == 96 ? 200 : 300) << dpi;
        EXPECT_EQ(box->BoundsRect(), dpi == 96 ? Bounds(10, 20, 100, 17) : Bounds(15, 30, 150, 26)) << dpi;
        EXPECT_EQ(box->Font()->Height(), dpi == 96 ? -12 : -18) << dpi;
        frame->Free();
    }
}

TEST_F(StdControlPaintTest, ScrollBoxesShowAScrollBarWhileTheirContentIsTallerThanThem)
{
    auto* form = NewForm();
    auto* box = Place<TScrollBox>(form, Bounds(0, 0, 100, 50));
    box->SetBorderStyle(bsNone);
    // The panel is 80 high in a 50-high view, so the bar appears and the top-aligned panel narrows
    // to the client width.
    auto* content = Place<TPanel>(box, Bounds(0, 0, 10, 80));
    content->SetAlign(alTop);
    EXPECT_EQ(box->ClientWidth(), 100 - ScrollBarSize);
    EXPECT_EQ(content->Width(), 100 - ScrollBarSize) << "the content makes room for the bar";
    TScrollInfo info;
    box->GetScrollInfo(SB_VERT, info);
    // nMax is the last pixel row of the content, 80 - 1, and nPage is the view height, 50.
    EXPECT_EQ(info.nMax, 79);
    EXPECT_EQ(info.nPage, 50u);
    {
        TDrawn drawn(box);
        EXPECT_EQ(drawn.At(90, 25), ColorToRGB(look::Thumb));
    }

    // At height 40 the content fits, so the bar goes; back at 80 with AutoScroll off, even 81
    // shows no bar.
    content->SetHeight(40);
    EXPECT_EQ(box->ClientWidth(), 100) << "everything shown: no bar";
    content->SetHeight(80);
    box->SetAutoScroll(false);
    content->SetHeight(81);
    EXPECT_EQ(box->ClientWidth(), 100) << "no bar without AutoScroll";
    form->Free();
}
