// The plug-in's own format-active-file command in the simulated IDE.

#include "ide/FormatFile.h"

#include "OTAFormatterTestSupport.h"

using namespace kavo::ide;
using namespace kavo::ide::testing;
using namespace kavo::host::ota;
using kavo::host::idesim::TSimBuffer;
namespace vcl = kavo::host::vcl;

namespace {

// OpenFile starts the simulated IDE with the given config, switches confirmation off and opens one
// file, returning its buffer for the checks.
class FormatFile : public TPluginScenario {
protected:
    // An IDE with one file open; confirmation off unless a test turns it on.
    TSimBuffer& OpenFile(const std::string& name, const std::string& content, TSimConfig config = {})
    {
        // Start runs before the store setting and the open, so in the loops below each call sets
        // up its file afresh.
        Start(std::move(config));
        TFormatterIDESettingsStore::SetConfirmation(false);
        return *Ide().Open(PathOf(name), content).Buffer;
    }
};

TEST(FormatFileText, StripOneTrailingBreak)
{
    struct Case {
        const char16_t* Text;
        const char16_t* Stripped;
    } cases[] = {
        {u"end.\r\n", u"end."},   {u"end.\n", u"end."},         {u"end.\r", u"end."},
        {u"end.\n\n", u"end.\n"}, {u"end.\r\n\r\n", u"end.\r\n"}, {u"end.\n\r", u"end.\n"},
        {u"end.", u"end."},       {u"", u""},                   {u"\r\n", u""},
    };
    // Exactly one break goes: a CR LF pair counts as one, so "\r\n\r\n" loses only the last pair
    // while "\n\r" loses only the "\r"; text with no break, and empty text, come back unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(StripOneTrailingBreak(c.Text), c.Stripped);
}

TEST(FormatFileText, FormattableFiles)
{
    struct Case {
        const char16_t* Name;
        bool Ours;
    } cases[] = {
        {u"a.pas", true},  {u"A.PAS", true},   {u"a.Dpr", true},     {u"a.dpk", true},   {u"a.INC", true},
        {u"a.dfm", false}, {u"a.txt", false},  {u"a.pas.bak", false}, {u"a.pa", false}, {u"pas", false},
        {u".pas", true},   {u"/d.pas/a", false}, {u"", false},
    };
    // pas, dpr, dpk and inc match in any case, and ".pas" counts; "a.pas.bak", the bare name
    // "pas", and "/d.pas/a", whose extension sits on a folder, do not.
    for (const Case& c : cases)
        EXPECT_EQ(IsFormattableFile(c.Name), c.Ours) << kavo::platform::ToUtf8(c.Name);
}

TEST_F(FormatFile, FormatsTheActiveSourceFile)
{
    for (const char* name : {"A.pas", "Defs.inc", "P.dpr", "K.dpk"}) {
        SCOPED_TRACE(name);
        // Each of the four source kinds is formatted in place with no message.
        TSimBuffer& buffer = OpenFile(name, CUnformatted);
        FormatActiveSourceFile();
        EXPECT_EQ(buffer.Text(), CFormatted);
        EXPECT_TRUE(Messages().empty());
    }
}

// Each missing piece ends the command with its message, in the IDE's language.
TEST_F(FormatFile, MissingPiecesAreNamed)
{
    struct Case {
        const char* Name;
        const char* File;
        bool SourceEditor;
        bool Close;
        const char16_t* Key;  // of the message
    } cases[] = {
        {"no module", "A.pas", true, true, u"dlg.format.noActiveModule"},
        {"no source editor", "A.pas", false, false, u"dlg.format.noSourceEditor"},
        {"form file", "A.dfm", true, false, u"dlg.format.unsupportedFileType"},
        {"text file", "notes.txt", true, false, u"dlg.format.unsupportedFileType"},
    };
    for (const bool german : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (german ? " (German)" : ""));
            // Start is called directly because some cases open the file without a source editor,
            // which OpenFile cannot request.
            Start();
            TFormatterIDESettingsStore::SetConfirmation(false);
            Ide().Open(PathOf(c.File), CUnformatted, c.SourceEditor);
            // Closing the file just opened leaves no active module.
            if (c.Close)
                Ide().CloseCurrent();
            SetLanguage(german ? CLanguageGerman : CLanguageEnglish);
            // Records are cleared after setup, so only the command's own message is compared.
            ClearRecords();
            FormatActiveSourceFile();
            EXPECT_EQ(Messages(), std::vector<std::u16string>{FileText(german ? CLanguageGerman : CLanguageEnglish, c.Key)});
            EXPECT_EQ(MessageTypes(), std::vector{vcl::mtInformation});
            // The buffer is checked only if one is still current; after closing there is none.
            if (Ide().CurrentBuffer()) {
                EXPECT_EQ(Ide().CurrentBuffer()->Text(), CUnformatted);
            }
        }
    }
}

