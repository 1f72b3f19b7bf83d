// The Line breaks page's master switch and the pages that follow it live.
#include "LineBreaksFrameTestSupport.h"

#include <algorithm>

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::ide::testing;

namespace {

// What the Reflow, Blank lines and Indentation pages show of the switch.
struct TGating {
    bool ReflowGroups;
    bool ReflowExplanation;
    bool Separators;
    bool SeparatorsExplanation;
    bool ApplyBox;
    bool IndentBrackets;
    // The defaulted equality lets EXPECT_EQ compare all six flags at once. On a mismatch, gtest
    // finds PrintTo through argument-dependent lookup.
    bool operator==(const TGating&) const = default;
};
// While line breaks are kept, the rule groups are hidden and the explanations are shown, along
// with the apply box and the indent-brackets row. CReflowing inverts every flag.
constexpr TGating CKept{false, true, false, true, true, true};
constexpr TGating CReflowing{true, false, true, false, false, false};

void PrintTo(const TGating& g, std::ostream* os)
{
    *os << "{reflow groups " << g.ReflowGroups << ", reflow explanation " << g.ReflowExplanation << ", separators "
        << g.Separators << ", separators explanation " << g.SeparatorsExplanation << ", apply box " << g.ApplyBox
        << ", indent brackets " << g.IndentBrackets << "}";
}

bool HasLine(const std::vector<std::u16string>& lines, const std::u16string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class LineBreakPages : public LineBreakPagesFixture {
protected:
    // Opens the pages that follow the switch.
    void OpenFollowers()
    {
        Reflow();
        BlankLines();
        Indent();
    }
    std::vector<TFmtBaseFrame*> Followers()
    {
        return {dynamic_cast<TFmtBaseFrame*>(Dialog().Frame(pgReflow)),
                dynamic_cast<TFmtBaseFrame*>(Dialog().Frame(pgBlankLines)),
                dynamic_cast<TFmtBaseFrame*>(Dialog().Frame(pgIndent))};
    }
    TGating Gating()
    {
        auto* reflow = dynamic_cast<TFmtReflowFrame*>(Dialog().Frame(pgReflow));
        auto* blank = dynamic_cast<TFmtBlankLinesFrame*>(Dialog().Frame(pgBlankLines));
        auto* indent = dynamic_cast<TFmtIndentFrame*>(Dialog().Frame(pgIndent));
        // When a follower page is missing, the test fails and a default-constructed all-false
        // TGating is returned, which matches neither constant.
        EXPECT_TRUE(reflow && blank && indent);
        if (!reflow || !blank || !indent)
            return {};
        // The two Reflow groups must always agree, so only gbColumns is reported.
        EXPECT_EQ(reflow->gbElements->Visible(), reflow->gbColumns->Visible());
        return {reflow->gbColumns->Visible(),         reflow->lblMasterHint->Visible(),
                blank->gbSeparators->Visible(),       blank->lblMasterHint->Visible(),
                blank->chkApplySeparators->Visible(), indent->chkIndentBrackets->Visible()};
    }
    static void StoreKeep(bool keep)
    {
        TFormatterSettings settings;
        settings.KeepUserLinebreaks = keep;
        // Shows in the Reflow page's preview whenever the rules act.
        settings.NewLineForEachVarAndConstElement = formatter::lfYes;
        TEditorConfigProvider::SetGlobalSettings(settings);
    }
    // The call goes through LineBreaks(), so it also brings up that page, which the stored-switch
    // test depends on.
    bool MasterChecked() { return LineBreaks()->chkKeepUserLinebreaks->Checked(); }
};

TEST_F(LineBreakPages, RuleGroupIsShownOnlyWhileUserLineBreaksAreNotKept)
{
    // With default settings the switch is on, so the rule group starts hidden.
    TFmtLineBreaksFrame* f = LineBreaks();
    EXPECT_TRUE(f->chkKeepUserLinebreaks->Checked());
    EXPECT_FALSE(f->gbReflow->Visible());
    Set(u"chkKeepUserLinebreaks", u"off");
    EXPECT_TRUE(f->gbReflow->Visible());
    Set(u"chkKeepUserLinebreaks", u"on");
    EXPECT_FALSE(f->gbReflow->Visible());
    Dialog().Cancel();
}

TEST_F(LineBreakPages, TickingTheSwitchUpdatesOpenPagesAtOnceAndTheirPreviewsAfterTheDelay)
{
    // With the stored switch on, the preview keeps the user's single-line var declaration.
    StoreKeep(true);
    OpenFollowers();
    auto* reflow = dynamic_cast<TFmtReflowFrame*>(Dialog().Frame(pgReflow));
    // The Line breaks page is brought up last so the switch can be set. Doing so must not change
    // the open followers' gating.
    LineBreaks();
    EXPECT_EQ(Gating(), CKept);
    EXPECT_TRUE(HasLine(After(reflow), u"var A, B, C: Integer;"));

    // The gating changes at once, while each follower's preview only starts its timer.
    Set(u"chkKeepUserLinebreaks", u"off");
    EXPECT_EQ(Gating(), CReflowing);
    for (TFmtBaseFrame* follower : Followers())
        EXPECT_TRUE(follower->PreviewTimer()->Running()) << platform::ToUtf8(follower->ClassName());
    // After 249 ticks the preview is still the old one; one more tick, 250 in total, makes it
    // reformat into one declaration per line.
    Tick(249);
    EXPECT_TRUE(HasLine(After(reflow), u"var A, B, C: Integer;"));
    Tick(1);
    EXPECT_TRUE(HasLine(After(reflow), u"var A,"));
    for (TFmtBaseFrame* follower : Followers())
        EXPECT_FALSE(follower->PreviewTimer()->Running()) << platform::ToUtf8(follower->ClassName());

    Set(u"chkKeepUserLinebreaks", u"on");
    EXPECT_EQ(Gating(), CKept);
    // Switching back gates the pages at once again, and after 250 ticks the preview returns to the
    // kept single line.
    Tick(250);
    EXPECT_TRUE(HasLine(After(reflow), u"var A, B, C: Integer;"));
    Dialog().Cancel();
}

TEST_F(LineBreakPages, PagesOpenedBeforeTheLineBreaksPageFollowTheStoredSwitch)
{
    // Both stored values are tried, with the followers opened before the Line breaks page each
    // time.
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        StoreKeep(keep);
        OpenFollowers();
        EXPECT_EQ(Gating(), keep ? CKept : CReflowing);
        // Opening the Line breaks page changes nothing they show.
        EXPECT_EQ(MasterChecked(), keep);
        EXPECT_EQ(Gating(), keep ? CKept : CReflowing);
        Dialog().Cancel();
    }
}

TEST_F(LineBreakPages, PagesOpenedAfterTheSwitchWasToggledFollowTheBox)
{
    // Here the switch is toggled before the followers exist, so they must take the live box state
    // when they load rather than the stored one.
    StoreKeep(true);
    LineBreaks();
    Set(u"chkKeepUserLinebreaks", u"off");
    OpenFollowers();
    auto* reflow = dynamic_cast<TFmtReflowFrame*>(Dialog().Frame(pgReflow));
    EXPECT_EQ(Gating(), CReflowing);
    // The first preview already formats with the box's state.
    EXPECT_TRUE(HasLine(After(reflow), u"var A,"));
    Dialog().Cancel();
}

TEST_F(LineBreakPages, ResetOrReloadAfterTogglingTheSwitchGatesEveryPageWhicheverWasOpenedFirst)
{
    // Pages loaded before the Line breaks page still see the toggled live
    // value; the Line breaks page's load must bring them back in line.
    struct TCase {
        const char* Name;
        void (*Act)();
        bool LineBreaksFirst;
    };
    // Each action runs once with the Line breaks page loaded before the followers and once with it
    // loaded after them.
    const TCase cases[] = {
        {"reset", &RequestResetToDefaults, true},
        {"reset", &RequestResetToDefaults, false},
        {"reload (an imported profile)", &ReloadAllFramesFromGlobal, true},
        {"reload (an imported profile)", &ReloadAllFramesFromGlobal, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (c.LineBreaksFirst ? ", Line breaks page first" : ", opened last"));
        StoreKeep(true);
        if (c.LineBreaksFirst)
            LineBreaks();
        OpenFollowers();
        LineBreaks();
        Set(u"chkKeepUserLinebreaks", u"off");
        ASSERT_EQ(Gating(), CReflowing);
        // Act takes no arguments and works on the open dialog. Afterwards the switch must show the
        // stored value again and every follower must be gated to match.
        c.Act();
        EXPECT_TRUE(MasterChecked());
        EXPECT_EQ(Gating(), CKept);
        Dialog().Cancel();
    }
}

TEST_F(LineBreakPages, CancelThenReopenStartsFromTheStoredValue)
{
    StoreKeep(true);
    LineBreaks();
    Set(u"chkKeepUserLinebreaks", u"off");
    Dialog().Cancel();

    // The live value went with the page.
    EXPECT_TRUE(TFmtBaseFrame::EffectiveReflowKeep(BaseSettings()));
    EXPECT_TRUE(BaseSettings().KeepUserLinebreaks);
    OpenFollowers();
    EXPECT_EQ(Gating(), CKept);
    EXPECT_TRUE(MasterChecked());
    Dialog().Cancel();
}

TEST_F(LineBreakPages, OkStoresTheSwitchAndTheNextDialogStartsFromIt)
{
    StoreKeep(true);
    LineBreaks();
    Set(u"chkKeepUserLinebreaks", u"off");
    // Ok writes the unticked switch both to the base settings and to the persisted store.
    ASSERT_TRUE(Dialog().Ok());
    EXPECT_FALSE(BaseSettings().KeepUserLinebreaks);
    EXPECT_FALSE(TFormatterIDESettingsStore::Load().KeepUserLinebreaks);

    // Nothing live is left: a record that keeps line breaks is taken as it is.
    TFormatterSettings keep;
    keep.KeepUserLinebreaks = true;
    // A record that keeps line breaks is reported as keeping them, which shows no live false value
    // remained after Ok.
    EXPECT_TRUE(TFmtBaseFrame::EffectiveReflowKeep(keep));
    OpenFollowers();
    // The next dialog opens from the stored false, so the followers come up reflowing.
    EXPECT_EQ(Gating(), CReflowing);
    Dialog().Cancel();
}

// The explanations are sized for the width they end up with, not for the
// narrow page they were first measured on: no empty line stays below them.
TEST_F(LineBreakPages, ExplanationsAreAsHighAsTheirWrappedText)
{
    for (const auto language : {CLanguageEnglish, CLanguageGerman}) {
        SCOPED_TRACE(int(language));
        SetLanguage(language);
        StoreKeep(true);
        OpenFollowers();
        auto* reflow = dynamic_cast<TFmtReflowFrame*>(Dialog().Frame(pgReflow));
        auto* blank = dynamic_cast<TFmtBlankLinesFrame*>(Dialog().Frame(pgBlankLines));
        for (TLabel* label : {reflow->lblMasterHint, blank->lblMasterHint}) {
            ASSERT_TRUE(label->Visible());
            // Each label's height must equal the text's measured height at the label's final
            // width.
            EXPECT_EQ(label->Height(), MeasureText(*label->Font(), label->Caption(), label->Width()).cy)
                << platform::ToUtf8(label->Caption());
        }
        Dialog().Cancel();
    }
    // English is restored so that later tests start in English.
    SetLanguage(CLanguageEnglish);
}

TEST_F(LineBreakPages, LeafCaptionsInEnglishAndGerman)
{
    struct TCase {
        int Page;
        const char16_t* Key;  // of the leaf caption
    };
    const TCase cases[] = {
        {pgLineBreaks, u"page.linebreaks"},
        {pgReflow, u"page.reflow"},
        {pgBlankLines, u"page.blanklines"},
        {pgAlign, u"page.alignment"},
    };
    const auto& pages = Ide().OptionPages();
    for (const TCase& c : cases) {
        // The expected caption is the fixed prefix shown here followed by the leaf text from the
        // language file. English is restored after each German check.
        EXPECT_EQ(pages[size_t(c.Page)]->GetCaption(), u"Duziza Rezevovaz." + FileText(CLanguageEnglish, c.Key));
        SetLanguage(CLanguageGerman);
        EXPECT_EQ(pages[size_t(c.Page)]->GetCaption(), u"Duziza Rezevovaz." + FileText(CLanguageGerman, c.Key));
        SetLanguage(CLanguageEnglish);
    }
}

} // namespace
