/*
 * Tests control layout: how children are aligned within a parent's client area, margins, container
 * borders that shrink that area, window styles, resize order, label autosizing, and inheritance of
 * font, colour and hints from parent controls. Most tests build a form with NewForm and add
 * children through the Child helper. They read bounds back after each change, because a change to
 * bounds, visibility, alignment or margins lays the siblings out again at once. Each test frees
 * its form at the end.
 */
#include "VclFixture.h"

#include "host/vcl/ExtCtrls.h"
#include "host/vcl/StdCtrls.h"

#include <vector>

using namespace kavo::host::vcl;
using kavo::host::vcl::testing::VclTest;

using LayoutTest = VclTest;

namespace {

// Creates a T owned by the parent and gives it its width and height before parenting and aligning
// it. The size must come first because an aligned child keeps its size along the axis it is not
// stretched on; for example, an alTop child keeps h and takes the parent's full width.
template <typename T>
T* Child(TWinControl* parent, TAlign align, int32_t w, int32_t h)
{
    auto* c = new T(parent);
    c->SetBounds(0, 0, w, h);
    c->SetParent(parent);
    c->SetAlign(align);
    return c;
}

} // namespace

TEST_F(LayoutTest, TopAlignedChildrenStackInOrderAndCloseUpWhenOneIsHidden)
{
    auto* form = NewForm();
    auto* box = new TPanel(form);
    // Without the outer bevel the panel's client area is the full 200 x 300, so the first row
    // starts at 0 and spans 200.
    box->SetBevelOuter(bvNone);
    box->SetBounds(0, 0, 200, 300);
    box->SetParent(form);
    std::vector<TPanel*> rows;
    for (int h : {20, 30, 40, 50})
        rows.push_back(Child<TPanel>(box, alTop, 10, h));
    // A hidden row reports -1, so the checks can see which rows are out of the layout.
    auto tops = [&] {
        std::vector<int32_t> r;
        for (TPanel* p : rows)
            r.push_back(p->Visible() ? p->Top() : -1);
        return r;
    };
    // Each top is the sum of the heights above it: 0, then 20, then 20 + 30 = 50, then 50 + 40 =
    // 90.
    EXPECT_EQ(tops(), (std::vector<int32_t>{0, 20, 50, 90}));
    EXPECT_EQ(rows[0]->Width(), 200);

    rows[1]->Hide();
    rows[2]->Hide();
    // With rows 1 and 2 hidden, row 3 moves up to sit directly below row 0, at 20.
    EXPECT_EQ(tops(), (std::vector<int32_t>{0, -1, -1, 20}));
    // Shown again, in any order, they go back to their places.
    rows[2]->Show();
    rows[1]->Show();
    EXPECT_EQ(tops(), (std::vector<int32_t>{0, 20, 50, 90}));

    rows[0]->SetHeight(5);  // an aligned child's new height moves those below
    // Shrinking row 0 from 20 to 5 moves each later row up by 15.
    EXPECT_EQ(tops(), (std::vector<int32_t>{0, 5, 35, 75}));
    // Freeing a child removes it from its parent's layout; the vector entry is popped so tops()
    // does not touch the freed panel.
    rows[3]->Free();
    rows.pop_back();
    EXPECT_EQ(tops(), (std::vector<int32_t>{0, 5, 35}));
    form->Free();
}