TEST_F(FormatFile, WithoutModuleServicesNothingIsSaid)
{
    TSimConfig config;
    config.ModuleServices = false;
    TSimBuffer& buffer = OpenFile("A.pas", CUnformatted, config);
    FormatActiveSourceFile();
    EXPECT_EQ(buffer.Text(), CUnformatted);
    EXPECT_TRUE(Messages().empty());

    // Even with no IDE at all, the command returns without a message.
    FIde.reset();
    FormatActiveSourceFile();
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FormatFile, GatesShowTheirMessageAndChangeNothing)
{
    for (const bool german : {false, true}) {
        for (const TGateCase& g : GateCases()) {
            SCOPED_TRACE(std::string(g.Name) + (german ? " (German)" : ""));
            TSimBuffer& buffer = OpenFile("A.pas", g.Source);
            // Confirmation is on, so a question would show among the messages if one were asked.
            TFormatterIDESettingsStore::SetConfirmation(true);
            SetLanguage(german ? CLanguageGerman : CLanguageEnglish);
            ClearRecords();
            FormatActiveSourceFile();
            EXPECT_EQ(buffer.Text(), g.Source);
            // An undo depth of zero shows that no edit was made, not even one writing the same
            // text back.
            EXPECT_EQ(buffer.UndoDepth(), 0u);
            // No confirmation is asked for a source that will not be changed.
            EXPECT_EQ(Messages(), std::vector<std::u16string>{g.Message(german)});
        }
    }
}

