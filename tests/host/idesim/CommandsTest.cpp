/*
 * Drives the simulated IDE's user commands and checks their results in buffers, logs, dialogs and
 * undo history. The commands covered are format source, format selection, Enter, save, wizard
 * execution, late format actions and menu layout. Each test builds a fresh IDE through the
 * fixture's Make and, where formatting is involved, registers the fake formatter, whose public
 * fields steer its answers and record what it was passed. Dialog answers are queued on the
 * responder before the command that shows the dialog.
 */
#include "SimTestSupport.h"

#include "host/vcl/Menus.h"

using namespace kavo::platform;
using namespace kavo::host;
using namespace kavo::host::idesim;
using namespace kavo::host::idesim::testing;
using vcl::DialogResponder;
using vcl::TDialogAnswer;

namespace {

using Commands = SimFixture;

TEST_F(Commands, FormatSourceAsksAppliesAndKeepsCaretAndMarkers)
{
    TSimIde& ide = Make();
    TFakeFormatter* f = AddFakeFormatter();
    TSimBuffer& buffer = *ide.Open(u"Unit1.pas", "unit a;\r\nend.\r\n").Buffer;
    buffer.SetCaret(5);
    buffer.SetMarkers({0, 9});
    f->CursorShift = 2;
    f->Confirm = true;

    // Confirm is on, so the command asks first; a No answer stops it before the formatter is
    // called, and the question shown is the formatter's hint text.
    DialogResponder().Answer(TDialogAnswer::Button(vcl::mrNo));
    EXPECT_FALSE(ide.FormatSource());
    EXPECT_EQ(f->Calls, 0);
    EXPECT_TRUE(Logged(u"format source: declined"));
    ASSERT_EQ(DialogResponder().Records().size(), 1u);
    EXPECT_EQ(DialogResponder().Records()[0].Text, u"Format the source now?");

    DialogResponder().Answer(TDialogAnswer::Button(vcl::mrYes));
    EXPECT_TRUE(ide.FormatSource());
    EXPECT_EQ(f->ModuleName, u"Unit1.pas");
    // The formatter dropped the final break; the buffer keeps its own.
    EXPECT_EQ(buffer.Text(), "UNIT A;\r\nEND.\r\n");
    // Caret 5 plus CursorShift 2 gives 7, below the formatted length of 13 ("UNIT A;\r\nEND." once
    // the final break is dropped), so the clamp does not apply.
    EXPECT_EQ(buffer.Caret(), 7);
    // The fake formatter adds one to each marker it reads through the formatter services, so {0,
    // 9} becomes {1, 10}.
    EXPECT_EQ(buffer.Markers(), (TOTAMarkerOffsets{1, 10}));
    EXPECT_TRUE(Logged(u"markers read: [0, 9]"));
    EXPECT_TRUE(Logged(u"format source: FormatFile true, cursor 7"));

    // Undo brings back text, caret and markers of before.
    EXPECT_TRUE(ide.Undo());
    EXPECT_EQ(buffer.Text(), "unit a;\r\nend.\r\n");
    EXPECT_EQ(buffer.Caret(), 5);
    EXPECT_EQ(buffer.Markers(), (TOTAMarkerOffsets{0, 9}));

    // Nothing to change: the buffer stays and no undo step is added.
    f->Confirm = false;
    ide.Open(u"Unit2.pas", "UNIT B;");
    // "UNIT B;" is already upper case, so the fake formatter reports no change.
    EXPECT_FALSE(ide.FormatSource());
    EXPECT_EQ(ide.CurrentBuffer()->UndoDepth(), 0u);
}

TEST_F(Commands, CommandsNeedAModuleASourceEditorAndAFormatter)
{
    TSimIde& ide = Make();
    EXPECT_FALSE(ide.FormatSource());
    EXPECT_TRUE(Logged(u"format source: no active module"));
    // The third argument false opens the module as a form without a source editor.
    ide.Open(u"Form1.pas", "", false);
    EXPECT_FALSE(ide.FormatSelection());
    EXPECT_TRUE(Logged(u"format selection: no source editor"));
    ide.Open(u"Notes.txt", "text");
    EXPECT_FALSE(ide.FormatSource());
    EXPECT_TRUE(Logged(u"format source: no code formatter for Notes.txt"));
    AddFakeFormatter();
    EXPECT_FALSE(ide.FormatSource());  // the formatter does not handle .txt
}

TEST_F(Commands, FormatSelectionPassesTheSelection)
{
    TSimIde& ide = Make();
    TFakeFormatter* f = AddFakeFormatter();
    TSimBuffer& buffer = *ide.Open(u"Unit1.pas", "unit a;\nend.\n").Buffer;
    // Offset 8 and length 4 cover "end." after the 8-byte first line; the simulator hands them to
    // FormatSelected unchanged.
    buffer.SetSelection(8, 4);
    EXPECT_TRUE(ide.FormatSelection());
    EXPECT_EQ(f->Selected, (std::pair<int32_t, int32_t>{8, 4}));
    // The formatter dropped the final "\n", and the buffer keeps its own.
    EXPECT_EQ(buffer.Text(), "UNIT A;\nEND.\n");
}

TEST_F(Commands, EnterFormatsTheFinishedLineWhenAllowed)
{
    TSimIde& ide = Make();
    TFakeFormatter* f = AddFakeFormatter();
    TSimBuffer& buffer = *ide.Open(u"Unit1.pas", "unit a;\nbegin x").Buffer;
    buffer.SetCaret(15);  // end of "begin x"
    f->LineFormatting = false;
    EXPECT_TRUE(ide.TypeEnter());
    EXPECT_EQ(buffer.Text(), "unit a;\nbegin x\n");  // the buffer's own line break style
    // Caret 15 plus the one-byte break.
    EXPECT_EQ(buffer.Caret(), 16);
    EXPECT_EQ(f->LinePos.Line, 3);
    EXPECT_EQ(f->Calls, 0);

    EXPECT_TRUE(ide.Undo());
    // Offset 13 is the 8 bytes of "unit a;\n" plus the 5 of "begin", so the break lands before "
    // x".
    buffer.SetCaret(13);  // inside "begin x": the line is split there
    f->LineFormatting = true;
    EXPECT_TRUE(ide.TypeEnter());
    // The finished line "begin" ends at byte 13 and is 5 bytes long.
    EXPECT_EQ(f->Line, (std::pair<int32_t, int32_t>{13, 5}));
    EXPECT_TRUE(f->HadEditorContent);
    // The whole content goes to FormatLine; it ends without a line break, so nothing is dropped.
    EXPECT_EQ(buffer.Text(), "UNIT A;\nBEGIN\n X");
    // Typing and formatting are separate undo steps.
    EXPECT_TRUE(ide.Undo());
    EXPECT_EQ(buffer.Text(), "unit a;\nbegin\n x");
}

TEST_F(Commands, SaveFormatsWhenTheFormatterAsks)
{
    TSimIde& ide = Make();
    TFakeFormatter* f = AddFakeFormatter();
    TSimBuffer& buffer = *ide.Open(u"Unit1.pas", "unit a;").Buffer;
    // Without CanFormatOnSave the save reports false and the formatter is never called.
    EXPECT_FALSE(ide.Save());
    EXPECT_EQ(f->Calls, 0);
    f->OnSave = true;
    EXPECT_TRUE(ide.Save());
    EXPECT_EQ(buffer.Text(), "UNIT A;");
    EXPECT_TRUE(Logged(u"saved: Unit1.pas"));
}

TEST_F(Commands, ErrorsOfThePlugInAreRecordedAndTheCommandEnds)
{
    TSimIde& ide = Make();
    TFakeFormatter* f = AddFakeFormatter();
    ide.Open(u"Unit1.pas", "unit a;");
    f->Raise = true;
    // Format copies the input to the output before it throws, the buffer stays as it was, and the
    // std::runtime_error is logged with the "Exception" prefix.
    EXPECT_FALSE(ide.FormatSource());
    EXPECT_EQ(ide.CurrentBuffer()->Text(), "unit a;");
    ASSERT_EQ(vcl::Application().Errors().size(), 1u);
    EXPECT_TRUE(Logged(u"format source: error Exception: formatter failed"));
}

TEST_F(Commands, EveryCommandEndsWithOneQueueRound)
{
    TSimIde& ide = Make();
    int ran = 0;
    // The outer call runs in the round that ends FormatSource; the call it queues is left for the
    // round that ends Undo.
    vcl::Application().Queue([&] {
        ++ran;
        vcl::Application().Queue([&] { ++ran; });  // waits for the next round
    });
    // No module is open, so the command fails, yet it still ends with a queue round.
    ide.FormatSource();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ide.Rounds(), 1);
    ide.Undo();
    EXPECT_EQ(ran, 2);
}