TEST_F(LayoutTest, AlignKindsShareTheClientArea)
{
    auto* form = NewForm();
    form->SetBounds(0, 0, 300, 200);
    auto* top = Child<TPanel>(form, alTop, 0, 23);
    auto* left = Child<TPanel>(form, alLeft, 50, 0);
    auto* right = Child<TPanel>(form, alRight, 40, 0);
    auto* bottom = Child<TPanel>(form, alBottom, 0, 10);
    auto* client = Child<TPanel>(form, alClient, 0, 0);
    // In the form's 300 x 200 client area, top and bottom take the full width first. Left and
    // right share the band between 23 and 190, and the client child gets what remains, from 50 to
    // 300 - 40 = 260.
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 23));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 190, 300, 200));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 23, 50, 190));
    EXPECT_EQ(right->BoundsRect(), Rect(260, 23, 300, 190));
    EXPECT_EQ(client->BoundsRect(), Rect(50, 23, 260, 190));

    form->SetBounds(0, 0, 400, 250);  // a resize lays the children out again
    // After the resize the client child spans from 50 to 400 - 40 = 360, and down to 250 - 10 =
    // 240.
    EXPECT_EQ(client->BoundsRect(), Rect(50, 23, 360, 240));
    left->Hide();
    EXPECT_EQ(client->BoundsRect(), Rect(0, 23, 360, 240));
    client->SetAlign(alNone);  // no longer laid out: keeps its bounds
    client->SetBounds(1, 2, 3, 4);
    // SetBounds takes left, top, width and height, while Rect takes right and bottom, so 1, 2, 3,
    // 4 gives Rect(1, 2, 4, 6).
    EXPECT_EQ(client->BoundsRect(), Rect(1, 2, 4, 6));
    form->Free();
}

TEST_F(LayoutTest, MarginsApplyOnlyWhenAligningWithMargins)
{
    auto* form = NewForm();
    form->SetBounds(0, 0, 200, 100);
    auto* label = Child<TPanel>(form, alLeft, 30, 0);
    auto* next = Child<TPanel>(form, alLeft, 20, 0);
    label->Margins()->SetMargins(8, 3, 20, 3);
    // The margins are set but AlignWithMargins is off, so the label still fills the left edge at
    // 30 wide.
    EXPECT_EQ(label->BoundsRect(), Rect(0, 0, 30, 100));
    label->SetAlignWithMargins(true);
    // With margins of left 8, top 3, right 20 and bottom 3, the label sits at 8..38 and 3..97, and
    // its right margin pushes the next left-aligned panel to 38 + 20 = 58.
    EXPECT_EQ(label->BoundsRect(), Rect(8, 3, 38, 97));
    EXPECT_EQ(next->Left(), 58);
    label->Margins()->SetTop(5);
    // Changing a single margin lays the label out again.
    EXPECT_EQ(label->Top(), 5);

    auto* view = Child<TPanel>(form, alClient, 0, 0);
    view->SetAlignWithMargins(true);
    view->Margins()->SetMargins(0, 5, 0, 0);
    // The panel next ends at 58 + 20 = 78, which is where the client panel starts; the client
    // panel's own top margin of 5 moves its top down.
    EXPECT_EQ(view->BoundsRect(), Rect(78, 5, 200, 100));
    form->Free();
}

TEST_F(LayoutTest, ClientAreasOfContainers)
{
    auto* form = NewForm();
    struct Case {
        const char* what;
        TWinControl* control;
        TRect adjusted;  // client rectangle after AdjustClientRect for a 100 x 80 control
    };
    auto* group = new TGroupBox(form);
    auto* raised = new TPanel(form);
    auto* flat = new TPanel(form);
    flat->SetBevelOuter(bvNone);
    auto* thick = new TPanel(form);
    thick->SetBevelInner(bvLowered);
    thick->SetBorderWidth(2);
    thick->SetBevelWidth(3);
    auto* scroll = new TScrollBox(form);
    auto* plainScroll = new TScrollBox(form);
    plainScroll->SetBorderStyle(bsNone);
    // The thick panel loses 8 on each side: 3 for each of its two bevels plus its border width of
    // 2. The bordered scroll box keeps its origin and loses 4 in each dimension.
    const Case cases[] = {
        {"group box", group, Rect(2, 17, 98, 78)},
        {"raised panel", raised, Rect(1, 1, 99, 79)},
        {"flat panel", flat, Rect(0, 0, 100, 80)},
        {"two bevels and a border", thick, Rect(8, 8, 92, 72)},
        {"scroll box with border", scroll, Rect(0, 0, 96, 76)},
        {"scroll box without border", plainScroll, Rect(0, 0, 100, 80)},
    };
    for (const Case& c : cases) {
        c.control->SetBounds(0, 0, 100, 80);
        c.control->SetParent(form);
        TRect r = c.control->ClientRect();
        // AdjustClientRect narrows the full client rectangle by the container's caption, bevels
        // and borders, and alignment places children in that narrowed area, as the group box row
        // below shows.
        c.control->AdjustClientRect(r);
        EXPECT_EQ(r, c.adjusted) << c.what;
    }
    // A top-aligned child of a group box starts below the caption.
    auto* row = Child<TCheckBox>(group, alTop, 0, 17);
    // The row takes the group box's adjusted area, 2..98, horizontally, and starts at 17, ending
    // at 17 + 17 = 34.
    EXPECT_EQ(row->BoundsRect(), Rect(2, 17, 98, 34));
    form->Free();
}

