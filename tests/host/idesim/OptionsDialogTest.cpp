/*
 * Exercises the simulated environment options dialog with three dummy add-in pages that the
 * fixture registers. Each page records in one shared event list when its frame is made, validated,
 * told of the dialog's end and destroyed, so tests can compare the exact order of these calls.
 * Frames are made only for visited pages, and controls are reached by name on the page shown now.
 * Ok validates visited pages in page order, while Cancel skips validation.
 */
#include "SimTestSupport.h"

#include "host/vcl/ExtCtrls.h"
#include "host/vcl/StdCtrls.h"

using namespace kavo::platform;
using namespace kavo::host;
using namespace kavo::host::idesim;
using namespace kavo::host::idesim::testing;

namespace {

// What happened to the dummy pages, in order.
std::vector<String>& Events()
{
    // Function-local static, so frame destructors and page callbacks all append to one list; the
    // fixture clears it in SetUp.
    static std::vector<String> events;
    return events;
}

// Frame with one control of each kind the dialog sets by name; the combo box sits inside a group
// box so that nested lookup is tested.
class TDummyFrame : public vcl::TFrame {
public:
    explicit TDummyFrame(vcl::TComponent* AOwner) : TFrame(AOwner)
    {
        Box = new vcl::TCheckBox(this);
        Box->SetName(u"cbFlag");
        Box->SetParent(this);
        Edit = new vcl::TEdit(this);
        Edit->SetName(u"edtSize");
        Edit->SetParent(this);
        // "4" is the starting value that later shows up as "size 4" for a page whose edit was not
        // changed.
        Edit->SetText(u"4");
        auto* group = new vcl::TGroupBox(this);
        group->SetName(u"gbInner");
        group->SetParent(this);
        Combo = new vcl::TComboBox(this);
        Combo->SetName(u"cbxMode");
        Combo->SetParent(group);
        // Items are split on line breaks: index 0 "As entered", 1 "Join", 2 "Break".
        Combo->Items()->SetText(u"As entered\nJoin\nBreak");
        Radio = new vcl::TRadioGroup(this);
        Radio->SetName(u"rgStyle");
        Radio->SetParent(this);
        Radio->Items()->SetText(u"Spaces\nTabs");
        // Counts edit changes so a test can see that SetValue goes through the control's change
        // event.
        Edit->OnChange = [this](vcl::TObject*) { ++Changes; };
    }
    // Records its destruction so tests see when the dialog frees frames.
    ~TDummyFrame() override { Events().push_back(u"frame destroyed"); }
    // This name appears in the "frame created" log line.
    vcl::String ClassName() const override { return u"TDummyFrame"; }

    vcl::TCheckBox* Box;
    vcl::TEdit* Edit;
    vcl::TComboBox* Combo;
    vcl::TRadioGroup* Radio;
    int Changes = 0;
};

// Options page whose caption is "Test." plus the given name; it keeps a pointer to its frame from
// FrameCreated until DialogClosed.
class TDummyPage : public TInterfacedObject, public INTAAddInOptions {
public:
    explicit TDummyPage(String caption) : FCaption(std::move(caption)) {}
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        return QueryInterfaceOf<INTAAddInOptions>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
    }
    String GetArea() override { return u"Kavo"; }
    String GetCaption() override { return u"Test." + FCaption; }
    // The dialog builds a TDummyFrame from this class the first time the page is visited.
    TCustomFrameClass GetFrameClass() override { return FrameClassOf<TDummyFrame>(); }
    void FrameCreated(vcl::TCustomFrame* AFrame) override
    {
        Frame = dynamic_cast<TDummyFrame*>(AFrame);
        Events().push_back(FCaption + u" created");
    }
    void DialogClosed(bool Accepted) override
    {
        // The frame is still there when the page is told.
        Events().push_back(FCaption + (Accepted ? u" OK" : u" Cancel") +
                           (Frame ? u" size " + Frame->Edit->Text() : String()));
        // Cleared because the dialog destroys the frame after this call.
        Frame = nullptr;
    }
    bool ValidateContents() override
    {
        Events().push_back(FCaption + u" validated");
        // A page without a frame accepts; one whose size edit reads "bad" refuses.
        return !Frame || Frame->Edit->Text() != u"bad";
    }
    int32_t GetHelpContext() override { return 0; }
    bool IncludeInIDEInsight() override { return true; }

