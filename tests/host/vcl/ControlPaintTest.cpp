/*
 * Tests how controls paint onto a headless surface and what the draw log records about it. PaintTo
 * renders a control tree into a given canvas: windowed children are placed at their offsets and
 * clipped to their parents, controls without a window are drawn before windowed siblings, hidden
 * ones are skipped, and each control is erased before it is painted. Picture turns the surface
 * into rows of characters through a colour legend, so whole images can be compared as strings.
 * Other tests cover the target canvas's origin and clip, borders and a skipped erase, Update
 * painting only when needed, and hint windows painting through their TCustomHint.
 */
#include "VclFixture.h"

#include "host/vcl/DrawLog.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/HeadlessCanvas.h"

#include <string>
#include <vector>

using namespace kavo::host::vcl;
using kavo::host::vcl::testing::VclTest;

namespace {

using Rows = std::vector<std::string>;

// A windowed control that fills PaintArea (client coordinates) with Ink.
class TSwatch : public TCustomControl {
public:
    explicit TSwatch(TComponent* AOwner) : TCustomControl(AOwner) {}
    String ClassName() const override { return u"TSwatch"; }
    TColor Ink = clBlue;
    // In client coordinates. The default 1000 by 1000 is far larger than any control in these
    // tests, so only clipping limits the fill.
    TRect PaintArea{0, 0, 1000, 1000};
    // Read only in CreateParams, so it takes effect after the window is recreated, as the border
    // test does with RecreateWnd.
    bool Bordered = false;
    // When false, the erase message answers 1 and draws nothing, so the parent's pixels show
    // through under the paint.
    bool Erase = true;
    // The font name on the canvas at each Paint, which shows that the control's Font is applied
    // before painting.
    std::vector<String> FontsSeen;

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TCustomControl::CreateParams(Params);
        if (Bordered)
            Params.Style |= WS_BORDER;
    }
    void WMEraseBkgnd(TWMEraseBkgnd& Message) override
    {
        if (Erase)
            TCustomControl::WMEraseBkgnd(Message);
        else
            Message.Result = 1;
    }
    void Paint() override
    {
        FontsSeen.push_back(Canvas()->Font()->Name());
        Canvas()->Brush()->SetColor(Ink);
        Canvas()->FillRect(PaintArea);
    }
};

// A control without a window that fills itself with lime.
class TMark : public TGraphicControl {
public:
    explicit TMark(TComponent* AOwner) : TGraphicControl(AOwner) {}

protected:
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clLime);
        Canvas()->FillRect(ClientRect());
    }
};

class TBoxHint : public TCustomHint {
public:
    explicit TBoxHint(TComponent* AOwner) : TCustomHint(AOwner) {}
    int Painted = 0;
    void PaintHint(TCustomHintWindow* HintWindow) override
    {
        ++Painted;
        TCanvas* c = HintWindow->Canvas();
        c->Brush()->SetColor(clNavy);
        // The brush is left clear after the title from the previous paint, so it must be set solid
        // again before the fill.
        c->Brush()->SetStyle(bsSolid);  // the canvas keeps its state from the last paint
        c->FillRect({0, 0, HintWindow->Width(), HintWindow->Height()});
        c->Brush()->SetStyle(bsClear);
        c->TextOut(1, 1, HintWindow->Title);
    }
};

// Maps each pixel to its legend mark, or '?' when no colour matches. If two legend colours give
// the same RGB, the later entry wins.
Rows Picture(const THeadlessSurface& s, std::initializer_list<std::pair<TColor, char>> legend)
{
    Rows rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x) {
            char ch = '?';
            for (const auto& [color, mark] : legend)
                if (s.Pixel(x, y) == (ColorToRGB(color) & 0xFFFFFF))
                    ch = mark;
            row += ch;
        }
        rows.push_back(row);
    }
    return rows;
}

template <typename T>
T* Place(TWinControl* parent, const char16_t* name, TRect bounds)
{
    // The parent is also the owner, so freeing the form frees every placed control.
    auto* c = new T(parent);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBoundsRect(bounds);
    return c;
}

using ControlPaintTest = VclTest;

} // namespace

