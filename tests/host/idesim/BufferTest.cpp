/*
 * Exercises the simulated IDE's edit buffers through the source editor interfaces. A reader copies
 * bytes from an offset, and an undoable writer queues inserts and deletes that land on the buffer
 * as one undo step when it is released. Replacing the whole buffer keeps the buffer's own final
 * line break. Static helpers pick the line-break style, edits clamp caret, selection and markers,
 * and QuoteText escapes control characters. SourceEditorOf fetches the current module's first file
 * editor as a source editor.
 */
#include "SimTestSupport.h"

using namespace kavo::platform;
using namespace kavo::host::idesim;
using namespace kavo::host::idesim::testing;

namespace {

IPtr<IOTASourceEditor> SourceEditorOf(TSimIde& ide)
{
    IPtr<IOTASourceEditor> editor;
    // If the query fails, the test records a failure and the returned pointer stays empty.
    EXPECT_TRUE(Supports(ide.Current()->Module->GetModuleFileEditor(0), editor));
    return editor;
}

using Buffers = SimFixture;

TEST_F(Buffers, ReaderCopiesBytesFromAPosition)
{
    TSimIde& ide = Make();
    // The buffer is 10 bytes: "unit ", a two-byte UTF-8 sequence, ";", CR and LF.
    ide.Open(u"Unit1.pas", "unit \xC3\xA4;\r\n");
    IPtr<IOTAEditReader> reader = SourceEditorOf(ide)->CreateReader();
    char buf[8];
    struct Case {
        int32_t Position;
        int32_t Count;
        int32_t Expected;
        const char* Bytes;
    } cases[] = {{0, 4, 4, "unit"}, {5, 8, 5, "\xC3\xA4;\r\n"}, {9, 4, 1, "\n"},
                 {10, 4, 0, ""},    {-1, 4, 0, ""},            {2, 0, 0, ""}};
    // Position 9 with count 4 yields only the final LF. A position at the end or before the start,
    // and a count of 0, yield nothing.
    for (const Case& c : cases) {
        const int32_t n = reader->GetText(c.Position, buf, c.Count);
        EXPECT_EQ(n, c.Expected) << c.Position;
        // The max with 0 guards the string length against a negative count.
        EXPECT_EQ(std::string(buf, size_t(std::max(n, 0))), c.Bytes) << c.Position;
    }
}

// Replaces the whole buffer the way the plug-in's format-file command does.
void ReplaceAll(IOTASourceEditor& editor, const char* text)
{
    IPtr<IOTAEditWriter> writer = editor.CreateUndoableWriter();
    // Deleting up to the largest int32 position clears the text, yet the cases show the buffer's
    // final line break survives.
    writer->DeleteTo(2147483647);
    writer->Insert(text);
}

TEST_F(Buffers, ReplacingTheWholeBufferKeepsItsOwnFinalLineBreak)
{
    struct Case {
        const char* Before;
        const char* Inserted;
        const char* After;
    } cases[] = {
        {"a\r\n", "B", "B\r\n"},       {"a\n", "B", "B\n"},       {"a\r", "B", "B\r"},
        {"a", "B", "B"},               {"a\r\n\r\n", "B\r\n", "B\r\n\r\n"},
        {"", "B", "B"},  // nothing to delete: the text is inserted
    };
    // Each case opens its unit in a fresh simulated IDE from Make.
    for (const Case& c : cases) {
        TSimIde& ide = Make();
        ide.Open(u"Unit1.pas", c.Before);
        ReplaceAll(*SourceEditorOf(ide), c.Inserted);
        EXPECT_EQ(ide.CurrentBuffer()->Text(), c.After) << c.Before;
    }
}

TEST_F(Buffers, OneWriterIsOneUndoStep)
{
    TSimIde& ide = Make();
    ide.Open(u"Unit1.pas", "begin end;\r\n");
    TSimBuffer& buffer = *ide.CurrentBuffer();
    // Offset 11 lies between the CR and the LF. The second undo must bring the caret back there.
    buffer.SetCaret(11);
    IPtr<IOTASourceEditor> editor = SourceEditorOf(ide);
    {
        IPtr<IOTAEditWriter> writer = editor->CreateUndoableWriter();
        // The writer walks forward through the original text: "{a}" goes in at 0, DeleteTo(5)
        // drops "begin", then "{b}" follows, and the nullptr insert adds nothing.
        writer->Insert("{a}");
        writer->DeleteTo(5);
        writer->Insert("{b}");
        writer->Insert(nullptr);
        EXPECT_EQ(buffer.Text(), "begin end;\r\n");  // applied when the writer is released
    }
    EXPECT_EQ(buffer.Text(), "{a}{b} end;\r\n");
    // All four writer calls form a single undo step.
    EXPECT_EQ(buffer.UndoDepth(), 1u);
    ReplaceAll(*editor, "X");
    // The new text is 3 bytes long, so the caret at 11 is clamped to 3.
    EXPECT_EQ(buffer.Text(), "X\r\n");
    EXPECT_EQ(buffer.Caret(), 3);  // clamped to the shorter text

    EXPECT_TRUE(ide.Undo());
    EXPECT_EQ(buffer.Text(), "{a}{b} end;\r\n");
    EXPECT_TRUE(ide.Undo());
    EXPECT_EQ(buffer.Text(), "begin end;\r\n");
    EXPECT_EQ(buffer.Caret(), 11);
    EXPECT_FALSE(ide.Undo());
    // An undo with nothing to undo fails and logs this message.
    EXPECT_TRUE(Logged(u"undo: nothing to undo"));

    // A writer that changes nothing adds no step; deleting backwards does nothing.
    {
        IPtr<IOTAEditWriter> writer = editor->CreateUndoableWriter();
        // DeleteTo(4) removes "begi", and DeleteTo(2) lies behind the position, so it does
        // nothing. Inserting "begi" restores the text, and no step is added.
        writer->DeleteTo(4);
        writer->DeleteTo(2);
        writer->Insert("begi");
    }
    EXPECT_EQ(buffer.Text(), "begin end;\r\n");
    EXPECT_EQ(buffer.UndoDepth(), 0u);
}

TEST(BufferText, LineBreakHelpers)
{
    struct Case {
        const char* Text;
        const char* Final;
        const char* Style;
    } cases[] = {{"a\r\nb\n", "\n", "\r\n"}, {"a\nb\r\n", "\r\n", "\n"}, {"a\rb", "", "\r"}, {"ab", "", "\r\n"},
                 {"", "", "\r\n"}};
    for (const Case& c : cases) {
        // FinalLineBreak gives the break that ends the text, or an empty string if there is none.
        // LineBreakStyle gives the first break found, or CRLF when the text has none.
        EXPECT_EQ(TSimBuffer::FinalLineBreak(c.Text), c.Final) << c.Text;
        EXPECT_EQ(TSimBuffer::LineBreakStyle(c.Text), c.Style) << c.Text;
    }
}

TEST(BufferText, EditsClampCaretSelectionAndMarkers)
{
    TSimBuffer buffer("0123456789");
    // The caret is clamped to the text length of 10. Start 8 with length 5 is cut to length 2.
    buffer.SetCaret(99);
    EXPECT_EQ(buffer.Caret(), 10);
    buffer.SetSelection(8, 5);
    EXPECT_EQ(buffer.SelLength(), 2);
    buffer.SetMarkers({2, 9});
    // A count of 100 is cut to the end of the text. The caret, the selection start and marker 9
    // move back to 3, while marker 2 stays.
    EXPECT_TRUE(buffer.Replace(3, 100, ""));
    EXPECT_EQ(buffer.Text(), "012");
    EXPECT_EQ(buffer.Caret(), 3);
    EXPECT_EQ(buffer.SelStart(), 3);
    EXPECT_EQ(buffer.Markers(), (TOTAMarkerOffsets{2, 3}));
    EXPECT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.Markers(), (TOTAMarkerOffsets{2, 9}));
    // After the undo the text already equals "0123456789", so Apply reports no change.
    EXPECT_FALSE(buffer.Apply("0123456789"));
}

TEST(TextForms, QuotedTextsCannotDriveATerminal)
{
    struct Case {
        const char16_t* Text;
        const char16_t* Quoted;
    } cases[] = {{u"plain", u"\"plain\""},
                 {u"say \"hi\" \\ done", u"\"say \\\"hi\\\" \\\\ done\""},
                 {u"a\r\nb\tc", u"\"a\\r\\nb\\tc\""},
                 {u"\x1B[31m\x7F\u0085", u"\"\\x1B[31m\\x7F\\x85\""},
                 {u"\u00E4\u20AC", u"\"\u00E4\u20AC\""}};
    // Quotes and backslashes get a backslash, CR, LF and tab become \r, \n and \t, ESC, DEL and
    // U+0085 become \x escapes, and printable non-ASCII characters stay as they are.
    for (const Case& c : cases)
        EXPECT_EQ(QuoteText(c.Text), c.Quoted);
    // Offsets are written in brackets, separated by commas, with negatives kept.
    EXPECT_EQ(OffsetsText({}), u"[]");
    EXPECT_EQ(OffsetsText({0, -1, 7}), u"[0, -1, 7]");
}

} // namespace
