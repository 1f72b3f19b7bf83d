// The Blank lines page: which of the separators and the explanation it shows
// for keep x apply, and the validation of its counts.
#include "LineBreaksFrameTestSupport.h"

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::ide::testing;
using namespace kavo::formatter;

namespace {

using BlankLinesPage = LineBreakPagesFixture;

TEST_F(BlankLinesPage, SeparatorsOrExplanationForKeepAndApply)
{
    // Keep and Apply are the stored settings; the other three are the expected visibility of the
    // separators group, the explanation label and the apply checkbox.
    struct TCase {
        bool Keep;
        bool Apply;
        bool Separators;
        bool Explanation;
        bool ApplyBox;
    };
    // Only keep on with apply off hides the separators and shows the explanation instead; the
    // apply checkbox shows whenever keep is on.
    const TCase cases[] = {
        {false, false, true, false, false},
        {false, true, true, false, false},
        {true, false, false, true, true},
        {true, true, true, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "keep " << c.Keep << ", apply " << c.Apply);
        TFormatterSettings base;
        base.KeepUserLinebreaks = c.Keep;
        base.ApplyBlankLineSeparators = c.Apply;
        // The settings are stored globally before BlankLines() is called, so the page reflects
        // them.
        TEditorConfigProvider::SetGlobalSettings(base);
        TFmtBlankLinesFrame* f = BlankLines();
        EXPECT_EQ(f->gbSeparators->Visible(), c.Separators);
        EXPECT_EQ(f->lblMasterHint->Visible(), c.Explanation);
        EXPECT_EQ(f->chkApplySeparators->Visible(), c.ApplyBox);
        // Folding always applies.
        EXPECT_TRUE(f->gbFold->Visible());
        // Cancelling leaves the stored settings as they were and closes the dialog before the next
        // case.
        Dialog().Cancel();
    }
}

TEST_F(BlankLinesPage, TickingApplyShowsTheSeparatorsAtOnce)
{
    TFmtBlankLinesFrame* f = BlankLines();
    // By the table above, a visible explanation means the default settings have keep on and apply
    // off.
    ASSERT_TRUE(f->lblMasterHint->Visible());
    // Ticking the box changes visibility at once, before any OK, and unticking reverses it.
    Set(u"chkApplySeparators", u"on");
    EXPECT_TRUE(f->gbSeparators->Visible());
    EXPECT_FALSE(f->lblMasterHint->Visible());
    Set(u"chkApplySeparators", u"off");
    EXPECT_FALSE(f->gbSeparators->Visible());
    EXPECT_TRUE(f->lblMasterHint->Visible());
    Dialog().Cancel();
}

TEST_F(BlankLinesPage, EveryCountMustBeAnIntegerFromZeroToItsMaximum)
{
    const char16_t* fields[] = {u"edtMaxConsecutive",   u"edtInterface",        u"edtImpl",
                                u"edtSubsection",       u"edtBeforeType",       u"edtAroundSection",
                                u"edtAroundDirectives", u"edtBeforeVisibility", u"edtAroundInitFinal",
                                u"edtBeforeFinalEnd"};
    struct TCase {
        const char16_t* Text;
        String Message;
    };
    const String noNumber = FileText(CLanguageEnglish, u"val.blanklines.nonneg");
    // The range message is filled with 0 and 100, the bounds every count accepts.
    const String range = FileText(CLanguageEnglish, u"val.blanklines.range", {0, 100});
    // Empty and non-numeric text give the non-negative message; 0 and 100 pass with an empty
    // message; 101, -1 and 4294967296 (2^32) all give the range message.
    const TCase cases[] = {{u"", noNumber}, {u"x", noNumber}, {u"0", u""},     {u"100", u""},
                           {u"101", range},  {u"-1", range}, {u"4294967296", range}};
    TFmtBlankLinesFrame* f = BlankLines();
    for (const char16_t* field : fields) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(platform::ToUtf8(String(field) + u" = \"" + c.Text + u"\""));
            auto* edit = Control<TEdit>(f, field);
            // Each field gets its old text back after every case, so an earlier bad value cannot
            // cause a later failure.
            const String before = edit->Text();
            edit->SetText(c.Text);
            EXPECT_EQ(Validate(f), c.Message);
            edit->SetText(before);
        }
    }
    // The same range error is worded from the German file once the language changes; English is
    // set back before the dialog closes.
    SetLanguage(CLanguageGerman);
    Control<TEdit>(f, u"edtBeforeType")->SetText(u"101");
    EXPECT_EQ(Validate(f), FileText(CLanguageGerman, u"val.blanklines.range", {0, 100}));
    SetLanguage(CLanguageEnglish);
    Dialog().Cancel();
}

TEST_F(BlankLinesPage, HiddenSeparatorsAreValidatedToo)
{
    TFmtBlankLinesFrame* f = BlankLines();
    // With default settings the separators group is hidden, yet an empty field inside it still
    // blocks OK.
    ASSERT_FALSE(f->gbSeparators->Visible());
    f->edtBeforeFinalEnd->SetText(u"");
    EXPECT_FALSE(Dialog().Ok());
    ASSERT_EQ(DialogResponder().Records().size(), 1u);
    EXPECT_EQ(DialogResponder().Records()[0].Text, u"All blank-line values must be integers >= 0.");
    Dialog().Cancel();
}

} // namespace