// Minimal wizard that counts its Execute calls; QueryInterface answers IOTAWizard itself and
// leaves every other interface to TNotifierObject.
class TCountingWizard : public TNotifierObject, public IOTAWizard {
public:
    explicit TCountingWizard(String id) : FId(std::move(id)) {}
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        return QueryInterfaceOf<IOTAWizard>(this, IID, Obj) ? S_OK : TNotifierObject::QueryInterface(IID, Obj);
    }
    String GetIDString() override { return FId; }
    String GetName() override { return u"Counting"; }
    TWizardState GetState() override { return {wsEnabled}; }
    void Execute() override { ++Runs; }
    int Runs = 0;

private:
    String FId;
};

TEST_F(Commands, WizardsAreKeptUntilThePackageGoes)
{
    TSimIde& ide = Make();
    EXPECT_FALSE(ide.ExecuteWizard());
    EXPECT_TRUE(Logged(u"wizard: none registered"));
    // Made with new and handed over; the IDE holds both until ReleasePackageObjects, and the
    // live-object count then drops by two.
    auto* a = new TCountingWizard(u"A");
    auto* b = new TCountingWizard(u"B");
    RegisterPackageWizard(a);
    RegisterPackageWizard(b);
    EXPECT_TRUE(Logged(u"wizard registered: A (Counting)"));
    // Without an ID the first registered wizard, A, runs; with "B" only that one runs.
    ide.ExecuteWizard();
    ide.ExecuteWizard(u"B");
    EXPECT_EQ(a->Runs, 1);
    EXPECT_EQ(b->Runs, 1);
    const int64_t live = TInterfacedObject::LiveCount();
    ide.ReleasePackageObjects();
    EXPECT_TRUE(Logged(u"package wizards released: 2"));
    EXPECT_EQ(TInterfacedObject::LiveCount(), live - 2);
}