TEST_F(ControlPaintTest, PaintToDrawsTheTreeAtItsOffsetsClippedToEachParent)
{
    auto* form = new TForm(nullptr);
    form->SetName(u"Form");
    form->SetBounds(0, 0, 12, 8);
    form->Show();
    form->HandleNeeded();
    auto* panel = Place<TPanel>(form, u"Panel", Bounds(1, 1, 6, 4));
    panel->SetColor(clRed);
    panel->SetBevelOuter(bvNone);  // a plain red area
    auto* swatch = Place<TSwatch>(panel, u"Swatch", Bounds(2, 1, 8, 2));  // wider than the panel
    // Added after the panel but without a window: drawn before it, so the panel covers it.
    auto* mark = Place<TMark>(form, u"Mark", Bounds(5, 0, 4, 3));
    auto* hidden = Place<TSwatch>(form, u"Hidden", Bounds(8, 5, 3, 2));
    hidden->Ink = clBlack;
    hidden->Hide();

    THeadlessSurface surface(12, 8);
    TCanvas canvas(&surface);
    TDrawLog log;
    // The swatch sits at panel (1,1) plus (2,1) = (3,2). It is 8 wide but is cut off at the
    // panel's right edge, column 6, so the blue covers only columns 3..6 in rows 2..3.
    form->PaintTo(canvas, 0, 0);
    EXPECT_EQ(Picture(surface, {{clBtnFace, 'f'}, {clRed, 'r'}, {clBlue, 'b'}, {clLime, 'g'}, {clBlack, 'k'}}),
        (Rows{"fffffggggfff", "frrrrrrggfff", "frrbbbbggfff", "frrbbbbfffff", "frrrrrrfffff", "ffffffffffff",
            "ffffffffffff", "ffffffffffff"}));
    EXPECT_EQ(swatch->PaintCount(), 1);
    EXPECT_EQ(panel->PaintCount(), 1);
    EXPECT_EQ(mark->PaintCount(), 1);
    EXPECT_EQ(hidden->PaintCount(), 0);
    // The hidden swatch is not painted, and no black pixel appears.
    EXPECT_EQ(form->PaintCount(), 0) << "a form has no canvas of its own; it is only erased";

    // In painting order, each control's calls in its own device coordinates.
    std::vector<String> sources;
    for (const TDrawCall& c : log.Calls(TDrawOp::FillRect))
        sources.push_back(c.Source);
    // Two Swatch entries: the erase and then Paint's fill.
    EXPECT_EQ(sources, (std::vector<String>{u"Form", u"Mark", u"Panel", u"Swatch", u"Swatch"}));
    const std::vector<TDrawCall> swatchCalls = log.CallsFrom(u"Swatch");
    ASSERT_EQ(swatchCalls.size(), 2u);
    EXPECT_EQ(swatchCalls[0].BrushColor, swatch->Color()) << "erased with the control's colour";
    EXPECT_EQ(swatchCalls[1].Rect, (TRect{0, 0, 1000, 1000}));
    // Offset (3,2) is the swatch's place on the form, while Rect stays in the control's own
    // coordinates.
    EXPECT_EQ(swatchCalls[1].Offset, (TPoint{3, 2}));
    EXPECT_EQ(swatch->FontsSeen, (std::vector<String>{u"Segoe UI"}));

    // Afterwards the control's canvas draws on nothing again.
    EXPECT_EQ(swatch->Canvas()->Surface(), nullptr);
    EXPECT_EQ(swatch->Canvas()->DeviceOffset(), (TPoint{0, 0}));
    form->Free();
}

TEST_F(ControlPaintTest, PaintToHonoursTheTargetsOriginAndClip)
{
    auto* form = NewForm();
    auto* swatch = Place<TSwatch>(form, u"Swatch", Bounds(0, 0, 4, 2));
    swatch->SetColor(clYellow);
    swatch->PaintArea = {0, 0, 1, 1};

    THeadlessSurface surface(8, 3);
    TCanvas canvas(&surface);
    canvas.SetViewportOrg({3, 0});
    const TRegion clip = TRegion::Rect(0, 0, 6, 3);
    canvas.SelectClipRgn(&clip);
    // The swatch lands at viewport x 3 and y 1. The clip (0,0,6,3) acts in device coordinates and
    // stops drawing at column 6, leaving a 3-column strip: blue at (3,1), yellow elsewhere.
    swatch->PaintTo(canvas, 0, 1);
    EXPECT_EQ(Picture(surface, {{clWhite, '.'}, {clYellow, 'y'}, {clBlue, 'b'}}),
        (Rows{"........", "...byy..", "...yyy.."}));
    form->Free();
}