    TDummyFrame* Frame = nullptr;

private:
    String FCaption;
};

class OptionsDialog : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        Events().clear();
        Make();
        // Requires the environment options service to be present at once, which the default
        // configuration gives.
        IPtr<INTAEnvironmentOptionsServices> options;
        ASSERT_TRUE(Supports(BorlandIDEServices(), options));
        for (const char16_t* caption : {u"First", u"Second", u"Third"}) {
            auto* page = new TDummyPage(caption);
            Pages.push_back(page);
            // Pages are made with new and handed to the service; the vector only keeps pointers so
            // tests can reach their frames.
            options->RegisterAddInOptions(page);
        }
    }
    std::vector<TDummyPage*> Pages;
};

TEST_F(OptionsDialog, PagesAreVisitedInAnyOrderAndFramesMadeOnce)
{
    TOptionsDialog& dlg = FIde->Options();
    EXPECT_TRUE(Logged(u"options page registered: Test.Second"));
    // A second Open while the dialog is open fails.
    ASSERT_TRUE(dlg.Open());
    EXPECT_FALSE(dlg.Open());
    ASSERT_EQ(dlg.PageCount(), 3);
    // Page lookup ignores case and also accepts the caption's last part alone; it gives -1 when
    // nothing matches.
    EXPECT_EQ(dlg.FindPage(u"third"), 2);
    EXPECT_EQ(dlg.FindPage(u"Test.First"), 0);
    EXPECT_EQ(dlg.FindPage(u"Fourth"), -1);

    vcl::TCustomFrame* third = dlg.Visit(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Pages[2]->Frame, third);
    vcl::TCustomFrame* first = dlg.Visit(0);
    EXPECT_EQ(dlg.Visit(2), third);  // a second visit keeps the frame
    // Frames are made in visit order, once each.
    EXPECT_EQ(Events(), (std::vector<String>{u"Third created", u"First created"}));
    EXPECT_TRUE(third->Showing());
    EXPECT_FALSE(first->Showing());
    // Page 1 was never visited, so it has no frame; index 3 is past the last page.
    EXPECT_EQ(dlg.Frame(1), nullptr);
    EXPECT_EQ(dlg.Visit(3), nullptr);
    EXPECT_TRUE(Logged(u"frame created: Test.Third (TDummyFrame)"));
    dlg.Cancel();
}