namespace {

// A test control whose creation parameters add both scroll bars and, while Border is true, a
// border. Created counts how often CreateWnd ran, and RecreateWnd is made public so the test can
// rebuild the window after changing Border.
class TBorderedControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    bool Border = true;
    int Created = 0;
    using TCustomControl::RecreateWnd;

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TCustomControl::CreateParams(Params);
        Params.Style |= WS_VSCROLL | WS_HSCROLL;
        if (Border)
            Params.Style |= WS_BORDER;
    }
    void CreateWnd() override
    {
        TCustomControl::CreateWnd();
        ++Created;
    }
};

} // namespace

TEST_F(LayoutTest, WindowStylesShrinkTheClientAreaOnceTheWindowExists)
{
    auto* form = NewForm();
    auto* view = new TBorderedControl(form);
    view->SetBounds(0, 0, 320, 200);
    EXPECT_TRUE(view->HandleAllocated()) << "counts as having its window from construction";
    EXPECT_EQ(view->Created, 0);
    // Before parenting, CreateWnd has not run, so the styles have no effect yet and the client
    // area equals the bounds.
    EXPECT_EQ(view->ClientRect(), Rect(0, 0, 320, 200));
    view->SetParent(form);  // parenting runs CreateWnd
    EXPECT_EQ(view->Created, 1);
    // HandleNeeded does not create the window again once it exists.
    view->HandleNeeded();
    EXPECT_EQ(view->Created, 1);
    // The border takes 2 from each dimension, and each scroll bar takes 17 from the matching
    // dimension.
    EXPECT_EQ(view->ClientRect(), Rect(0, 0, 320 - 2 - 17, 200 - 2 - 17));
    view->Border = false;
    // RecreateWnd runs CreateParams again with Border false, so only the vertical scroll bar's 17
    // comes off the width.
    view->RecreateWnd();
    EXPECT_EQ(view->Created, 2);
    EXPECT_EQ(view->ClientWidth(), 320 - 17);
    form->Free();
}

TEST_F(LayoutTest, ResizeFiresAfterTheChildrenAreLaidOut)
{
    auto* form = NewForm();
    auto* panel = Child<TPanel>(form, alClient, 0, 0);
    panel->SetBevelOuter(bvNone);
    auto* half = Child<TPanel>(panel, alTop, 0, 10);
    auto* rest = Child<TPanel>(panel, alClient, 0, 0);
    // The handler sizes a child from the panel's height, as a preview panel does.
    panel->OnResize = [&](TObject*) { half->SetHeight(panel->ClientHeight() / 2); };
    // OnResize runs after the panel's children are laid out, with its client height already 301,
    // so the handler sets half to 301 / 2 = 150 and rest fills from 150 to 301.
    form->SetBounds(0, 0, 400, 301);
    EXPECT_EQ(half->Height(), 150);
    EXPECT_EQ(rest->BoundsRect(), Rect(0, 150, 400, 301));
    form->Free();
}

TEST_F(LayoutTest, DisabledAlignmentWaitsForEnable)
{
    auto* form = NewForm();
    form->DisableAlign();
    auto* a = Child<TPanel>(form, alTop, 0, 10);
    auto* b = Child<TPanel>(form, alTop, 0, 10);
    // While alignment is disabled neither child is placed, so b has not moved below a; EnableAlign
    // then lays out both at once.
    EXPECT_EQ(b->Top(), 0);
    form->EnableAlign();
    EXPECT_EQ(a->Top(), 0);
    EXPECT_EQ(b->Top(), 10);
    form->Free();
}