TEST_F(Commands, FormatActionsCanAppearLate)
{
    TSimConfig config;
    config.FormatActions = TArrival::Late;
    // Ticks add up: 1199 ms leaves the actions missing, and one more reaches 1200 and makes them
    // appear.
    config.FormatActionsAfterMs = 1200;
    TSimIde& ide = Make(config);
    EXPECT_EQ(ide.FindAction(u"actFormatSource"), nullptr);
    EXPECT_FALSE(ide.ExecuteFormatAction());
    EXPECT_TRUE(Logged(u"format action: missing"));
    ide.Tick(1199);
    EXPECT_EQ(ide.FindAction(u"actFormatSource"), nullptr);
    ide.Tick(1);
    // Action lookup ignores case.
    vcl::TCustomAction* action = ide.FindAction(u"actformatsource");
    ASSERT_NE(action, nullptr);
    ASSERT_NE(ide.FindAction(u"actFormatSource2"), nullptr);
    EXPECT_EQ(action->Owner(), ide.ActionContainer());
    ide.Tick(5000);  // once only
    // The container still holds 4 components after a further 5000 ms, so the arrival does not
    // repeat.
    EXPECT_EQ(ide.ActionContainer()->ComponentCount(), 4);

    // The menu shows them; the IDE keeps them disabled on its own.
    vcl::TMenuItem* tools = ide.MainMenu()->Items()->Items(2);
    ASSERT_EQ(tools->Count(), 2);
    EXPECT_EQ(tools->Items(0)->Action(), action);
    EXPECT_FALSE(ide.ExecuteFormatAction());
    EXPECT_TRUE(Logged(u"format action: not executed (disabled)"));

    // Taken over, the action runs the new handler.
    int runs = 0;
    // The IDE runs OnUpdate before it executes, so a handler that enables the action lets the new
    // OnExecute run.
    action->OnUpdate = [](vcl::TObject* s) { static_cast<vcl::TCustomAction*>(s)->SetEnabled(true); };
    action->OnExecute = [&](vcl::TObject*) { ++runs; };
    ide.ExecuteFormatAction();
    EXPECT_EQ(runs, 1);
}

TEST_F(Commands, MenuLayoutFollowsTheConfiguration)
{
    TSimConfig config;
    // Only actFormatSource2 is made, and the Edit menu, index 1, gets no FormatDocumentMenuItem.
    config.FormatActionNames = {u"actFormatSource2"};
    config.FormatDocumentMenuItem = false;
    TSimIde& ide = Make(config);
    EXPECT_EQ(ide.FindAction(u"actFormatSource"), nullptr);
    EXPECT_NE(ide.FindAction(u"actFormatSource2"), nullptr);
    vcl::TMenuItem* edit = ide.MainMenu()->Items()->Items(1);
    for (int i = 0; i < edit->Count(); ++i)
        EXPECT_NE(edit->Items(i)->Name(), u"FormatDocumentMenuItem");

    config.FormatActions = TArrival::Never;
    TSimIde& never = Make(config);
    // With Never, even 60 seconds of ticks bring no action.
    never.Tick(60000);
    EXPECT_EQ(never.FindAction(u"actFormatSource2"), nullptr);
}

} // namespace
