/*
 * Tests how a TScrollBox scrolls vertically: scroll codes, the scroll range and its changes, the
 * mouse wheel, and scrolling a focused control into view. The fixture builds a borderless 100 x 80
 * box with three children placed at y 0, 50 and 150, each 30 high, so the content ends at 180.
 * Each test checks the position both through VertScrollPos and through the children's Top, which
 * is the child's placed Top minus the position. BarPos reads the same position back from the bar
 * itself, so the test can check that the bar and the box agree.
 */
#include "VclFixture.h"

#include "host/vcl/ExtCtrls.h"
#include "host/vcl/HeadlessCanvas.h"
#include "host/vcl/StdCtrls.h"
#include "host/vcl/UserDriver.h"

using namespace kavo::host::vcl;
using kavo::host::vcl::testing::Place;
using kavo::host::vcl::testing::VclTest;

namespace {

// Only SIF_POS is set in the mask, so only nPos is read from the vertical bar.
int32_t BarPos(const TScrollBox* box)
{
    TScrollInfo info;
    info.fMask = SIF_POS;
    box->GetScrollInfo(SB_VERT, info);
    return info.nPos;
}

} // namespace

// A borderless box 100 x 80 holding three panels placed by hand (the lowest
// ends at 180) and, above them, nothing aligned: the range is 180, the
// largest position 100.
class ScrollBoxTest : public VclTest {
protected:
    // With bsNone the box draws no border, so only the bar takes room from the client area. The
    // largest position is the content end minus the client height: 180 - 80 = 100.
    void SetUp() override
    {
        VclTest::SetUp();
        form = NewForm();
        box = Place<TScrollBox>(form, Bounds(0, 0, 100, 80));
        box->SetBorderStyle(bsNone);
        first = Place<TPanel>(box, Bounds(0, 0, 60, 30));
        middle = Place<TEdit>(box, Bounds(0, 50, 60, 30));
        last = Place<TEdit>(box, Bounds(0, 150, 60, 30));
    }
    void TearDown() override
    {
        form->Free();
        VclTest::TearDown();
    }

    TForm* form = nullptr;
    TScrollBox* box = nullptr;
    TPanel* first = nullptr;
    TEdit* middle = nullptr;
    TEdit* last = nullptr;
};

TEST_F(ScrollBoxTest, TheBarsPositionMovesTheContent)
{
    // The bar takes its width from the client area, so the children get 100 - ScrollBarSize.
    ASSERT_TRUE(box->VertScrollBarVisible());
    EXPECT_EQ(box->VertScrollRange(), 180);
    EXPECT_EQ(box->VertScrollMax(), 100);
    EXPECT_EQ(box->ClientWidth(), 100 - ScrollBarSize);

    // A line is 8 pixels and a page is the client height minus one line, 80 - 8 = 72. Worked
    // through the steps: 8 + 72 = 80; a second page would reach 152 and stops at 100; a page up
    // from 100 gives 28; a thumb position of 500 is clamped to 100; SB_ENDSCROLL moves nothing;
    // SB_LINEUP at 0 stays at 0.
    const struct {
        int code;
        int32_t thumb;
        int32_t expected;
    } steps[] = {
        {SB_LINEDOWN, 0, 8},
        {SB_LINEDOWN, 0, 16},
        {SB_LINEUP, 0, 8},
        {SB_PAGEDOWN, 0, 8 + 72},  // a page keeps one line of the last in view
        {SB_PAGEDOWN, 0, 100},     // never past the end
        {SB_PAGEUP, 0, 28},
        {SB_THUMBTRACK, 60, 60},
        {SB_THUMBPOSITION, 500, 100},
        {SB_ENDSCROLL, 0, 100},
        {SB_TOP, 0, 0},
        {SB_LINEUP, 0, 0},
        {SB_BOTTOM, 0, 100},
    };
    for (const auto& step : steps) {
        TUserDriver::Scroll(box, SB_VERT, step.code, step.thumb);
        EXPECT_EQ(box->VertScrollPos(), step.expected) << "scroll code " << step.code;
        EXPECT_EQ(BarPos(box), step.expected) << "the bar shows the position";
        // Scrolling moves the children themselves: each Top is its placed Top minus the position.
        EXPECT_EQ(first->Top(), 0 - step.expected);
        EXPECT_EQ(last->Top(), 150 - step.expected);
    }
    // At the largest position the last edit sits at 150 - 100 = 50, and 50 + 30 ends at 80, the
    // client height.
    EXPECT_EQ(last->BoundsRect(), Bounds(0, 50, 60, 30)) << "at the bottom the last control ends the client area";

    // What is drawn is the scrolled content: the lowest edit's white fills
    // the place the panel had.
    TColor painted = clNone;
    {
        // The surface and canvas are destroyed when this block ends, and only the sampled colour
        // is kept. Point (30, 65) is checked against the last edit's colour, which at position 100
        // spans y 50 to 80.
        THeadlessSurface surface(form->Width(), form->Height());
        TCanvas canvas(&surface);
        form->PaintTo(canvas, 0, 0);
        painted = surface.Pixel(30, 65);
    }
    EXPECT_EQ(painted, ColorToRGB(last->Color()));
}