TEST_F(LayoutTest, LabelAutoSizeFollowsCaptionFontAndWordWrap)
{
    auto* form = NewForm();
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption(u"abcd");
    // Autosizing makes the label exactly the measured size of its caption in its current font.
    const TSize one = MeasureText(*label->Font(), u"abcd");
    EXPECT_EQ(label->Width(), one.cx);
    EXPECT_EQ(label->Height(), one.cy);
    // A font change measures the label again.
    label->Font()->SetHeight(-24);
    EXPECT_EQ(label->Width(), MeasureText(*label->Font(), u"abcd").cx);
    label->SetWordWrap(true);
    label->SetWidth(7);
    label->SetCaption(u"a\r\nb\r\nc");
    EXPECT_EQ(label->Width(), 7) << "a wrapping label keeps its width";
    // With word wrap on, only the height follows the measured caption, and the CRLFs make three
    // lines.
    EXPECT_EQ(label->Height(), MeasureText(*label->Font(), u"a\r\nb\r\nc").cy);
    // With AutoSize turned off, a new caption leaves the size as it was.
    label->SetAutoSize(false);
    label->SetCaption(u"much longer text");
    EXPECT_EQ(label->Width(), 7);

    // Built while loading, a label is sized once, by Loaded.
    auto* frame = new TFrame(form);
    frame->BeginLoad();
    auto* loading = new TLabel(frame);
    loading->SetParent(frame);
    loading->SetCaption(u"xyz");
    // During loading SetCaption does not resize the label, so its width stays at 65 until EndLoad.
    EXPECT_EQ(loading->Width(), 65);
    frame->EndLoad();
    EXPECT_EQ(loading->Width(), MeasureText(*loading->Font(), u"xyz").cx);
    form->Free();
}

// A top-aligned word-wrapped label measured while its parent was narrow
// measures again when the parent widens or narrows, and what lies below it moves.
TEST_F(LayoutTest, WrappedLabelMeasuresAgainWhenItsWidthChanges)
{
    auto* form = NewForm();
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 40, 300);
    // The label is owned by the form but parented to the panel; its alignment follows the parent.
    auto* label = new TLabel(form);
    label->SetParent(panel);
    label->SetWordWrap(true);
    label->SetAlign(alTop);
    const String caption = u"several words that wrap in a narrow panel";
    label->SetCaption(caption);
    auto* below = new TPanel(form);
    below->SetParent(panel);
    below->SetAlign(alTop);
    below->SetHeight(10);
    // The widths go narrow, wide, wider and narrow again, so the label must measure again in both
    // directions. The expected height is measured at the label's own width, which tracks the
    // panel's because the label is alTop.
    for (const int32_t width : {40, 400, 4000, 60}) {
        panel->SetWidth(width);
        const int32_t expected = MeasureText(*label->Font(), caption, label->Width()).cy;
        EXPECT_EQ(label->Height(), expected) << width;
        // below is also alTop, so it sits directly under the label.
        EXPECT_EQ(below->Top(), label->Top() + expected) << width;
    }
    form->Free();
}

