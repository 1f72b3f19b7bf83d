// The code-formatter object as the simulated IDE drives it: registration,
// whole files with caret and markers, gates, format on save, selections,
// typed lines, the .editorconfig notice and the confirmation switch.

#include "ide/OTAFormatter.h"
#include "ide/UiTexts.h"

#include "OTAFormatterTestSupport.h"

#include "host/win/Registry.h"

#include <algorithm>

using namespace kavo::ide;
using namespace kavo::ide::testing;
using namespace kavo::host::ota;
using kavo::host::idesim::TFormatterServicesGuid;
using kavo::host::idesim::TSimBuffer;
using kavo::host::idesim::TSimEditorContent;

namespace {

// Each test runs in a simulated IDE. Tests that loop over cases remove the formatter at the end of
// each case before the next one opens its file. TearDown checks that every interfaced object
// created since SetUp has been released again.
class OTAFormatter : public TPluginScenario {
protected:
    void SetUp() override
    {
        TPluginScenario::SetUp();
        // Counted after the scenario's own setup, so only objects created by the test itself are
        // checked.
        FLive = TInterfacedObject::LiveCount();
    }
    void TearDown() override
    {
        // Removed before the scenario is torn down, so the formatter's references are gone before
        // the count is compared.
        RemoveOTAFormatter();
        TPluginScenario::TearDown();
        // The formatter and everything it asked for are released.
        EXPECT_EQ(TInterfacedObject::LiveCount(), FLive);
    }

    // at(0) throws std::out_of_range when nothing is registered, so it may only be called after a
    // successful install.
    IPtr<IOTACodeFormatter> Formatter() { return Ide().Formatters().at(0); }
    // The module of the buffer the IDE is currently showing.
    IPtr<IOTAModule> Module() { return Ide().Current()->Module; }
    // Replaces the global settings with the defaults plus format-on-type, discarding any other
    // global change made earlier in the test.
    void EnableFormatOnType()
    {
        kavo::formatter::TFormatterSettings s = kavo::formatter::TFormatterSettings::Default();
        s.FormatOnType = true;
        kavo::formatter::TEditorConfigProvider::SetGlobalSettings(s);
    }