TEST_F(FormatFile, AlreadyFormattedBufferIsNotTouchedNorAskedAbout)
{
    TSimBuffer& buffer = OpenFile("A.pas", CFormatted);
    // Confirmation is on, yet no question comes, because the text would not change.
    TFormatterIDESettingsStore::SetConfirmation(true);
    FormatActiveSourceFile();
    EXPECT_EQ(buffer.Text(), CFormatted);
    EXPECT_EQ(buffer.UndoDepth(), 0u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FormatFile, ConfirmationDecides)
{
    struct Case {
        const char* Name;
        bool Confirmation;
        std::vector<vcl::TDialogAnswer> Answers;
        bool Changed;
        size_t Questions;
    } cases[] = {
        {"switch off: no question", false, {}, true, 0},
        {"Yes", true, {vcl::TDialogAnswer::Button(vcl::mrYes)}, true, 1},
        {"No", true, {vcl::TDialogAnswer::Button(vcl::mrNo)}, false, 1},
        {"closed", true, {vcl::TDialogAnswer::CloseButton()}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSimBuffer& buffer = OpenFile("A.pas", CUnformatted);
        TFormatterIDESettingsStore::SetConfirmation(c.Confirmation);
        ClearRecords();
        // Answers are queued before the command runs; the switched-off case queues none and
        // expects no question.
        for (const vcl::TDialogAnswer& a : c.Answers)
            vcl::DialogResponder().Answer(a);
        FormatActiveSourceFile();
        // Only Yes, or no question at all, lets the formatted text in; No and closing the dialog
        // keep the source.
        EXPECT_EQ(buffer.Text(), c.Changed ? CFormatted : CUnformatted);
        EXPECT_EQ(Messages().size(), c.Questions);
        if (c.Questions) {
            EXPECT_EQ(Messages()[0], FileText(CLanguageEnglish, u"dlg.format.confirmPrompt"));
            EXPECT_EQ(MessageTypes()[0], vcl::mtConfirmation);
        }
    }
}

TEST_F(FormatFile, ConfirmationInGerman)
{
    OpenFile("A.pas", CUnformatted);
    TFormatterIDESettingsStore::SetConfirmation(true);
    SetLanguage(CLanguageGerman);
    // Answering No keeps the buffer as it was; only the German wording of the prompt is checked.
    Answer(vcl::mrNo);
    FormatActiveSourceFile();
    EXPECT_EQ(Messages(), std::vector<std::u16string>{FileText(CLanguageGerman, u"dlg.format.confirmPrompt")});
}

// One undoable step: undo brings the old text back.
TEST_F(FormatFile, UndoRestoresTheText)
{
    TSimBuffer& buffer = OpenFile("A.pas", CUnformatted);
    FormatActiveSourceFile();
    ASSERT_EQ(buffer.Text(), CFormatted);
    // The whole replacement is a single undo step, so one undo restores the source.
    EXPECT_EQ(buffer.UndoDepth(), 1u);
    EXPECT_TRUE(Ide().Undo());
    EXPECT_EQ(buffer.Text(), CUnformatted);
}

// The editor keeps the buffer's own final line break, so the command drops
// exactly one from the output; a blank line before it stays.
TEST_F(FormatFile, OnlyTheLastLineBreakIsDropped)
{
    struct Case {
        const char* Name;
        const char* Source;
        const char* After;
    } cases[] = {
        {"two breaks", "unit A;\nimplementation\nbegin x:=1 end.   \n\n\n", "unit A;\nimplementation\nbegin x := 1 end.\n\n"},
        {"CR LF", "unit A;\r\nimplementation\r\nbegin x:=1 end.\r\n", "unit A;\r\nimplementation\r\nbegin x := 1 end.\r\n"},
        {"no final break", "unit A;\nimplementation\nbegin x:=1 end.", "unit A;\nimplementation\nbegin x := 1 end."},
    };
    // In the first case the source ends in three breaks and the buffer ends in two; CR LF endings
    // survive, and a source with no final break gets none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSimBuffer& buffer = OpenFile("A.pas", c.Source);
        FormatActiveSourceFile();
        EXPECT_EQ(buffer.Text(), c.After);
    }
}

// The buffer is read in pieces; nothing is lost at or across their borders.
TEST_F(FormatFile, LargeBuffersAreReadWhole)
{
    const std::string head = "unit A;\nimplementation\nprocedure P;\nbegin\nx:=1;\nend;\n";
    const std::string tail = "end.\n";
    // The sizes fall on 32768 and 65536, one byte past 32768, and on 100000.
    for (const size_t size : {size_t(32768), size_t(32769), size_t(65536), size_t(100000)}) {
        SCOPED_TRACE(size);
        // Comment lines fill the buffer up to the wanted size.
        std::string fill;
        while (head.size() + fill.size() + tail.size() < size) {
            const size_t left = size - head.size() - fill.size() - tail.size();
            // A full line is 80 bytes; the last line is "//" plus left-3 letters plus "\n",
            // exactly the bytes left. For size 32768: head 53 plus tail 5 leaves 32710, filled by
            // 408 full lines (32640) and one 70-byte line.
            fill += left >= 80 ? "// " + std::string(76, 'c') + "\n" : "//" + std::string(left - 3, 'c') + "\n";
        }
        const std::string source = head + fill + tail;
        ASSERT_EQ(source.size(), size);
        TSimBuffer& buffer = OpenFile("A.pas", source);
        const IPtr<IOTASourceEditor> editor = FindSourceEditor(Ide().Current()->Module);
        ASSERT_TRUE(editor);
        // Reading back through the editor before formatting shows the pieces join into the exact
        // source.
        EXPECT_EQ(ReadEditorText(editor), source);
        FormatActiveSourceFile();
        // Only the statement's indent and spacing change; the fill and tail come through byte for
        // byte.
        EXPECT_EQ(buffer.Text(), "unit A;\nimplementation\nprocedure P;\nbegin\n  x := 1;\nend;\n" + fill + tail);
    }
}

TEST_F(FormatFile, EmptyBufferIsLeftAlone)
{
    TSimBuffer& buffer = OpenFile("A.pas", "");
    const IPtr<IOTASourceEditor> editor = FindSourceEditor(Ide().Current()->Module);
    EXPECT_EQ(ReadEditorText(editor), "");
    FormatActiveSourceFile();
    EXPECT_EQ(buffer.Text(), "");
    // An empty buffer reads back as empty, and the command makes no edit to it.
    EXPECT_EQ(buffer.UndoDepth(), 0u);
}

TEST_F(FormatFile, BufferThatIsNotUtf8IsNeverTouched)
{
    // A lone 0xFC byte is not valid UTF-8, so the buffer stays as it is, with no undo step and no
    // message.
    const std::string source = "unit A;\nimplementation\n// \xFC\nbegin x:=1 end.\n";
    TSimBuffer& buffer = OpenFile("A.pas", source);
    FormatActiveSourceFile();
    EXPECT_EQ(buffer.Text(), source);
    EXPECT_EQ(buffer.UndoDepth(), 0u);
    EXPECT_TRUE(Messages().empty());
}

// The writer takes zero-terminated text: a buffer holding a NUL character
// would be cut short there, so it is not replaced.
TEST_F(FormatFile, TextWithANulCharacterIsNotCutShort)
{
    // Appending '\0' as a char keeps the NUL inside the std::string; a string literal holding it
    // would stop the const char* constructor there.
    const std::string source = std::string("unit A;\nimplementation\n// a") + '\0' + "b\nbegin x:=1 end.\n";
    TSimBuffer& buffer = OpenFile("A.pas", source);
    FormatActiveSourceFile();
    EXPECT_EQ(buffer.Text(), source);
    EXPECT_EQ(buffer.UndoDepth(), 0u);
}

TEST_F(FormatFile, EditorConfigNoticeIsShownOnceAndFormattingGoesOn)
{
    for (const bool german : {false, true}) {
        TSimBuffer& buffer = OpenFile("A.pas", CUnformatted);
        // The invalid .editorconfig is written after the file opens and before the command runs.
        WriteInvalidEditorConfig();
        SetLanguage(german ? CLanguageGerman : CLanguageEnglish);
        ClearRecords();
        FormatActiveSourceFile();
        EXPECT_EQ(buffer.Text(), CFormatted);
        // The notice is the language's text, then CR LF and the offending entry indented two
        // spaces; the buffer is still formatted.
        EXPECT_EQ(Messages(), std::vector<std::u16string>{
                                  FileText(german ? CLanguageGerman : CLanguageEnglish, u"dlg.format.invalidEditorConfig") +
                                  u"\r\n  indent_size = \"x\" (expected a positive integer)"});
    }
}

TEST_F(FormatFile, EditorConfigValuesApply)
{
    TSimBuffer& buffer = OpenFile("A.pas", CUnformatted);
    WriteFile(".editorconfig", "root = true\n[*.pas]\nindent_size = 4\nend_of_line = crlf\ninsert_final_newline = true\n");
    // The [*.pas] section matches A.pas, so its values take effect for this buffer.
    FormatActiveSourceFile();
    // Indentation from the file; the line ending stays the buffer's own.
    EXPECT_EQ(buffer.Text(), "unit A;\nimplementation\nprocedure P;\nbegin\n    x := 1;\nend;\nend.\n");
}

TEST_F(FormatFile, ReadingErrorsReachTheCaller)
{
    TSimBuffer& buffer = OpenFile("A.pas", CUnformatted);
    WriteBrokenEditorConfig();
    // A broken .editorconfig comes out of the command as the regular-expression error, and the
    // buffer stays unformatted.
    EXPECT_THROW(FormatActiveSourceFile(), kavo::platform::ERegularExpressionError);
    EXPECT_EQ(buffer.Text(), CUnformatted);
}

} // namespace