TEST_F(ScrollBoxTest, TheRangeFollowsTheContent)
{
    TUserDriver::Scroll(box, SB_VERT, SB_BOTTOM);
    ASSERT_EQ(box->VertScrollPos(), 100);

    // Shrinking the content pulls the position back to the new end.
    last->SetHeight(10);
    EXPECT_EQ(box->VertScrollRange(), 160);
    EXPECT_EQ(box->VertScrollPos(), 80);
    EXPECT_EQ(middle->Top(), 50 - 80);

    // Content that fits hides the bar and puts everything back in place.
    last->Hide();
    EXPECT_FALSE(box->VertScrollBarVisible());
    EXPECT_EQ(box->VertScrollPos(), 0);
    EXPECT_EQ(box->ClientWidth(), 100);
    EXPECT_EQ(first->Top(), 0);
    EXPECT_EQ(middle->Top(), 50);
    TUserDriver::Scroll(box, SB_VERT, SB_LINEDOWN);
    EXPECT_EQ(middle->Top(), 50) << "nothing to scroll";

    // Top-aligned children count and scroll with the rest, laid out from
    // the scrolled origin.
    last->Show();
    // The banner is top-aligned with a bottom margin of 4. At height 40 it ends at 44, so the
    // range stays at 160, the end of the last edit. At height 200 the range becomes 200 + 4 = 204.
    auto* banner = new TPanel(box);
    banner->SetParent(box);
    banner->SetHeight(40);
    banner->SetAlignWithMargins(true);
    banner->Margins()->SetMargins(0, 0, 0, 4);
    banner->SetAlign(alTop);
    auto* bottom = Place<TPanel>(box, Bounds(0, 0, 10, 10));
    bottom->SetAlign(alBottom);
    EXPECT_EQ(box->VertScrollRange(), 160) << "bottom-aligned children do not add to the range";
    banner->SetHeight(200);
    EXPECT_EQ(box->VertScrollRange(), 204);
    box->SetVertScrollPos(50);
    // Top-aligned children are laid out from the scrolled origin, so at position 50 the banner's
    // Top is -50 and its width is the client width beside the bar.
    EXPECT_EQ(banner->BoundsRect(), Bounds(0, -50, 100 - ScrollBarSize, 200));
    EXPECT_EQ(first->Top(), -50);
    // The bottom-aligned panel sits at the end of the content, 204, moved up by the position 50
    // and by its own height 10.
    EXPECT_EQ(bottom->Top(), 204 - 50 - 10) << "the bottom of the content, not of the view";
    // With the range back at 160 the largest position is 80, so position 50 is still valid and
    // stays.
    banner->SetHeight(20);
    EXPECT_EQ(box->VertScrollRange(), 160);
    EXPECT_EQ(box->VertScrollPos(), 50);
    EXPECT_EQ(banner->Top(), -50);
}