TEST_F(ControlPaintTest, BordersOffsetTheClientAndEraseCanBeSkipped)
{
    auto* form = NewForm();
    form->SetColor(clWhite);
    auto* framed = Place<TSwatch>(form, u"Framed", Bounds(0, 0, 5, 4));
    framed->Bordered = true;
    framed->RecreateWnd();
    framed->SetColor(clYellow);
    framed->PaintArea = {0, 0, 1, 1};
    auto* bare = Place<TSwatch>(form, u"Bare", Bounds(6, 0, 3, 3));
    bare->Erase = false;
    bare->PaintArea = {1, 1, 2, 2};
    // The border takes one pixel on each side, so client (0,0) is drawn at (1,1).
    EXPECT_EQ(framed->ClientOffset(), (TPoint{1, 1}));
    EXPECT_EQ(bare->Perform(WM_ERASEBKGND), 1) << "the answer alone needs no canvas";

    THeadlessSurface surface(9, 4, clRed);
    TCanvas canvas(&surface);
    form->PaintTo(canvas, 0, 0);
    EXPECT_EQ(Picture(surface, {{clWhite, '.'}, {clYellow, 'y'}, {clBlue, 'b'}, {clWindowFrame, 'o'}}),
        (Rows{"ooooo....", "obyyo..b.", "oyyyo....", "ooooo...."}));
    form->Free();
}

TEST_F(ControlPaintTest, UpdatePaintsOnlyAnInvalidShowingControl)
{
    auto* form = NewForm();
    auto* swatch = Place<TSwatch>(form, u"Swatch", Bounds(0, 0, 10, 10));
    swatch->Font()->SetName(u"Consolas");
    TDrawLog log;
    // A new control starts invalid, so the first Update paints it.
    EXPECT_TRUE(swatch->NeedsPaint());
    swatch->Update();
    EXPECT_EQ(swatch->PaintCount(), 1);
    EXPECT_FALSE(swatch->NeedsPaint());
    swatch->Update();
    EXPECT_EQ(swatch->PaintCount(), 1) << "nothing to paint";
    swatch->Invalidate();
    swatch->Update();
    EXPECT_EQ(swatch->PaintCount(), 2);
    form->Hide();
    swatch->Invalidate();
    swatch->Update();
    // Invalidate on a control that is not showing does not lead to a paint in Update.
    EXPECT_EQ(swatch->PaintCount(), 2) << "not showing";
    EXPECT_EQ(swatch->FontsSeen, (std::vector<String>{u"Consolas", u"Consolas"}));
    // Painted on its own canvas, which draws on nothing but is recorded.
    EXPECT_EQ(log.CallsFrom(u"Swatch").size(), 4u) << "erase and paint, twice";
    form->Free();
}

TEST_F(ControlPaintTest, HintWindowPaintsThroughItsHint)
{
    auto* form = NewForm();
    auto* hint = new TBoxHint(form);
    auto* box = Place<TSwatch>(form, u"Box", Bounds(0, 0, 10, 10));
    box->SetHint(u"Tip|more");
    TDrawLog log;
    // Showing the hint creates the window and paints it once, through PaintHint on the hint
    // object.
    hint->ShowHint(box);
    TCustomHintWindow* window = hint->HintWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(hint->Painted, 1);
    EXPECT_EQ(window->PaintCount(), 1);
    EXPECT_EQ(log.Texts(), (std::vector<String>{u"Tip"}));
    EXPECT_EQ(log.Calls(TDrawOp::TextOut)[0].Source, u"TCustomHintWindow");

    // Rendering the window paints it again, onto the surface.
    THeadlessSurface surface(window->Width(), window->Height());
    TCanvas canvas(&surface);
    window->PaintTo(canvas, 0, 0);
    EXPECT_EQ(hint->Painted, 2);
    // The opposite corners are navy, which shows that the fill covered the whole window.
    EXPECT_EQ(surface.Pixel(0, 0), ColorToRGB(clNavy));
    EXPECT_EQ(surface.Pixel(window->Width() - 1, window->Height() - 1), ColorToRGB(clNavy));
    form->Free();
}
