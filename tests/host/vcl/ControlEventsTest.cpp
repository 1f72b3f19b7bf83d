/*
 * Tests how controls react to user input and to code setting their values, driven through
 * TUserDriver on a fresh form per test. The fixture creates the form in SetUp, and Add creates
 * each control both owned and parented by that form, so TearDown's single Free releases all of
 * them. EventLog turns handlers into named entries, and each step compares what ran with what it
 * expected, which separates events fired by a user action from changes made silently by setters.
 * The tests cover check boxes, radio buttons and groups, combo boxes, edits, focus and tab order,
 * errors thrown in handlers, a custom scrolling control that receives raw messages, mouse capture,
 * scroll info clamping and hover hints.
 */
#include "VclFixture.h"

#include "host/vcl/ExtCtrls.h"
#include "host/vcl/StdCtrls.h"
#include "host/vcl/UserDriver.h"

#include <string>
#include <vector>

using namespace kavo::host::vcl;
using kavo::host::vcl::testing::VclTest;

namespace {

// Records "click", "change", ... in the order the handlers ran.
struct EventLog {
    std::vector<std::string> entries;
    // The name is captured by value, so each handler keeps its own label after the argument goes
    // away.
    TNotifyEvent Handler(std::string name)
    {
        return [this, name](TObject*) { entries.push_back(name); };
    }
    // Returns the entries gathered so far and empties the log, so each check sees only the events
    // from the step just before it.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

using V = std::vector<std::string>;

} // namespace

class ControlEventsTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        form = NewForm();
    }
    void TearDown() override
    {
        // The form owns every control made by Add, so freeing it here releases them all.
        form->Free();
        VclTest::TearDown();
    }
    template <typename T>
    T* Add()
    {
        auto* c = new T(form);
        // A control needs a parent to be shown, focused or clicked by TUserDriver; the owner alone
        // is not enough.
        c->SetParent(form);
        return c;
    }
    TForm* form = nullptr;
    EventLog log;
};

TEST_F(ControlEventsTest, CheckBoxFiresOnClickWhenCheckedChanges)
{
    auto* box = Add<TCheckBox>();
    box->OnClick = log.Handler("click");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool checked;
        V events;
    } steps[] = {
        {"set checked", [&] { box->SetChecked(true); }, true, {"click"}},
        {"set checked again", [&] { box->SetChecked(true); }, true, {}},
        {"user click", [&] { TUserDriver::Click(box); }, false, {"click"}},
        {"user click", [&] { TUserDriver::Click(box); }, true, {"click"}},
        {"space key", [&] { TUserDriver::PressKey(box, VK_SPACE); }, false, {"click"}},
        {"set unchecked", [&] { box->SetChecked(false); }, false, {}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(box->Checked(), s.checked) << s.what;
        EXPECT_EQ(log.Take(), s.events) << s.what;
    }
    // With grayed allowed, a click moves an unchecked box to grayed and the next click moves it to
    // checked.
    box->SetAllowGrayed(true);
    TUserDriver::Click(box);
    EXPECT_EQ(box->State(), cbGrayed);
    TUserDriver::Click(box);
    EXPECT_EQ(box->State(), cbChecked);
}

TEST_F(ControlEventsTest, RadioButtonsBesideEachOtherExcludeEachOther)
{
    auto* a = Add<TRadioButton>();
    auto* b = Add<TRadioButton>();
    a->OnClick = log.Handler("a");
    b->OnClick = log.Handler("b");
    a->SetChecked(true);
    EXPECT_EQ(log.Take(), V{"a"});
    TUserDriver::Click(b);
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    // Only the button that becomes checked fires; a sibling unchecked as a side effect stays
    // silent.
    EXPECT_EQ(log.Take(), V{"b"}) << "unchecking fires nothing";
    TUserDriver::Click(b);  // already checked
    EXPECT_EQ(log.Take(), V{});
}

