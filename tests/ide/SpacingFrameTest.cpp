/*
 * Tests of the Spacing options page opened in the pages fixture: the global settings picked up
 * when the page opens, what the frame writes back when its lists have no selection, and the
 * preview following a changed rule once the simulated clock has passed the preview delay.
 */
#include "FrameBindingTestSupport.h"

namespace kavo::ide::testing {
namespace {

using namespace formatter;

using SpacingPage = PagesFixture;

TEST_F(SpacingPage, ListsWithoutASelection)
{
    // The space lists fall back to "Unchanged"; the comment-brace and
    // conflict lists keep their field.
    TFormatterSettings stored;
    stored.ColonSpaces = spNone;
    stored.CommentBracesSpaces = ioOuter;
    stored.ResolveSpaceConflictAs = scNoSpace;
    TEditorConfigProvider::SetGlobalSettings(stored);
    Open<TSpacingOptionsPage, TFmtSpacingFrame>();
    EXPECT_EQ(Control<TComboBox>(u"cmbColon")->Text(), u"None");
    EXPECT_EQ(Control<TComboBox>(u"cmbCommentBraces")->Text(), u"Outside");
    EXPECT_EQ(Control<TComboBox>(u"cmbConflict")->Text(), u"No space");
    // An item index of -1 clears the selection, which is the case ReadIntoSettings has to handle
    // here.
    for (const char16_t* name : {u"cmbColon", u"cmbCommentBraces", u"cmbConflict"})
        Control<TComboBox>(name)->SetItemIndex(-1);
    // The copy starts with values other than the stored ones, so the checks below show the frame
    // left these two fields as they were instead of writing back what the page opened with.
    TFormatterSettings read = stored;
    read.CommentBracesSpaces = ioInner;
    read.ResolveSpaceConflictAs = scSpace;
    dynamic_cast<TFmtSpacingFrame*>(Dialog().Frame(0))->ReadIntoSettings(read);
    EXPECT_EQ(read.ColonSpaces, spAsIs);
    EXPECT_EQ(read.CommentBracesSpaces, ioInner);
    EXPECT_EQ(read.ResolveSpaceConflictAs, scSpace);
}

TEST_F(SpacingPage, PreviewFollowsAChangedRule)
{
    // The sample's "x:=a+b*2;" with operators spaced "None" after the preview delay.
    auto* frame = Open<TSpacingOptionsPage, TFmtSpacingFrame>();
    ASSERT_TRUE(Dialog().SetValue(u"cmbMath", u"None"));
    // Advancing the simulated clock by 300 lets the delayed preview refresh run; without it mAfter
    // would still show the earlier result.
    Ide().Tick(300);
    EXPECT_NE(frame->mAfter->Text().find(u"x := a+b*2;"), String::npos);
    ASSERT_TRUE(Dialog().SetValue(u"cmbMath", u"Before and after"));
    Ide().Tick(300);
    EXPECT_NE(frame->mAfter->Text().find(u"x := a + b * 2;"), String::npos);
}

} // namespace
} // namespace kavo::ide::testing