TEST_F(ScrollBoxTest, TheWheelScrollsTheBoxAndReachesItFromTheControlsInside)
{
    // Wheel returns 1 when the box takes the wheel. One notch down (-120) scrolls by the wheel's
    // line count, 3 by default here, times 8 pixels: 24.
    EXPECT_EQ(TUserDriver::Wheel(box, -120), 1);
    EXPECT_EQ(box->VertScrollPos(), 3 * 8) << "three lines of eight pixels per notch";
    Mouse().SetWheelScrollLines(2);
    // Two notches at two lines each add 2 * 2 * 8 = 32, which gives 56.
    TUserDriver::Wheel(middle, -240);
    EXPECT_EQ(box->VertScrollPos(), 24 + 2 * 2 * 8) << "an edit leaves the wheel to the box";
    // Ten notches up would go far below 0, so the position is clamped at 0.
    TUserDriver::Wheel(box, 120 * 10);
    EXPECT_EQ(box->VertScrollPos(), 0);

    bool seen = false;
    // The handler sets handled to true, so the box never sees this wheel.
    middle->OnMouseWheel = [&](TObject*, TShiftState, int32_t, TPoint, bool& handled) { handled = seen = true; };
    TUserDriver::Wheel(middle, -120);
    EXPECT_TRUE(seen);
    EXPECT_EQ(box->VertScrollPos(), 0) << "a wheel the control handles stays there";

    box->OnMouseWheel = [&](TObject*, TShiftState, int32_t, TPoint, bool& handled) { handled = true; };
    TUserDriver::Wheel(box, -120);
    EXPECT_EQ(box->VertScrollPos(), 0) << "nor one the box's handler takes";

    box->OnMouseWheel = nullptr;
    last->Hide();
    // Hiding the last edit removes the bar, and Wheel then reports 0.
    EXPECT_EQ(TUserDriver::Wheel(box, -120), 0) << "without a bar the wheel is left to others";
}

TEST_F(ScrollBoxTest, FocusBringsAControlIntoView)
{
    // A control inside a group box below the view, and a tall one.
    auto* group = Place<TGroupBox>(box, Bounds(0, 200, 80, 60));
    // The inner edit's Top is measured in the group box's client area, so the expected position
    // adds the group's ClientOffset on top of 200 + 30 + 21 - 80.
    auto* inner = Place<TEdit>(group, Bounds(4, 30, 60, 21));
    // The tall panel is 120 high, taller than the 80-pixel view, and it raises the content end to
    // 420, so position 300 is within the range.
    auto* tall = Place<TPanel>(box, Bounds(0, 300, 60, 120));

    TUserDriver::Focus(middle);
    EXPECT_EQ(box->VertScrollPos(), 0) << "a control in view does not scroll";
    TUserDriver::Focus(last);
    EXPECT_EQ(box->VertScrollPos(), 180 - 80) << "its bottom at the bottom of the view";
    TUserDriver::Focus(middle);
    EXPECT_EQ(box->VertScrollPos(), 50) << "its top at the top of the view";
    TUserDriver::Focus(inner);
    const TPoint groupClient = group->ClientOffset();
    EXPECT_EQ(box->VertScrollPos(), 200 + groupClient.Y + 30 + 21 - 80);
    EXPECT_EQ(inner->Top() + group->Top() + groupClient.Y + inner->Height(), 80);
    TUserDriver::Focus(tall);
    EXPECT_EQ(box->VertScrollPos(), 300) << "one taller than the view shows its top";

    // With AutoScroll off, focusing leaves the position where it was.
    box->SetAutoScroll(false);
    TUserDriver::Focus(middle);
    EXPECT_EQ(box->VertScrollPos(), 300) << "without AutoScroll focus does not scroll";
}