TEST_F(OptionsDialog, ControlsAreActedOnByName)
{
    TOptionsDialog& dlg = FIde->Options();
    dlg.Open();
    dlg.Visit(0);
    TDummyFrame* frame = Pages[0]->Frame;

    // Control names match regardless of case; a check box takes "on" or "true" and rejects other
    // words.
    EXPECT_TRUE(dlg.SetValue(u"CBFLAG", u"on"));
    EXPECT_TRUE(frame->Box->Checked());
    EXPECT_TRUE(dlg.SetValue(u"cbFlag", u"true"));  // already checked: no click
    EXPECT_TRUE(frame->Box->Checked());
    EXPECT_FALSE(dlg.SetValue(u"cbFlag", u"maybe"));

    EXPECT_TRUE(dlg.SetValue(u"edtSize", u"12"));
    EXPECT_EQ(frame->Edit->Text(), u"12");
    // The edit's change event fired.
    EXPECT_GT(frame->Changes, 0);
    EXPECT_TRUE(dlg.SetValue(u"edtSize", u""));
    EXPECT_EQ(frame->Edit->Text(), u"");

    EXPECT_TRUE(dlg.SetValue(u"cbxMode", u"Break"));  // inside a group box
    EXPECT_EQ(frame->Combo->ItemIndex(), 2);
    // "#1" selects by index, while "Break" above selected by item text.
    EXPECT_TRUE(dlg.SetValue(u"cbxMode", u"#1"));
    EXPECT_EQ(frame->Combo->ItemIndex(), 1);
    EXPECT_TRUE(dlg.SetValue(u"rgStyle", u"1"));
    EXPECT_EQ(frame->Radio->ItemIndex(), 1);
    // Click toggles the box, so the earlier check is undone.
    EXPECT_TRUE(dlg.Click(u"cbFlag"));
    EXPECT_FALSE(frame->Box->Checked());

    EXPECT_FALSE(dlg.SetValue(u"missing", u"1"));
    // A group box takes no value.
    EXPECT_FALSE(dlg.SetValue(u"gbInner", u"1"));
    // Names are looked up on the page shown now.
    dlg.Visit(1);
    EXPECT_EQ(dlg.FindControl(u"cbFlag"), Pages[1]->Frame->Box);
    dlg.Cancel();
}

TEST_F(OptionsDialog, OkValidatesVisitedPagesAndStopsAtTheFirstRefusal)
{
    TOptionsDialog& dlg = FIde->Options();
    dlg.Open();
    dlg.Visit(2);
    dlg.Visit(0);
    dlg.SetValue(u"edtSize", u"bad");
    Events().clear();

    // First is checked before Third, and its refusal stops validation and leaves the dialog open.
    EXPECT_FALSE(dlg.Ok());
    EXPECT_TRUE(dlg.IsOpen());
    EXPECT_EQ(Events(), (std::vector<String>{u"First validated"}));
    EXPECT_TRUE(Logged(u"options dialog: Test.First refused to validate"));

    dlg.SetValue(u"edtSize", u"8");
    Events().clear();
    EXPECT_TRUE(dlg.Ok());
    EXPECT_FALSE(dlg.IsOpen());
    // Validation in page order for the visited pages; then every page is
    // told, the unvisited one too; the frames go after that.
    EXPECT_EQ(Events(), (std::vector<String>{u"First validated", u"Third validated", u"First OK size 8",
                                             u"Second OK", u"Third OK size 4", u"frame destroyed",
                                             u"frame destroyed"}));
    // Ok on a closed dialog fails.
    EXPECT_FALSE(dlg.Ok());
}

TEST_F(OptionsDialog, CancelTellsEveryPageAndWritesNothing)
{
    TOptionsDialog& dlg = FIde->Options();
    dlg.Open();
    dlg.Visit(1);
    dlg.SetValue(u"edtSize", u"bad");
    Events().clear();
    // Cancel tells the pages in page order without validating; only page 1 has a frame, so one
    // frame is destroyed.
    dlg.Cancel();
    EXPECT_EQ(Events(), (std::vector<String>{u"First Cancel", u"Second Cancel size bad", u"Third Cancel",
                                             u"frame destroyed"}));
    EXPECT_FALSE(dlg.IsOpen());
    EXPECT_TRUE(Logged(u"options dialog closed: Cancel"));

    // A new dialog makes new frames.
    dlg.Open();
    EXPECT_EQ(dlg.Frame(1), nullptr);
    dlg.Visit(1);
    // The fresh frame starts from "4" again, not from the "bad" typed before.
    EXPECT_EQ(Pages[1]->Frame->Edit->Text(), u"4");
    // Unloading a package with the dialog open closes it first.
    FIde->ReleasePackageObjects();
    EXPECT_FALSE(dlg.IsOpen());
    // The three pages were still registered with the service when they were released.
    EXPECT_TRUE(Logged(u"left registered at unload: 3 options page(s)"));
}

} // namespace
