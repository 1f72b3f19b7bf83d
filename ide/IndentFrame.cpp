/*
 * Builds the Indentation page with a form builder that ties each control to a settings field, then
 * loads and reads settings through those bindings, checks the two numeric edits and hides rows
 * through UpdateGating. LoadForm must run before any load, because UpdateGating dereferences the
 * controls created there. The keep-line-breaks flag arrives in one of two ways: from the settings
 * at load, or through ReflowMasterChanged when the Line breaks page's box changes. Both paths end
 * in UpdateGating.
 */
#include "ide/IndentFrame.h"

#include "ide/Loc.h"

namespace kavo::ide {

using namespace host::vcl;
using namespace formatter;

void TFmtIndentFrame::LoadForm()
{
    // FBindings is handed to the builder along with each control's field id, so LoadFromSettings
    // and ReadIntoSettings reach all these controls through FBindings alone.
    TFormBuilder build(this, FBindings);

    gbGeneral = build.Group(sbContent, u"gbGeneral");
    chkIndentBlockContents =
        build.Check(gbGeneral, u"chkIndentBlockContents", sfIndentBlockContents);
    // Clicking the box re-gates at once, so the case and declaration groups appear or vanish
    // without a reload.
    chkIndentBlockContents->OnClick = [this](TObject* Sender) { chkIndentBlockContentsClick(Sender); };
    auto comments = build.ComboRow(gbGeneral, u"pnlIndentComments", u"lblIndentComments", u"cmbIndentComments",
                                   sfIndentComments, TItemMap::ByOrdinal(CEnumCount<TIndentComments>));
    pnlIndentComments = comments.Panel;
    lblIndentComments = comments.Label;
    cmbIndentComments = comments.Combo;
    chkIndentCompilerDirectives =
        build.Check(gbGeneral, u"chkIndentCompilerDirectives", sfIndentCompilerDirectives);

    gbCase = build.Group(sbContent, u"gbCase");
    chkIndentCaseContents = build.Check(gbCase, u"chkIndentCaseContents", sfIndentCaseContents);
    chkIndentCaseLabels =
        build.Check(gbCase, u"chkIndentCaseLabels", sfIndentCaseLabels);
    // Case labels gate the two case-else rows, so this box also re-gates on click.
    chkIndentCaseLabels->OnClick = [this](TObject* Sender) { chkIndentCaseLabelsClick(Sender); };
    chkExtraIndentAfterElseInCase =
        build.Check(gbCase, u"chkExtraIndentAfterElseInCase", sfExtraIndentAfterElseInCase);
    chkIndentCaseElse =
        build.Check(gbCase, u"chkIndentCaseElse", sfIndentCaseElse);
    chkIndentCaseElseContents =
        build.Check(gbCase, u"chkIndentCaseElseContents", sfIndentCaseElseContents, true);

    gbStatements = build.Group(sbContent, u"gbStatements");
    chkIndentBeginAndEnd = build.Check(gbStatements, u"chkIndentBeginAndEnd", sfIndentBeginAndEnd);
    chkIndentFunctionImplementationBody =
        build.Check(gbStatements, u"chkIndentFunctionImplementationBody", sfIndentFunctionImplementationBody);
    chkIndentInnerFunctionImplementation =
        build.Check(gbStatements, u"chkIndentInnerFunctionImplementation", sfIndentInnerFunctionImplementation);
    chkIndentInitializationContents =
        build.Check(gbStatements, u"chkIndentInitializationContents", sfIndentInitializationContents);
    auto labels = build.ComboRow(gbStatements, u"pnlDecreaseLabelsIndent", u"lblDecreaseLabelsIndent",
                                 u"cmbDecreaseLabelsIndent", sfDecreaseLabelsIndent,
                                 TItemMap::ByOrdinal(CEnumCount<TUnindent>));
    pnlDecreaseLabelsIndent = labels.Panel;
    lblDecreaseLabelsIndent = labels.Label;
    cmbDecreaseLabelsIndent = labels.Combo;

    gbDeclarations = build.Group(sbContent, u"gbDeclarations");
    chkIndentAfterSections =
        build.Check(gbDeclarations, u"chkIndentAfterSections", sfIndentAfterSections, true);
    chkIndentNestedSections =
        build.Check(gbDeclarations, u"chkIndentNestedSections", sfIndentNestedSections, true);
    chkIndentRoutineDirectives =
        build.Check(gbDeclarations, u"chkIndentRoutineDirectives", sfIndentRoutineDirectives, true);

    gbContinuations = build.Group(sbContent, u"gbContinuations");
    auto continuation =
        build.EditRow(gbContinuations, u"pnlContinuationIndent", u"lblContinuationIndent", u"edtContinuationIndent",
                      sfContinuationIndent);
    pnlContinuationIndent = continuation.Panel;
    lblContinuationIndent = continuation.Label;
    edtContinuationIndent = continuation.Edit;
    auto cap = build.EditRow(gbContinuations, u"pnlDoNotIndentAfterPos", u"lblDoNotIndentAfterPos",
                             u"edtDoNotIndentAfterPos", sfDoNotIndentAfterPos);
    pnlDoNotIndentAfterPos = cap.Panel;
    lblDoNotIndentAfterPos = cap.Label;
    edtDoNotIndentAfterPos = cap.Edit;
    chkIndentBrackets = build.Check(gbContinuations, u"chkIndentBrackets", sfIndentBrackets);
    chkAlignAtOpenBracket = build.Check(gbContinuations, u"chkAlignAtOpenBracket", sfAlignAtOpenBracket, true);

    // This page is taller than the options area, which then shows a scroll
    // bar beside it; the two lists are narrowed by its width to stay whole.
    for (TComboBox* combo : {cmbIndentComments, cmbDecreaseLabelsIndent})
        combo->SetWidth(TFormBuilder::CControlWidth - ScrollBarSize);

    // Fitted only once all their rows exist, so each group's height covers every row added above.
    for (TWinControl* group : {gbGeneral, gbCase, gbStatements, gbDeclarations, gbContinuations})
        FitToAlignedChildren(group);

    // The demo unit has a label with goto, a case with else, compiler directives, a call wrapped
    // over two lines and initialization and finalization sections. It is written one statement per
    // line with no indentation, so every option on the page has something to act on.
    mBefore->Lines()->SetText(
        u"unit Demo;\r\ninterface\r\ntype\r\nTFoo = class\r\nprivate\r\nFValue: Integer;\r\npublic\r\n"
        u"procedure Bar;\r\nend;\r\nimplementation\r\nprocedure TFoo.Bar;\r\nlabel Done;\r\nbegin\r\n"
        u"{$IFDEF LOGGING}\r\ntry\r\n{$ENDIF}\r\ncase FValue of\r\n0: goto Done;\r\nelse\r\nSend(FValue,\r\n"
        u"'text');\r\nend;\r\nDone:\r\nClose;\r\n{$IFDEF LOGGING}\r\nfinally\r\nFlush;\r\nend;\r\n{$ENDIF}\r\n"
        u"end;\r\ninitialization\r\nPrepare;\r\nfinalization\r\nCleanup;\r\nend.");
}

void TFmtIndentFrame::LoadFromSettings(const TFormatterSettings& ASettings)
{
    // The bindings are loaded first, because UpdateGating reads the checked state of the boxes
    // that were just loaded.
    FBindings.Load(ASettings);
    // The keep flag must be set before UpdateGating, which shows or hides the bracket row from it.
    FReflowKeep = EffectiveReflowKeep(ASettings);
    UpdateGating();
}

void TFmtIndentFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

bool TFmtIndentFrame::ValidateContents(String& AError)
{
    // Only the two free-text edits are listed; each entry carries its field id and two text keys.
    return ValidateNumbers(
        {
            {edtContinuationIndent, sfContinuationIndent, u"val.indent.continuation", u"val.indent.continuation.range"},
            {edtDoNotIndentAfterPos, sfDoNotIndentAfterPos, u"val.indent.capcolumn", u"val.indent.capcolumn.range"},
        },
        AError);
}

// Goes through LoadFromSettings so the keep flag and the gating follow the defaults, not just the
// controls.
void TFmtIndentFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

void TFmtIndentFrame::ReflowMasterChanged(bool AKeep)
{
    // Stored so that a later re-gate from this page's own box clicks keeps the bracket row in step
    // with the Line breaks page.
    FReflowKeep = AKeep;
    UpdateGating();
}

void TFmtIndentFrame::UpdateGating()
{
    // Example: with block contents off, gbCase and gbDeclarations are hidden whatever
    // chkIndentCaseLabels says, since the case-else rows it gates sit inside gbCase.
    const bool blocks = chkIndentBlockContents->Checked();
    gbCase->SetVisible(blocks);
    gbDeclarations->SetVisible(blocks);
    chkIndentInitializationContents->SetVisible(blocks);
    const bool labels = chkIndentCaseLabels->Checked();
    chkIndentCaseElse->SetVisible(labels);
    chkIndentCaseElseContents->SetVisible(labels);
    // The bracket row follows the Line breaks page's keep flag, not any box on this page.
    chkIndentBrackets->SetVisible(FReflowKeep);
    // gbGeneral is left out because none of its rows are ever hidden; the others are refitted so
    // they shrink or grow with their visible rows, including while hidden.
    for (TWinControl* group : {gbCase, gbStatements, gbContinuations, gbDeclarations})
        FitToAlignedChildren(group);
}

void TFmtIndentFrame::chkIndentBlockContentsClick(TObject* Sender)
{
    (void)Sender;
    // The click only triggers a re-gate; UpdateGating rereads every box, so Sender is not needed.
    UpdateGating();
}

void TFmtIndentFrame::chkIndentCaseLabelsClick(TObject* Sender)
{
    (void)Sender;
    UpdateGating();
}

host::ota::TCustomFrameClass TIndentOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtIndentFrame>();
}

// The caption goes through Tr with the key's English text, so it follows the chosen language.
std::u16string TIndentOptionsPage::PageLeafCaption() { return Tr(u"page.indentation"); }

} // namespace kavo::ide