TEST_F(LayoutTest, FontAndColourFollowTheParentUntilSetOwn)
{
    auto* form = NewForm();
    form->Font()->SetName(u"Tahoma");
    form->SetColor(clNavy);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    auto* label = new TLabel(form);
    label->SetParent(panel);
    auto* edit = new TEdit(form);  // an edit has its own colour
    edit->SetParent(panel);
    EXPECT_EQ(label->Font()->Name(), u"Tahoma");
    EXPECT_EQ(panel->Color(), clNavy);
    EXPECT_EQ(label->Color(), clNavy);
    // The edit keeps its own colour instead of inheriting the navy.
    EXPECT_EQ(edit->Color(), clWindow);

    form->Font()->SetHeight(-20);  // a change reaches the grandchildren
    form->SetColor(clTeal);
    // Both the font change and the colour change reach the label through the panel, and ParentFont
    // stays true because nothing was set on the label itself.
    EXPECT_EQ(label->Font()->Height(), -20);
    EXPECT_TRUE(label->ParentFont());
    EXPECT_EQ(label->Color(), clTeal);

    label->Font()->SetStyle({fsUnderline});  // own font from now on
    EXPECT_FALSE(label->ParentFont());
    form->Font()->SetHeight(-11);
    EXPECT_EQ(label->Font()->Height(), -20);
    // Turning ParentFont back on copies the parent's font whole, so the underline set on the label
    // is dropped along with its old height.
    label->SetParentFont(true);
    EXPECT_EQ(label->Font()->Height(), -11);
    EXPECT_EQ(label->Font()->Style(), TFontStyles{});

    // Setting a colour directly clears ParentColor, so the panel keeps red when the form's colour
    // changes, and the label, still following its parent, shows red.
    panel->SetColor(clRed);
    EXPECT_FALSE(panel->ParentColor());
    form->SetColor(clBlack);
    EXPECT_EQ(panel->Color(), clRed);
    EXPECT_EQ(label->Color(), clRed);
    form->Free();
}

TEST_F(LayoutTest, InvalidateIsCountedForColourFontAndExplicitRequests)
{
    auto* form = NewForm();
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    // Counting starts here, so the invalidations from creating and parenting the panel are left
    // out.
    panel->ResetInvalidateCount();
    panel->SetColor(clRed);
    panel->SetColor(clRed);  // unchanged: nothing to redraw
    EXPECT_EQ(panel->InvalidateCount(), 1);
    // A font change counts as one invalidation, and Repaint as another.
    panel->Font()->SetSize(12);
    EXPECT_EQ(panel->InvalidateCount(), 2);
    panel->Repaint();
    EXPECT_EQ(panel->InvalidateCount(), 3);
    form->Free();
}

TEST_F(LayoutTest, ShowHintAndCustomHintFollowTheParent)
{
    auto* form = NewForm();
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    auto* check = new TCheckBox(form);
    check->SetParent(panel);
    panel->SetShowHint(true);
    EXPECT_TRUE(check->ShowHint());
    // Setting ShowHint on the child clears its ParentShowHint, so the panel's later switch off and
    // on no longer reaches it.
    check->SetShowHint(false);
    EXPECT_FALSE(check->ParentShowHint());
    panel->SetShowHint(false);
    panel->SetShowHint(true);
    EXPECT_FALSE(check->ShowHint());

    // The balloon hint has no owner, so the test frees it itself.
    auto* hint = new TBalloonHint(nullptr);
    panel->SetCustomHint(hint);
    EXPECT_EQ(check->CustomHint(), hint);
    // CustomHint reports the inherited hint while OwnCustomHint stays null.
    EXPECT_EQ(check->OwnCustomHint(), nullptr);
    check->SetParentCustomHint(false);
    // With ParentCustomHint off and no hint of its own, the check box has none.
    EXPECT_EQ(check->CustomHint(), nullptr);
    check->SetParentCustomHint(true);
    hint->Free();  // the free notification clears the reference
    EXPECT_EQ(panel->CustomHint(), nullptr);
    EXPECT_EQ(check->CustomHint(), nullptr);
    form->Free();
}

TEST_F(LayoutTest, AControlCannotBeItsOwnAncestor)
{
    auto* form = NewForm();
    auto* outer = new TPanel(form);
    outer->SetParent(form);
    auto* inner = new TPanel(form);
    inner->SetParent(outer);
    // Both a descendant and the control itself are refused as parent, and the form still contains
    // inner afterwards.
    EXPECT_THROW(outer->SetParent(inner), EInvalidOperation);
    EXPECT_THROW(outer->SetParent(outer), EInvalidOperation);
    EXPECT_TRUE(form->ContainsControl(inner));
    // An empty name finds nothing, even though inner has no name yet.
    EXPECT_EQ(outer->FindChildControl(u""), nullptr);
    inner->SetName(u"pnlInner");
    // The name lookup ignores case.
    EXPECT_EQ(outer->FindChildControl(u"PNLINNER"), inner);
    form->Free();
}