    // Live interfaced objects at the end of SetUp.
    int64_t FLive = 0;
};

// The byte offset of the first occurrence of needle.
int32_t At(const std::string& text, const std::string& needle)
{
    // The IDE simulation counts in UTF-8 bytes, so the offset is std::string::find's byte index. A
    // missing needle fails the test with the needle shown.
    const size_t i = text.find(needle);
    EXPECT_NE(i, std::string::npos) << needle;
    return int32_t(i);
}

// Each case starts a new IDE with the given formatter-services setting. Without the service
// nothing is installed and no formatter is listed, and after removal every case is back to none.
TEST_F(OTAFormatter, RegistersUnderEitherGuidAndLeavesCleanly)
{
    struct Case {
        const char* Name;
        TFormatterServicesGuid Guid;
        bool Installed;
    } cases[] = {
        {"primary", TFormatterServicesGuid::Primary, true},
        {"secondary", TFormatterServicesGuid::Secondary, true},
        {"none", TFormatterServicesGuid::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSimConfig config;
        config.CodeFormatterServices = c.Guid;
        Start(config);
        EXPECT_EQ(InstallOTAFormatter(), c.Installed);
        EXPECT_EQ(NativeFormatterActive(), c.Installed);
        EXPECT_EQ(Ide().Formatters().size(), c.Installed ? 1u : 0u);
        // Removed inside the loop, so the next Start begins without a formatter.
        RemoveOTAFormatter();
        EXPECT_FALSE(NativeFormatterActive());
        EXPECT_TRUE(Ide().Formatters().empty());
    }
}

// Removal does not depend on the service still being configured at that moment.
TEST_F(OTAFormatter, RemoveWithoutServiceStillDropsTheFormatter)
{
    Start();
    ASSERT_TRUE(InstallOTAFormatter());
    Ide().Config().CodeFormatterServices = TFormatterServicesGuid::None;
    RemoveOTAFormatter();
    EXPECT_FALSE(NativeFormatterActive());
}

TEST_F(OTAFormatter, HandlesDelphiSourcesOnly)
{
    struct Case {
        const char16_t* Name;
        bool Handled;
    } cases[] = {
        {u"/p/Unit1.pas", true},      {u"/p/UNIT1.PAS", true},      {u"/p/Project1.dpr", true},
        {u"/p/Pkg.Dpk", true},        {u"/p/defs.inc", true},       {u"/p/Unit1.pas.bak", false},
        {u"/p/Unit1.~pas", false},    {u"/p/Unit1.dfm", false},     {u"/p/readme.txt", false},
        {u"/p/Makefile", false},      {u"/p/dir.pas/Makefile", false}, {u"", false},
    };
    Start();
    ASSERT_TRUE(InstallOTAFormatter());
    for (const Case& c : cases)
        EXPECT_EQ(Formatter()->HandleFile(c.Name), c.Handled) << kavo::platform::ToUtf8(c.Name);
    // Needed for the caret and marker tests below, which rely on offsets being mapped through the
    // formatter.
    EXPECT_TRUE(Formatter()->SupportsOffsetRemapping());
}

// The caret and the markers stay on their tokens, whatever characters come
// before them: a byte offset is not a character position.
TEST_F(OTAFormatter, WholeFileKeepsCaretAndMarkersOnTheirTokens)
{
    struct Case {
        const char* Name;
        const char* Comment;
    } cases[] = {
        {"ASCII", "abc"},
        {"2-byte characters", "\xC3\xA4\xC3\xB6\xC3\xBC"},          // äöü
        {"3-byte character", "\xE2\x82\xAC"},                       // €
        {"4-byte characters", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81"},  // two emoji, four UTF-16 units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The comment line is one of the formatted lines, so the bytes before the statements
        // differ from case to case.
        const std::string comment = std::string("// ") + c.Comment + "\n";
        const std::string source = "unit A;\nimplementation\nprocedure P;\nbegin\n" + comment + "x:=1;y:=2;\nend;\nend.\n";
        TSimBuffer& buffer = OpenWithFormatter("A.pas", source);
        // The caret sits on "1;", after any multi-byte characters of the comment.
        buffer.SetCaret(At(source, "1;"));
        buffer.SetMarkers({At(source, "x:="), At(source, "y:="), At(source, "end;")});

        EXPECT_TRUE(Ide().FormatSource());
        const std::string& text = buffer.Text();
        // The comment and the statements are indented by two, := gets spaces, and both statements
        // stay on one line.
        EXPECT_EQ(text, "unit A;\nimplementation\nprocedure P;\nbegin\n  " + comment + "  x := 1; y := 2;\nend;\nend.\n");
        // The caret lands on the same token in the new text, so no byte/character mix-up shifted
        // it.
        EXPECT_EQ(text.substr(size_t(buffer.Caret()), 2), "1;");
        ASSERT_EQ(buffer.Markers().size(), 3u);
        EXPECT_EQ(text.substr(size_t(buffer.Markers()[0]), 4), "x :=");
        EXPECT_EQ(text.substr(size_t(buffer.Markers()[1]), 4), "y :=");
        EXPECT_EQ(text.substr(size_t(buffer.Markers()[2]), 4), "end;");
        EXPECT_TRUE(Messages().empty());
        // Removed so the next case's OpenWithFormatter starts without it.
        RemoveOTAFormatter();
    }
}

// With nothing to change, FormatFile reports false, returns the input unchanged and leaves the
// cursor. The IDE path also leaves the buffer and the caret alone without a message.
TEST_F(OTAFormatter, AlreadyFormattedBufferIsLeftAlone)
{
    TSimBuffer& buffer = OpenWithFormatter("A.pas", CFormatted);
    buffer.SetCaret(7);
    int32_t cursor = 7;
    std::string out = "garbage";
    // out starts as "garbage" to show it is overwritten with the input even when nothing changes.
    EXPECT_FALSE(Formatter()->FormatFile(Module(), CFormatted, cursor, out));
    EXPECT_EQ(out, CFormatted);
    EXPECT_EQ(cursor, 7);

    EXPECT_FALSE(Ide().FormatSource());
    EXPECT_EQ(buffer.Text(), CFormatted);
    EXPECT_EQ(buffer.Caret(), 7);
    EXPECT_TRUE(Messages().empty());
}

// Exactly one line break goes, whichever kind it is; one before it stays.
TEST_F(OTAFormatter, ReturnedTextLacksOneTrailingBreak)
{
    // Whichever break ends the source (LF, CR LF or CR), the returned text keeps the same kind
    // inside and drops exactly one at the end. A source without a final break stays without one.
    struct Case {
        const char* Name;
        const char* Source;
        const char* Returned;
    } cases[] = {
        {"LF", "unit A;\nimplementation\nbegin x:=1 end.\n", "unit A;\nimplementation\nbegin x := 1 end."},
        {"CR LF", "unit A;\r\nimplementation\r\nbegin x:=1 end.\r\n", "unit A;\r\nimplementation\r\nbegin x := 1 end."},
        {"CR", "unit A;\rimplementation\rbegin x:=1 end.\r", "unit A;\rimplementation\rbegin x := 1 end."},
        {"none", "unit A;\nimplementation\nbegin x:=1 end.", "unit A;\nimplementation\nbegin x := 1 end."},
        {"blank line kept", "unit A;\nimplementation\nbegin x:=1 end.   \n\n\n",
         "unit A;\nimplementation\nbegin x := 1 end.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenWithFormatter("A.pas", c.Source);
        // Cursor 0 is at the file start, so it does not matter to the returned text.
        int32_t cursor = 0;
        std::string out;
        EXPECT_TRUE(Formatter()->FormatFile(Module(), c.Source, cursor, out));
        EXPECT_EQ(out, c.Returned);
        RemoveOTAFormatter();
    }
}

// The returned text ends earlier than the source, so a caret at or beyond the old end must not
// point past the new text.
TEST_F(OTAFormatter, CaretPastTheNewEndIsClampedToIt)
{
    const std::string source = "unit A;\nimplementation\nbegin x:=1 end.      \n\n\n\n";
    OpenWithFormatter("A.pas", source);
    struct Case {
        const char* Name;
        int32_t Cursor;
    } cases[] = {{"at the end", int32_t(source.size())}, {"beyond the buffer", int32_t(source.size()) + 50},
                 {"far beyond", INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        int32_t cursor = c.Cursor;
        std::string out;
        ASSERT_TRUE(Formatter()->FormatFile(Module(), source, cursor, out));
        // Whether the cursor is at the old end, 50 bytes beyond it or at INT32_MAX, it ends up at
        // out.size().
        EXPECT_EQ(cursor, int32_t(out.size()));
    }
    // A negative cursor is clamped to 0, not carried as a negative value.
    int32_t before = -20;
    std::string out;
    ASSERT_TRUE(Formatter()->FormatFile(Module(), source, before, out));
    EXPECT_EQ(before, 0);
}

// Each gate leaves the buffer, caret and markers alone and says why, in the
// IDE's language.
TEST_F(OTAFormatter, GatesShowTheirMessageAndChangeNothing)
{
    // Every gate case runs in both languages, and the message must follow the language that is
    // active when formatting.
    for (const bool german : {false, true}) {
        for (const TGateCase& g : GateCases()) {
            SCOPED_TRACE(std::string(g.Name) + (german ? " (German)" : ""));
            TSimBuffer& buffer = OpenWithFormatter("A.pas", g.Source);
            // Set after the file is opened, so the message takes the language of the moment of
            // formatting.
            SetLanguage(german ? CLanguageGerman : CLanguageEnglish);
            // Caret 12 and markers 3 and 20 are checked afterwards to prove that a refused format
            // moves neither.
            buffer.SetCaret(12);
            buffer.SetMarkers({3, 20});
            // Drops whatever opening the file recorded, so exactly the gate's own message is
            // counted.
            ClearRecords();

            EXPECT_FALSE(Ide().FormatSource());
            EXPECT_EQ(buffer.Text(), g.Source);
            EXPECT_EQ(buffer.Caret(), 12);
            EXPECT_EQ(buffer.Markers(), (TOTAMarkerOffsets{3, 20}));
            EXPECT_EQ(Messages(), std::vector<std::u16string>{g.Message(german)});
            EXPECT_EQ(MessageTypes(), std::vector{kavo::host::vcl::mtInformation});
            // A refused format must not even write the markers back unchanged.
            EXPECT_FALSE(LoggedStart(u"markers written"));
            RemoveOTAFormatter();
            // Reset so the next case opens in English before switching.
            SetLanguage(CLanguageEnglish);
        }
    }
}

// Called directly on a new formatter that is not installed. The result is true only when the run
// succeeded, the text balanced and something changed. A failure or an imbalance gives one message,
// and an unchanged result gives none. Brackets is set in only one of the two imbalanced cases, and
// the outcome is the same in both. silent suppresses every message.
TEST_F(OTAFormatter, PassesGatesOnlyAChangedBalancedResult)
{
    Start();
    // Held by IPtr, so it is released at the end of the test, as TearDown's count requires.
    const IPtr<TKavoOTAFormatter> f(new TKavoOTAFormatter);
    struct Case {
        bool Success, Balanced, Brackets, Changed, Result;
        size_t Messages;
    } cases[] = {
        {true, true, false, true, true, 0},   {true, true, false, false, false, 0},
        {false, true, false, true, false, 1}, {true, false, true, true, false, 1},
        {true, false, false, true, false, 1},
    };
    for (const Case& c : cases) {
        for (const bool silent : {false, true}) {
            ClearRecords();
            // Each case runs twice, first with messages and then silently, and only the message
            // count differs.
            EXPECT_EQ(f->PassesGates(c.Success, c.Balanced, c.Brackets, c.Changed, silent), c.Result);
            EXPECT_EQ(Messages().size(), silent ? 0u : c.Messages);
        }
    }
}

// Saving formats when the switch is on and otherwise leaves the text as it is. The gates refuse
// unbalanced or unlexable files without a message, and the invalid .editorconfig adds no notice.
TEST_F(OTAFormatter, FormatOnSaveIsSilent)
{
    struct Case {
        const char* Name;
        const char* Source;
        bool OnSave;
        const char* After;
    } cases[] = {
        {"formatted on save", CUnformatted, true, CFormatted},
        {"switch off", CUnformatted, false, CUnformatted},
        {"unbalanced: no message", GateCases()[2].Source, true, GateCases()[2].Source},
        {"lexical error: no message", GateCases()[0].Source, true, GateCases()[0].Source},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSimBuffer& buffer = OpenWithFormatter("A.pas", c.Source);
        // Invalid values would bring a notice on an explicit format; saving must stay quiet.
        WriteInvalidEditorConfig();
        TFormatterIDESettingsStore::SetFormatOnSave(c.OnSave);
        ClearRecords();
        Ide().Save();
        EXPECT_EQ(buffer.Text(), c.After);
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(IdeErrors(), 0u);
        RemoveOTAFormatter();
    }
}

// A save must not fail because the .editorconfig cannot be read; an explicit
// format reports the error to the IDE.
TEST_F(OTAFormatter, ReadingErrorsStopOnlyTheExplicitPaths)
{
    TSimBuffer& buffer = OpenWithFormatter("A.pas", CUnformatted);
    WriteBrokenEditorConfig();
    TFormatterIDESettingsStore::SetFormatOnSave(true);
    // Turned on so that Enter really tries to format the line and reaches the broken
    // .editorconfig.
    EnableFormatOnType();

    Ide().Save();
    buffer.SetCaret(At(CUnformatted, "\nend;"));
    Ide().TypeEnter();
    int32_t cursor = 0;
    std::string out;
    const int32_t lineEnd = At(CUnformatted, "\nend;");
    // The line formatter is called directly, with no editor content. The window ends at lineEnd
    // and spans the line "x:=1;", and the call must refuse without reporting an error.
    EXPECT_FALSE(Formatter()->FormatLine(Module(), nullptr, CUnformatted, lineEnd, lineEnd - At(CUnformatted, "x:="),
                                         cursor, out));
    EXPECT_EQ(out, CUnformatted);
    EXPECT_EQ(IdeErrors(), 0u);
    EXPECT_TRUE(Messages().empty());

    Ide().FormatSource();
    EXPECT_EQ(IdeErrors(), 1u);
    // The last IDE error carries the exception class raised while reading the .editorconfig.
    EXPECT_EQ(kavo::host::vcl::Application().Errors().back().ClassName, u"ERegularExpressionError");
    // Five bytes selected from the start; the selection path reports the reading error too, giving
    // the second error.
    buffer.SetSelection(0, 5);
    Ide().FormatSelection();
    EXPECT_EQ(IdeErrors(), 2u);
}

// The answer to CanFormatOnSave is remembered for exactly one FormatFile.
TEST_F(OTAFormatter, SaveMarkerIsConsumedByTheNextWholeFileFormat)
{
    // The third gate case is the unbalanced one, as its use in FormatOnSaveIsSilent shows;
    // refusing it normally shows a message.
    const TGateCase& unbalanced = GateCases()[2];
    OpenWithFormatter("A.pas", unbalanced.Source);
    TFormatterIDESettingsStore::SetFormatOnSave(true);
    // CanFormatOnSave returns true and leaves a marker, so the next whole-file format counts as a
    // save.
    ASSERT_TRUE(Formatter()->CanFormatOnSave());

    // This format consumes the marker and is silent; the following one is explicit and shows the
    // gate's message.
    Ide().FormatSource();
    EXPECT_TRUE(Messages().empty());
    Ide().FormatSource();
    EXPECT_EQ(Messages(), std::vector<std::u16string>{unbalanced.Message(false)});

    // Selections neither read nor consume the marker.
    ClearRecords();
    // A new marker. A selection format still shows its message, so it neither reads the marker nor
    // uses it up, and the next whole-file format is the silent one.
    ASSERT_TRUE(Formatter()->CanFormatOnSave());
    Ide().CurrentBuffer()->SetSelection(0, 4);
    Ide().FormatSelection();
    EXPECT_EQ(Messages().size(), 1u);
    ClearRecords();
    Ide().FormatSource();
    EXPECT_TRUE(Messages().empty());

    // With the switch off, CanFormatOnSave answers false and sets no marker, so the following
    // format speaks.
    TFormatterIDESettingsStore::SetFormatOnSave(false);
    EXPECT_FALSE(Formatter()->CanFormatOnSave());
    Ide().FormatSource();
    EXPECT_EQ(Messages().size(), 1u);
}

// A two-byte selection inside "x:=1;" reformats that whole line only. "y:=2;" stays as typed, and
// the caret follows the y:= token.
TEST_F(OTAFormatter, SelectionReformatsOnlyItsLines)
{
    const std::string source = "unit A;\nimplementation\nprocedure P;\nbegin\nx:=1;\ny:=2;\nend;\nend.\n";
    TSimBuffer& buffer = OpenWithFormatter("A.pas", source);
    buffer.SetSelection(At(source, "=1"), 2);
    buffer.SetCaret(At(source, "y:="));
    EXPECT_TRUE(Ide().FormatSelection());
    EXPECT_EQ(buffer.Text(), "unit A;\nimplementation\nprocedure P;\nbegin\n  x := 1;\ny:=2;\nend;\nend.\n");
    EXPECT_EQ(buffer.Text().substr(size_t(buffer.Caret()), 3), "y:=");
    EXPECT_TRUE(Messages().empty());
}

// The same lines selected and formatted twice give the same text: here the
// selected blank line under a comment, which the settings drop and the
// separator before the next routine puts back, stays both times.
TEST_F(OTAFormatter, SameSelectionFormattedTwiceChangesNothingMore)
{
    // No blank lines are allowed, but blank-line separators apply even though user line breaks are
    // kept; these two settings pull the blank line under "{ c }" in opposite directions.
    kavo::formatter::TFormatterSettings s = kavo::formatter::TFormatterSettings::Default();
    s.MaxConsecutiveBlankLines = 0;
    s.ApplyBlankLineSeparators = true;
    kavo::formatter::TEditorConfigProvider::SetGlobalSettings(s);
    const std::string source = "unit A;\ninterface\nimplementation\nprocedure A;\nbegin\nend;\n{ c }\n\nprocedure B;\n"
                               "begin\nend;\nend.\n";
    TSimBuffer& buffer = OpenWithFormatter("A.pas", source);
    // The selection runs from the end; of routine A up to procedure B, so it covers the comment
    // and the blank line.
    const int32_t from = At(source, "end;\n{"), to = At(source, "procedure B");
    for (int request = 1; request <= 2; ++request) {
        SCOPED_TRACE(request);
        // Selected again for each request, so the second format starts from the same selection as
        // the first.
        buffer.SetSelection(from, to - from);
        Ide().FormatSelection();
        EXPECT_EQ(buffer.Text(), source);
    }
}

// An empty selection is refused before anything is read: not even the
// .editorconfig notice appears.
TEST_F(OTAFormatter, EmptySelectionIsRefusedAtOnce)
{
    OpenWithFormatter("A.pas", CUnformatted);
    WriteInvalidEditorConfig();
    for (const int32_t len : {0, -1, INT32_MIN}) {
        int32_t cursor = 3;
        std::string out;
        EXPECT_FALSE(Formatter()->FormatSelected(Module(), CUnformatted, 10, len, cursor, out));
        EXPECT_EQ(out, CUnformatted);
        EXPECT_EQ(cursor, 3);
    }
    EXPECT_TRUE(Messages().empty());
}

// Offsets from the IDE are held to the buffer before they are counted.
TEST_F(OTAFormatter, SelectionOffsetsAreClampedToTheBuffer)
{
    const std::string source = CUnformatted;
    OpenWithFormatter("A.pas", source);
    struct Case {
        const char* Name;
        int32_t Offset, Len;
        bool Changed;
    } cases[] = {
        {"starts beyond the end", int32_t(source.size()) + 10, 5, false},
        {"starts at the end", int32_t(source.size()), 5, false},
        {"negative start", -100, 200, true},
        {"longer than the buffer", At(source, "x:="), INT32_MAX, true},
        {"both extreme", INT32_MAX, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        int32_t cursor = 0;
        std::string out;
        EXPECT_EQ(Formatter()->FormatSelected(Module(), source, c.Offset, c.Len, cursor, out), c.Changed);
        // A changed result equals CFormatted without its last character, the final line break that
        // formatted text is returned without.
        EXPECT_EQ(out, c.Changed ? std::string(CFormatted).substr(0, strlen(CFormatted) - 1) : source);
    }
    EXPECT_TRUE(Messages().empty());
}

// The selection's own lines balance; the file does not: the whole file decides.
TEST_F(OTAFormatter, SelectionInAnUnbalancedFileIsRefused)
{
    // The first routine balances. The second holds "(1;" without its closing bracket, so the file
    // as a whole does not balance.
    const std::string source = "unit A;\nimplementation\nprocedure P;\nbegin\nx:=1;\nend;\nprocedure Q;\nbegin\n"
                               "y := (1;\nend;\nend.\n";
    for (const bool german : {false, true}) {
        TSimBuffer& buffer = OpenWithFormatter("A.pas", source);
        SetLanguage(german ? CLanguageGerman : CLanguageEnglish);
        buffer.SetSelection(At(source, "x:="), 5);
        EXPECT_FALSE(Ide().FormatSelection());
        EXPECT_EQ(buffer.Text(), source);
        // Refused with the message of the second gate case, in the active language, although the
        // selected lines balance.
        EXPECT_EQ(Messages().back(), GateCases()[1].Message(german));
        RemoveOTAFormatter();
    }
}

// Enter on the line "x:=1;" inserts the break in both passes. Only with format-on-type is the
// finished line also reformatted, and only without it is "enter: CanFormatLine false" logged.
TEST_F(OTAFormatter, TypedLineIsFormattedOnlyWithFormatOnType)
{
    const std::string source = "unit A;\nimplementation\nprocedure P;\nbegin\nx:=1;\nend;\nend.\n";
    for (const bool onType : {false, true}) {
        SCOPED_TRACE(onType ? "on" : "off");
        if (onType)
            EnableFormatOnType();
        TSimBuffer& buffer = OpenWithFormatter("A.pas", source);
        // The invalid values must not bring up a notice on this typing path.
        WriteInvalidEditorConfig();
        buffer.SetCaret(At(source, "\nend;"));
        Ide().TypeEnter();
        EXPECT_EQ(buffer.Text(), onType ? "unit A;\nimplementation\nprocedure P;\nbegin\n  x := 1;\n\nend;\nend.\n"
                                        : "unit A;\nimplementation\nprocedure P;\nbegin\nx:=1;\n\nend;\nend.\n");
        // The caret stays at the start of the new line.
        EXPECT_EQ(buffer.Text().substr(size_t(buffer.Caret()), 5), "\nend;");
        EXPECT_EQ(Logged(u"enter: CanFormatLine false"), !onType);
        EXPECT_TRUE(Messages().empty());
        RemoveOTAFormatter();
    }
}

// The example of the "Format line on Enter" hint is what Enter does to its
// left picture typed in a routine body: the right picture, in both languages.
TEST_F(OTAFormatter, TheFormatOnEnterHintShowsWhatEnterDoes)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        std::u16string hint;
        for (const TUiText& t : german ? GermanUiTexts() : EnglishUiTexts())
            if (t.Key == u"TFmtGeneralFrame.chkFormatOnType.Hint")
                hint = t.Text;
        const std::vector<std::u16string> lines = kavo::platform::SplitLines(hint);
        const auto open = std::find(lines.begin(), lines.end(), u"```pascal");
        ASSERT_NE(open, lines.end());
        // Exactly one picture line between the header and the closing fence.
        ASSERT_TRUE(open + 2 < lines.end() && *(open + 3) == u"```") << "one typed line under the header";
        // The right picture starts where the header's second comment does.
        const size_t column = (open + 1)->find(u"//", 2);
        ASSERT_NE(column, std::u16string::npos);
        const std::u16string& picture = *(open + 2);
        ASSERT_GT(picture.size(), column);
        std::u16string typed = picture.substr(0, column);
        // Trailing spaces are removed. A left side of spaces only gives an empty typed line,
        // because npos + 1 wraps to 0.
        typed.erase(typed.find_last_not_of(u' ') + 1);
        const std::string head = "unit A;\nimplementation\nprocedure P;\nbegin\n";
        const std::string tail = "\nend;\nend.\n";
        const std::string source = head + kavo::platform::ToUtf8(typed) + tail;

        EnableFormatOnType();
        TSimBuffer& buffer = OpenWithFormatter("A.pas", source);
        buffer.SetCaret(At(source, tail));
        Ide().TypeEnter();
        // The right picture must appear in place of the typed line, followed by the new line that
        // Enter created.
        EXPECT_EQ(buffer.Text(), head + kavo::platform::ToUtf8(picture.substr(column)) + "\n" + tail);
        RemoveOTAFormatter();
    }
}

// The window ends at the offset and reaches back by the length, and it must lie inside the buffer.
// Only the real line passes. An empty window, a start before 0 (offset 3 with length 4), a window
// past the end and negative or extreme values are refused, with out left equal to the source.
TEST_F(OTAFormatter, TypedLineNeedsAWindowInsideTheBuffer)
{
    EnableFormatOnType();
    const std::string source = CUnformatted;
    OpenWithFormatter("A.pas", source);
    const int32_t lineEnd = At(source, "\nend;");
    const int32_t lineLen = lineEnd - At(source, "x:=");
    struct Case {
        const char* Name;
        int32_t Offset, Len;
        bool Changed;
    } cases[] = {
        {"the line", lineEnd, lineLen, true},
        {"empty line", lineEnd, 0, false},
        {"offset before the length", 3, 4, false},
        {"beyond the content", int32_t(source.size()) + 1, 4, false},
        {"extreme", INT32_MAX, INT32_MAX, false},
        {"negative", -5, -10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        int32_t cursor = 0;
        std::string out;
        EXPECT_EQ(Formatter()->FormatLine(Module(), new TSimEditorContent, source, c.Offset, c.Len, cursor, out),
                  c.Changed);
        if (!c.Changed) {
            EXPECT_EQ(out, source);
        }
    }
}

TEST_F(OTAFormatter, TypedLineInABrokenFileChangesNothingSilently)
{
    EnableFormatOnType();
    for (const TGateCase& g : GateCases()) {
        SCOPED_TRACE(g.Name);
        const std::string source = g.Source;
        OpenWithFormatter("A.pas", source);
        const int32_t lineStart = At(source, "x:=");
        // The end of the line that starts at x:=, which the window reaches back from.
        const int32_t lineEnd = int32_t(source.find('\n', size_t(lineStart)));
        int32_t cursor = 0;
        std::string out;
        EXPECT_FALSE(Formatter()->FormatLine(Module(), nullptr, source, lineEnd, lineEnd - lineStart, cursor, out));
        EXPECT_EQ(out, source);
        EXPECT_TRUE(Messages().empty());
        RemoveOTAFormatter();
    }
}

// Line formatting needs a handled source file, a module and format-on-type. An .editorconfig can
// switch it off for its files, and one that cannot be read also switches it off, without an IDE
// error.
TEST_F(OTAFormatter, CanFormatLineFollowsTheFileAndFormatOnType)
{
    Start();
    ASSERT_TRUE(InstallOTAFormatter());
    Ide().Open(PathOf("A.pas"), CUnformatted);
    const IPtr<IOTAModule> pas = Module();
    Ide().Open(PathOf("A.txt"), CUnformatted);
    const IPtr<IOTAModule> txt = Module();
    const TOTAEditPos pos;
    EXPECT_FALSE(Formatter()->CanFormatLine(pas, pos, 1));
    EnableFormatOnType();
    EXPECT_TRUE(Formatter()->CanFormatLine(pas, pos, 1));
    EXPECT_FALSE(Formatter()->CanFormatLine(txt, pos, 1));
    EXPECT_FALSE(Formatter()->CanFormatLine(nullptr, pos, 1));
    // Turned off again for these files by their .editorconfig.
    WriteFile(".editorconfig", "root = true\n[*.pas]\ndelphi_format_on_type = false\n");
    EXPECT_FALSE(Formatter()->CanFormatLine(pas, pos, 1));
    // An .editorconfig that cannot be read: no line formatting, no error.
    WriteBrokenEditorConfig();
    EXPECT_FALSE(Formatter()->CanFormatLine(pas, pos, 1));
    EXPECT_EQ(IdeErrors(), 0u);
}

// The notice lists the invalid values once on the explicit roads and never
// on the silent ones; formatting goes on without those values.
TEST_F(OTAFormatter, EditorConfigNoticeOnlyOnExplicitRoads)
{
    // The value lines are the engine's; only the heading is the plug-in's own.
    const std::u16string values = u"\r\n  indent_size = \"x\" (expected a positive integer)";
    // The expected notice is the heading's file text in each language, followed by the engine's
    // value lines, which are shared by both languages.
    const std::u16string english = FileText(CLanguageEnglish, u"dlg.format.invalidEditorConfig") + values;
    const std::u16string german = FileText(CLanguageGerman, u"dlg.format.invalidEditorConfig") + values;
    for (const bool inGerman : {false, true}) {
        SCOPED_TRACE(inGerman ? "German" : "English");
        TSimBuffer& buffer = OpenWithFormatter("A.pas", CUnformatted);
        WriteInvalidEditorConfig();
        SetLanguage(inGerman ? CLanguageGerman : CLanguageEnglish);

        // Formatting goes on and ignores the invalid value, so the result is the usual formatted
        // text.
        EXPECT_TRUE(Ide().FormatSource());
        EXPECT_EQ(buffer.Text(), CFormatted);
        EXPECT_EQ(Messages(), std::vector<std::u16string>{inGerman ? german : english});
        EXPECT_EQ(MessageTypes(), std::vector{kavo::host::vcl::mtInformation});

        ClearRecords();
        // Undone first, so the selection has something left to change and reaches the notice.
        Ide().Undo();
        buffer.SetSelection(0, 3);
        Ide().FormatSelection();
        EXPECT_EQ(Messages().size(), 1u);

        ClearRecords();
        EnableFormatOnType();
        TFormatterIDESettingsStore::SetFormatOnSave(true);
        buffer.SetCaret(At(CUnformatted, "\nend;"));
        // Enter and save take the silent roads, with the invalid values still present.
        Ide().TypeEnter();
        Ide().Save();
        EXPECT_TRUE(Messages().empty());
        // Both switches are reset, so the German pass starts from the same state as the English
        // one.
        kavo::formatter::TEditorConfigProvider::ClearGlobalSettings();
        TFormatterIDESettingsStore::SetFormatOnSave(false);
        RemoveOTAFormatter();
        SetLanguage(CLanguageEnglish);
    }
}

TEST_F(OTAFormatter, BufferThatIsNotUtf8IsNeverTouched)
{
    // The comment's bytes are not a valid UTF-8 sequence; whole-file, selection and typed-line
    // formatting all leave such a buffer as it is, without a message.
    const std::string source = "unit A;\nimplementation\nprocedure P;\nbegin\n// \xE4\xF6\xFC\nx:=1;\nend;\nend.\n";
    TSimBuffer& buffer = OpenWithFormatter("A.pas", source);
    EXPECT_FALSE(Ide().FormatSource());
    buffer.SetSelection(0, int32_t(source.size()));
    EXPECT_FALSE(Ide().FormatSelection());
    EnableFormatOnType();
    int32_t cursor = 0;
    std::string out;
    const int32_t end = At(source, "\nend;");
    EXPECT_FALSE(Formatter()->FormatLine(Module(), nullptr, source, end, end - At(source, "x:="), cursor, out));
    EXPECT_EQ(buffer.Text(), source);
    EXPECT_TRUE(Messages().empty());
}

// With no markers, they are read as an empty list and never written.
TEST_F(OTAFormatter, MarkersAreWrittenBackOnlyWhenThereAreSome)
{
    TSimBuffer& buffer = OpenWithFormatter("A.pas", CUnformatted);
    EXPECT_TRUE(Ide().FormatSource());
    EXPECT_TRUE(Logged(u"markers read: []"));
    EXPECT_FALSE(LoggedStart(u"markers written"));

    Ide().Undo();
    // One marker lies 100 bytes past the end and one at -4. They are clamped to the end and to 0
    // and then moved; the end lands one byte before the end of CFormatted, because the returned
    // text has no final break.
    buffer.SetMarkers({int32_t(strlen(CUnformatted)) + 100, -4});
    EXPECT_TRUE(Ide().FormatSource());
    // Out-of-range markers are held to the buffer, then moved like any other.
    EXPECT_EQ(buffer.Markers(), (TOTAMarkerOffsets{int32_t(strlen(CFormatted)) - 1, 0}));
}

// Under both service settings, a marker on "1;" moves to the same token in the formatted text.
TEST_F(OTAFormatter, MarkersMoveThroughTheServiceUnderEitherGuid)
{
    for (const TFormatterServicesGuid guid : {TFormatterServicesGuid::Primary, TFormatterServicesGuid::Secondary}) {
        TSimConfig config;
        config.CodeFormatterServices = guid;
        TSimBuffer& buffer = OpenWithFormatter("A.pas", CUnformatted, config);
        buffer.SetMarkers({At(CUnformatted, "1;")});
        EXPECT_TRUE(Ide().FormatSource());
        EXPECT_EQ(buffer.Markers(), (TOTAMarkerOffsets{At(CFormatted, "1;")}));
        RemoveOTAFormatter();
    }
}

// Without a module, no .editorconfig is consulted, so the broken one raises nothing. The global
// IndentSize of 4 applies, and as usual no final break is returned.
TEST_F(OTAFormatter, MissingModuleFormatsWithTheBaseSettings)
{
    OpenWithFormatter("A.pas", CUnformatted);
    WriteBrokenEditorConfig();
    kavo::formatter::TFormatterSettings s = kavo::formatter::TFormatterSettings::Default();
    s.IndentSize = 4;
    kavo::formatter::TEditorConfigProvider::SetGlobalSettings(s);
    int32_t cursor = 0;
    std::string out;
    EXPECT_TRUE(Formatter()->FormatFile(nullptr, CUnformatted, cursor, out));
    EXPECT_EQ(out, "unit A;\nimplementation\nprocedure P;\nbegin\n    x := 1;\nend;\nend.");
}

// The buffer keeps its own line ending and gets no final line break from the
// formatter, whatever the .editorconfig asks for.
TEST_F(OTAFormatter, BufferKeepsItsLineEnding)
{
    // CR LF inside and no final break. The .editorconfig below asks for LF and a final newline,
    // yet the output keeps both properties of the buffer.
    const std::string source = "unit A;\r\nimplementation\r\nbegin x:=1 end.";
    OpenWithFormatter("A.pas", source);
    WriteFile(".editorconfig", "root = true\n[*]\nend_of_line = lf\ninsert_final_newline = true\nindent_size = 3\n");
    int32_t cursor = 0;
    std::string out;
    EXPECT_TRUE(Formatter()->FormatFile(Module(), source, cursor, out));
    EXPECT_EQ(out, "unit A;\r\nimplementation\r\nbegin x := 1 end.");
}

TEST_F(OTAFormatter, ConfirmationSwitchIsTheStoredOne)
{
    Start();
    ASSERT_TRUE(InstallOTAFormatter());
    // The switch is on before anything has been set.
    EXPECT_TRUE(Formatter()->GetConfirmDlg());
    Formatter()->SetConfirmDlg(false);
    EXPECT_FALSE(Formatter()->GetConfirmDlg());
    EXPECT_FALSE(TFormatterIDESettingsStore::GetConfirmation());
    // After ResetState the value is read from the stored setting again and is still false.
    TFormatterIDESettingsStore::ResetState();
    EXPECT_FALSE(TFormatterIDESettingsStore::GetConfirmation()) << "written to the registry";

    // The hint text is the prompt's file text in the language active at the call.
    EXPECT_EQ(Formatter()->GetConfirmDlgHintText(), FileText(CLanguageEnglish, u"dlg.format.confirmPrompt"));
    SetLanguage(CLanguageGerman);
    EXPECT_EQ(Formatter()->GetConfirmDlgHintText(), FileText(CLanguageGerman, u"dlg.format.confirmPrompt"));
}

// The IDE asks before a whole-file format when the switch is on; No keeps
// the buffer.
TEST_F(OTAFormatter, IdeConfirmationAnsweredNoKeepsTheBuffer)
{
    // With confirmation on, the IDE asks before formatting. The answer No leaves the buffer as it
    // is, and Yes formats it. One Undo restores the original, so the whole format is a single undo
    // step.
    TSimBuffer& buffer = OpenWithFormatter("A.pas", CUnformatted);
    TFormatterIDESettingsStore::SetConfirmation(true);
    Answer(kavo::host::vcl::mrNo);
    EXPECT_FALSE(Ide().FormatSource());
    EXPECT_EQ(buffer.Text(), CUnformatted);
    Answer(kavo::host::vcl::mrYes);
    EXPECT_TRUE(Ide().FormatSource());
    EXPECT_EQ(buffer.Text(), CFormatted);
    EXPECT_TRUE(Ide().Undo());
    EXPECT_EQ(buffer.Text(), CUnformatted);
}

// The text has 11 bytes and 6 UTF-16 units, with the emoji taking two of them. Positions start at
// 1, and a byte inside a character gives that character's position: bytes 2, 5 and 9 give 2, 3 and
// 4. A negative offset gives 1, and the end or anything beyond gives 7.
TEST(OTAFormatterOffsets, ByteOffsetToCharPos)
{
    const std::string text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a ä € 😀 z
    struct Case {
        int64_t Offset;
        int32_t Pos;
    } cases[] = {
        {-5, 1}, {0, 1}, {1, 2}, {2, 2} /* inside ä */, {3, 3}, {5, 3} /* inside € */, {6, 4},
        {9, 4} /* inside 😀 */, {10, 6}, {11, 7}, {12, 7}, {INT64_MAX, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteOffsetToCharPos(text, c.Offset), c.Pos) << c.Offset;
}

// The reverse mapping: positions 1 or less give 0, and any position past the end gives 11.
// Position 5, the low surrogate, gives 6, the byte where the emoji starts, so no character is
// split; position 6 is z at byte 10.
TEST(OTAFormatterOffsets, CharPosToByteOffset)
{
    const std::u16string text = u"a\u00E4\u20AC\U0001F600z";
    struct Case {
        int64_t Pos;
        int64_t Bytes;
    } cases[] = {
        {-3, 0}, {1, 0}, {2, 1}, {3, 3}, {4, 6}, {5, 6} /* between the surrogates */, {6, 10}, {7, 11}, {99, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharPosToByteOffset(text, c.Pos), c.Bytes) << c.Pos;
}

} // namespace