TEST_F(ControlEventsTest, RadioGroupItemIndexFiresOnClickWhenAButtonIsChosen)
{
    auto* group = Add<TRadioGroup>();
    group->SetBounds(0, 0, 200, 80);
    group->OnClick = log.Handler("click");
    group->Items()->SetText(u"Spaces\r\nTab");
    // Setting the items text, which is split at CRLF, builds one radio button per line.
    ASSERT_EQ(group->ButtonCount(), 2);
    EXPECT_EQ(group->Buttons(1)->Caption(), u"Tab");
    // No button is chosen until one is set, and -1 means none.
    EXPECT_EQ(group->ItemIndex(), -1);

    struct Step {
        const char* what;
        std::function<void()> act;
        int index;
        V events;
    } steps[] = {
        {"set 1", [&] { group->SetItemIndex(1); }, 1, {"click"}},
        {"set 1 again", [&] { group->SetItemIndex(1); }, 1, {}},
        {"user clicks item 0", [&] { TUserDriver::ClickItem(group, 0); }, 0, {"click"}},
        {"user clicks item 0 again", [&] { TUserDriver::ClickItem(group, 0); }, 0, {}},
        {"button checked by code", [&] { group->Buttons(1)->SetChecked(true); }, 1, {"click"}},
        {"set -1", [&] { group->SetItemIndex(-1); }, -1, {}},
        {"set past the end", [&] { group->SetItemIndex(7); }, 1, {"click"}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(group->ItemIndex(), s.index) << s.what;
        EXPECT_EQ(log.Take(), s.events) << s.what;
        // After each step exactly the button at the expected index is checked, and with -1 none
        // is.
        for (int i = 0; i < group->ButtonCount(); ++i)
            EXPECT_EQ(group->Buttons(i)->Checked(), i == s.index) << s.what << " button " << i;
    }

    // Deleting the last item while item 0 is chosen keeps index 0 and removes its button without
    // firing OnClick.
    group->Items()->Delete(1);  // the index follows the list, silently
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(group->ButtonCount(), 1);
    EXPECT_EQ(log.Take(), V{});
}

TEST_F(ControlEventsTest, RadioGroupArrangesButtonsInColumns)
{
    auto* group = Add<TRadioGroup>();
    group->SetBounds(0, 0, 204, 117);
    group->Items()->SetText(u"a\r\nb\r\nc");
    // Client area is 200 by 98: two columns of 100 and ceil(3 / 2) = 2 rows of 49. Buttons fill
    // down a column before moving to the next, so a and b go in column 0 and c in column 1.
    group->SetColumns(2);
    // Client area (2, 17) - (202, 115): columns of 100, two rows of 49.
    EXPECT_EQ(group->Buttons(0)->BoundsRect(), Rect(8, 17, 102, 66));
    EXPECT_EQ(group->Buttons(1)->BoundsRect(), Rect(8, 66, 102, 115));
    EXPECT_EQ(group->Buttons(2)->BoundsRect(), Rect(108, 17, 202, 66));
    EXPECT_EQ(group->Buttons(2)->Parent(), group);
    EXPECT_EQ(group->ComponentCount(), 3) << "the group owns its buttons";
}

TEST_F(ControlEventsTest, ComboBoxItemIndexSetterFiresNothingButTheUserChoiceDoes)
{
    auto* combo = Add<TComboBox>();
    combo->SetStyle(csDropDownList);
    combo->OnClick = log.Handler("click");
    combo->OnChange = log.Handler("change");
    combo->Items()->SetText(u"No\r\nYes\r\nLike code");
    EXPECT_EQ(combo->Text(), u"");

    combo->SetItemIndex(2);
    EXPECT_EQ(combo->Text(), u"Like code");
    // An index past the last item (5 with three items) leaves nothing chosen instead of throwing.
    combo->SetItemIndex(5);
    EXPECT_EQ(combo->ItemIndex(), -1);
    // Neither setter call fires OnClick or OnChange.
    EXPECT_EQ(log.Take(), V{});

    TUserDriver::Select(combo, 1);
    EXPECT_EQ(combo->ItemIndex(), 1);
    // A user choice fires OnClick, then OnChange.
    EXPECT_EQ(log.Take(), (V{"click", "change"}));
    TUserDriver::Select(combo, u"Yes");  // the same item again
    EXPECT_EQ(log.Take(), V{});
    // True means the combo took the key itself; the down arrow moves the choice to the next item
    // and fires both events.
    EXPECT_TRUE(TUserDriver::PressKey(combo, VK_DOWN));
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(log.Take(), (V{"click", "change"}));
    // Choosing text that is not in the list throws, and this also stops a test from choosing
    // something that does not exist.
    EXPECT_THROW(TUserDriver::Select(combo, u"Maybe"), EInvalidOperation);
}

TEST_F(ControlEventsTest, ComboBoxSelectionFollowsEditsOfTheList)
{
    auto* combo = Add<TComboBox>();
    combo->SetStyle(csDropDownList);
    combo->OnChange = log.Handler("change");
    struct Step {
        const char* what;
        std::function<void(TStrings*)> edit;
        int index;
    } steps[] = {
        {"insert above", [](TStrings* s) { s->Insert(0, u"new"); }, 2},
        {"insert below", [](TStrings* s) { s->Add(u"last"); }, 2},
        {"delete above", [](TStrings* s) { s->Delete(0); }, 1},
        {"replace another item", [](TStrings* s) { s->Put(0, u"x"); }, 1},
        {"replace the selected item", [](TStrings* s) { s->Put(1, u"y"); }, -1},
    };
    combo->Items()->SetText(u"a\r\nb\r\nc");
    combo->SetItemIndex(1);
    for (const Step& s : steps) {
        s.edit(combo->Items());
        EXPECT_EQ(combo->ItemIndex(), s.index) << s.what;
    }
    combo->SetItemIndex(0);
    combo->Items()->SetText(u"p\r\nq");
    // Replacing the whole list text clears the choice even though index 0 still exists.
    EXPECT_EQ(combo->ItemIndex(), -1) << "new text clears the selection";
    // None of the list edits fire OnChange.
    EXPECT_EQ(log.Take(), V{});
}

TEST_F(ControlEventsTest, EditFiresOnChangePerChangeTypedOrSet)
{
    auto* edit = Add<TEdit>();
    edit->SetNumbersOnly(true);
    edit->OnChange = log.Handler("change");
    edit->SetText(u"2");
    EXPECT_EQ(log.Take(), V{"change"});
    // Setting the same text again fires no change.
    edit->SetText(u"2");
    EXPECT_EQ(log.Take(), V{});

    edit->SelectAll();
    // SelectAll makes the first key replace "2". The '1' and the '2' each fire a change, and the
    // refused 'a' fires none.
    TUserDriver::TypeText(edit, u"1a2");  // the letter is refused
    EXPECT_EQ(edit->Text(), u"12");
    EXPECT_EQ(log.Take(), (V{"change", "change"}));
    TUserDriver::PressKey(edit, VK_BACK);
    EXPECT_EQ(edit->Text(), u"1");
    TUserDriver::PressKey(edit, VK_HOME);
    // Home then Delete removes the one remaining character, so this step and the Backspace above
    // make two changes.
    TUserDriver::PressKey(edit, VK_DELETE);
    EXPECT_EQ(edit->Text(), u"");
    EXPECT_EQ(log.Take(), (V{"change", "change"}));
    // NumbersOnly filters only typed keys; SetText bypasses it.
    edit->SetText(u"abc");  // set text is not checked
    EXPECT_EQ(edit->Text(), u"abc");
    // Setting text puts the caret back at 0, which is why VK_END is pressed before typing below.
    EXPECT_EQ(edit->SelStart(), 0);

    // A key handler can swallow a character before the edit sees it.
    edit->OnKeyPress = [](TObject*, char16_t& key) {
        // The key is passed by reference; setting it to 0 tells the edit to ignore it.
        if (key == u'x')
            key = 0;
    };
    edit->SetNumbersOnly(false);
    TUserDriver::PressKey(edit, VK_END);
    TUserDriver::TypeText(edit, u"xy");
    EXPECT_EQ(edit->Text(), u"abcy");
}

TEST_F(ControlEventsTest, ButtonAndLabelClicks)
{
    auto* button = Add<TButton>();
    auto* label = Add<TLabel>();
    button->OnClick = log.Handler("button");
    label->OnClick = log.Handler("label");
    TUserDriver::Click(button);
    TUserDriver::Click(label);
    EXPECT_EQ(log.Take(), (V{"button", "label"}));
}

TEST_F(ControlEventsTest, HiddenOrDisabledControlsCannotBeUsed)
{
    auto* panel = Add<TPanel>();
    auto* box = new TCheckBox(form);
    box->SetParent(panel);
    panel->SetEnabled(false);
    // A control under a disabled parent counts as disabled, and TUserDriver raises instead of
    // clicking it.
    EXPECT_THROW(TUserDriver::Click(box), EInvalidOperation);
    panel->SetEnabled(true);
    panel->Hide();
    EXPECT_THROW(TUserDriver::Click(box), EInvalidOperation);
    EXPECT_FALSE(box->CanFocus());
    EXPECT_THROW(box->SetFocus(), EInvalidOperation);
    // Neither refused click reached the box, so it is still unchecked.
    EXPECT_FALSE(box->Checked());
}

TEST_F(ControlEventsTest, FocusMovesWithEnterAndExit)
{
    auto* a = Add<TEdit>();
    auto* b = Add<TEdit>();
    a->OnEnter = log.Handler("enter a");
    a->OnExit = log.Handler("exit a");
    b->OnEnter = log.Handler("enter b");
    TUserDriver::Focus(a);
    TUserDriver::Focus(b);
    // Moving focus fires the old control's OnExit before the new control's OnEnter.
    EXPECT_EQ(log.Take(), (V{"enter a", "exit a", "enter b"}));
    EXPECT_TRUE(b->Focused());
    EXPECT_EQ(Screen().ActiveControl(), b);
    b->Hide();  // a hidden control loses the focus
    // Hiding the focused control leaves no active control at all; focus does not move on to
    // another one.
    EXPECT_EQ(Screen().ActiveControl(), nullptr);
    a->SetFocus();
    a->Free();
    // Freeing the focused control clears the screen's active control as well, so no pointer to it
    // is left.
    EXPECT_EQ(Screen().ActiveControl(), nullptr);
}

// Tab walks the window's tab stops in tab order, into containers at their
// place, past what cannot take the focus, and wraps around; Shift+Tab walks back.
TEST_F(ControlEventsTest, TabMovesTheFocusAmongTheTabStops)
{
    auto* first = Add<TEdit>();
    first->SetName(u"first");
    auto* group = Add<TGroupBox>();
    auto* inGroup = new TCheckBox(form);
    inGroup->SetName(u"inGroup");
    inGroup->SetParent(group);
    auto* hidden = new TEdit(form);
    hidden->SetParent(group);
    hidden->SetVisible(false);
    auto* disabled = Add<TEdit>();
    disabled->SetEnabled(false);
    auto* label = Add<TLabel>();
    (void)label;
    auto* last = Add<TComboBox>();
    last->SetName(u"last");
    auto* early = Add<TEdit>();
    early->SetName(u"early");
    // Setting early to tab order 0 puts it first, before first, which was created first. The
    // resulting order is early, first, group (with inGroup inside), disabled, label, last.
    early->SetTabOrder(0);  // a set tab order comes before the rest

    // Reports "none" so an empty focus shows up in a comparison instead of dereferencing null.
    auto focused = [] { return Screen().ActiveControl() ? Screen().ActiveControl()->Name() : String(u"none"); };
    TUserDriver::Focus(first);
    std::vector<String> forward, backward;
    for (int i = 0; i < 4; ++i) {
        // False: the key is handled as dialog navigation and is not given to the control.
        EXPECT_FALSE(TUserDriver::PressKey(Screen().ActiveControl(), VK_TAB)) << "the dialog takes the key";
        forward.push_back(focused());
    }
    for (int i = 0; i < 4; ++i) {
        TUserDriver::PressKey(Screen().ActiveControl(), VK_TAB, {ssShift});
        backward.push_back(focused());
    }
    // From first: into the group to inGroup (hidden is skipped), then past disabled and the label
    // to last, then wraps to early and back to first.
    EXPECT_EQ(forward, (std::vector<String>{u"inGroup", u"last", u"early", u"first"}));
    // Shift+Tab visits the same stops in reverse: early, wrapping back to last, inGroup, first.
    EXPECT_EQ(backward, (std::vector<String>{u"early", u"last", u"inGroup", u"first"}));
}

TEST_F(ControlEventsTest, ErrorsInHandlersGoToTheApplication)
{
    auto* box = Add<TCheckBox>();
    box->SetName(u"chkBroken");
    box->OnClick = [](TObject*) { throw EInvalidOperation(u"broken handler"); };
    // The exception does not escape the user action; the application records it with the class,
    // message and sender name checked below.
    TUserDriver::Click(box);
    ASSERT_EQ(Application().Errors().size(), 1u);
    EXPECT_EQ(Application().Errors()[0].ClassName, u"EInvalidOperation");
    EXPECT_EQ(Application().Errors()[0].Message, u"broken handler");
    EXPECT_EQ(Application().Errors()[0].SenderName, u"chkBroken");
    // A setter that fires the same handler passes the exception on to its caller and does not
    // record it.
    EXPECT_THROW(box->SetChecked(false), EInvalidOperation) << "code that sets a value gets the error itself";
}

namespace {

// A scrolling view as the code view builds it: it handles the scroll and
// wheel messages, wants the arrow keys, never erases, and captures the mouse.
class TScrollView : public TCustomControl {
public:
    explicit TScrollView(TComponent* owner) : TCustomControl(owner)
    {
        // Adds mouse capture and opaque painting and removes double-click handling from the
        // inherited style set.
        SetControlStyle((ControlStyle() + TControlStyle{csCaptureMouse, csOpaque}) - TControlStyle{csDoubleClicks});
    }
    // Wheel position in lines; a positive delta moves it up (lower), a negative one down.
    int Top = 0;
    // Scroll, key and mouse-move records in the order they arrived.
    std::vector<std::string> Seen;

protected:
    void WMVScroll(TWMScroll& m) override
    {
        TScrollInfo info;
        info.fMask = SIF_TRACKPOS;
        // Only the track position is asked for, so the record shows where a thumb drag is while it
        // is still moving (42 in the test) and 0 otherwise.
        GetScrollInfo(SB_VERT, info);
        Seen.push_back("scroll " + std::to_string(m.ScrollCode) + " " + std::to_string(info.nTrackPos));
        m.Result = 0;
    }
    // Asking for the arrow keys is what lets VK_DOWN reach KeyDown; the TPanel at the end of the
    // test gets no arrow key.
    void WMGetDlgCode(TWMGetDlgCode& m) override { m.Result = DLGC_WANTARROWS; }
    // Returning 1 reports the background as erased without drawing anything.
    void WMEraseBkgnd(TWMEraseBkgnd& m) override { m.Result = 1; }
    void CMMouseWheel(TCMMouseWheel& m) override
    {
        TCustomControl::CMMouseWheel(m);
        // The base call runs OnMouseWheel first. A nonzero result means the user handler took the
        // wheel, so the view does not scroll.
        if (m.Result == 0) {
            // Only the sign of the delta counts: 240 and 120 both move by one step of
            // WheelScrollLines.
            Top -= (m.WheelDelta > 0 ? 1 : -1) * Mouse().WheelScrollLines();
            m.Result = 1;
        }
    }
    void KeyDown(uint16_t& key, TShiftState shift) override
    {
        TCustomControl::KeyDown(key, shift);
        Seen.push_back("key " + std::to_string(key) + (shift.Contains(ssCtrl) ? " ctrl" : ""));
    }
    void MouseMove(TShiftState shift, int32_t x, int32_t y) override
    {
        TCustomControl::MouseMove(shift, x, y);
        Seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
};

} // namespace

TEST_F(ControlEventsTest, MessagesReachTheHandlersOfACustomControl)
{
    auto* view = Add<TScrollView>();
    TUserDriver::Scroll(view, SB_VERT, SB_LINEDOWN);
    TUserDriver::Scroll(view, SB_VERT, SB_THUMBTRACK, 42);
    // Codes 1 and 5 are SB_LINEDOWN and SB_THUMBTRACK. The track position is 42 only while the
    // thumb is being dragged.
    EXPECT_EQ(view->Seen, (V{"scroll 1 0", "scroll 5 42"}));
    view->Seen.clear();

    EXPECT_EQ(TUserDriver::Wheel(view, 240), 1);
    // A delta of 240 moves the view by one step of the default 3 lines upward: 0 - 3 = -3.
    EXPECT_EQ(view->Top, -3);
    Mouse().SetWheelScrollLines(5);
    TUserDriver::Wheel(view, -120);
    // A negative delta with 5 lines per step: -3 + 5 = 2.
    EXPECT_EQ(view->Top, 2);
    bool handledByUser = false;
    view->OnMouseWheel = [&](TObject*, TShiftState, int32_t, TPoint, bool& handled) { handled = handledByUser = true; };
    TUserDriver::Wheel(view, 120);
    EXPECT_TRUE(handledByUser);
    EXPECT_EQ(view->Top, 2) << "a wheel handled by OnMouseWheel does not scroll";

    EXPECT_TRUE(TUserDriver::PressKey(view, VK_DOWN));
    EXPECT_TRUE(TUserDriver::PressKey(view, 'C', {ssCtrl}));
    // The key codes are VK_DOWN (40) and 'C' (67); the Ctrl state reaches KeyDown.
    EXPECT_EQ(view->Seen, (V{"key 40", "key 67 ctrl"}));
    EXPECT_EQ(view->Perform(WM_ERASEBKGND), 1);

    // Arrow keys do not reach a control that does not ask for them.
    auto* plain = Add<TPanel>();
    uint16_t seenKey = 0;
    plain->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seenKey = key; };
    EXPECT_FALSE(TUserDriver::PressKey(plain, VK_LEFT));
    EXPECT_EQ(seenKey, 0);
}

TEST_F(ControlEventsTest, MouseCaptureSendsMovesToTheCapturingControl)
{
    auto* view = Add<TScrollView>();
    auto* other = Add<TPanel>();
    TUserDriver::MouseDown(view, mbLeft, 5, 5);
    // A left button press on a control with csCaptureMouse starts capturing the mouse.
    EXPECT_TRUE(view->MouseCapture());
    TUserDriver::MouseMove(other, 7, -3);
    TUserDriver::MouseUp(other, mbLeft, 7, -3);
    EXPECT_FALSE(view->MouseCapture());
    // The move over the other panel goes to the capturing view with the coordinates given, and the
    // button release ends the capture.
    EXPECT_EQ(view->Seen, V{"move 7,-3"});
    TUserDriver::MouseDown(other, mbRight, 1, 1);
    EXPECT_EQ(GetCaptureControl(), nullptr) << "only the left button captures";
}

TEST_F(ControlEventsTest, ScrollInfoIsClampedLikeTheWindowSystem)
{
    auto* view = Add<TScrollView>();
    struct Case {
        int32_t min, max;
        uint32_t page;
        int32_t pos;
        uint32_t expectedPage;
        int32_t expectedPos;
    } cases[] = {
        {0, 24, 10, 3, 10, 3},
        {0, 24, 10, 20, 10, 15},  // the last page starts at max - page + 1
        {0, 24, 10, -4, 10, 0},
        {0, 4, 10, 2, 5, 0},      // the page is at most the whole range
        {0, 0, 0, 9, 0, 0},
        {5, 2, 1, 9, 1, 5},       // max below min becomes min
    };
    for (const Case& c : cases) {
        TScrollInfo info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = c.min;
        info.nMax = c.max;
        info.nPage = c.page;
        info.nPos = c.pos;
        // SetScrollInfo returns the position after clamping, which must equal what GetScrollInfo
        // reads back.
        EXPECT_EQ(view->SetScrollInfo(SB_HORZ, info, true), c.expectedPos) << c.max << " " << c.pos;
        TScrollInfo out;
        view->GetScrollInfo(SB_HORZ, out);
        EXPECT_EQ(out.nPage, c.expectedPage);
        EXPECT_EQ(out.nPos, c.expectedPos);
    }
}

TEST_F(ControlEventsTest, HoverShowsTheControlsCustomHintSplitAtTheFirstBar)
{
    auto* hint = new TBalloonHint(form);
    form->SetCustomHint(hint);
    auto* box = Add<TCheckBox>();
    box->SetHint(u"Title|Line one|still line one");
    // Without ShowHint, hovering shows no hint, and Hover returns null.
    EXPECT_EQ(TUserDriver::Hover(box), nullptr) << "ShowHint is off";
    box->SetShowHint(true);
    EXPECT_EQ(TUserDriver::Hover(box), hint);
    ASSERT_NE(hint->HintWindow(), nullptr);
    EXPECT_EQ(hint->HintWindow()->Title, u"Title");
    // The text is split only at the first bar: the title is before it and the rest, later bars
    // included, is the description.
    EXPECT_EQ(hint->HintWindow()->Description, u"Line one|still line one");
    EXPECT_TRUE(hint->ShowingHint());
    EXPECT_GT(hint->HintWindow()->Width(), 0);

    box->SetHint(u"no bar");
    TUserDriver::Hover(box);
    EXPECT_EQ(hint->HintWindow()->Title, u"no bar");
    // Hint text without a bar becomes the title alone, with an empty description.
    EXPECT_EQ(hint->HintWindow()->Description, u"");
    hint->HideHint();
    EXPECT_FALSE(hint->ShowingHint());
    box->Free();  // the hint forgets its target
    // Freeing the hovered control clears the hint window's Target, so no pointer to it is left.
    EXPECT_EQ(hint->HintWindow()->Target, nullptr);
}
