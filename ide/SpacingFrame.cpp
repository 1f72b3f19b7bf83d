/*
 * Builds the Spacing options frame. LoadForm creates five group boxes in sbContent and fills each
 * with combo rows or check boxes, each tied to a settings field through FBindings. It then sizes
 * the groups and puts a sample source into mBefore. Loading, reading back and resetting all go
 * through FBindings alone. TSpacingOptionsPage gives the IDE this frame class and a localized
 * caption.
 */
#include "ide/SpacingFrame.h"

#include "ide/Loc.h"

namespace kavo::ide {

using namespace host::vcl;
using namespace formatter;

namespace {

// The seven lists of TUseSpace; no selection reads as "Unchanged".

TItemMap SpaceMap() { return TItemMap::ByOrdinalOr(CEnumCount<TUseSpace>, spAsIs); }

} // namespace

void TFmtSpacingFrame::LoadForm()
{
    // The builder records every row and check box in FBindings against its settings field; that is
    // how Load and Read reach them.
    TFormBuilder build(this, FBindings);
    // Control names come from the stem, e.g. "Colon" gives pnlColon, lblColon and cmbColon. The
    // label and combo are returned into the frame's fields through the reference parameters.
    auto row = [&](TWinControl* AGroup, std::u16string_view AStem, TSettingsFieldId AField, TItemMap AMap,
                   TLabel*& ALabelControl, TComboBox*& ACombo) {
        const String stem(AStem);
        auto r = build.ComboRow(AGroup, u"pnl" + stem, u"lbl" + stem, u"cmb" + stem, AField, std::move(AMap));
        ALabelControl = r.Label;
        ACombo = r.Combo;
    };

    gbGeneral = build.Group(sbContent, u"gbGeneral");
    // SpaceMap is called once per row because each row takes its map by value and moves it.
    row(gbGeneral, u"Colon", sfColonSpaces, SpaceMap(), lblColon, cmbColon);
    row(gbGeneral, u"ColonFormat", sfColonInFormatSpaces, SpaceMap(), lblColonFormat, cmbColonFormat);
    row(gbGeneral, u"Comma", sfCommaSpaces, SpaceMap(), lblComma, cmbComma);
    row(gbGeneral, u"Semicolon", sfSemicolonSpaces, SpaceMap(), lblSemicolon, cmbSemicolon);

    gbOperators = build.Group(sbContent, u"gbOperators");
    row(gbOperators, u"Assign", sfAssignSpaces, SpaceMap(), lblAssign, cmbAssign);
    row(gbOperators, u"Math", sfMathOperatorSpaces, SpaceMap(), lblMath, cmbMath);
    row(gbOperators, u"Unary", sfUnaryPreOperatorSpaces, SpaceMap(), lblUnary, cmbUnary);

    gbBrackets = build.Group(sbContent, u"gbBrackets");
    chkSquare = build.Check(gbBrackets, u"chkSquare", sfSquareBracketSpaces);
    chkRound = build.Check(gbBrackets, u"chkRound", sfBracketSpaces);
    chkTemplate = build.Check(gbBrackets, u"chkTemplate", sfTemplateBracketSpaces);
    chkSpaceAfterFunction = build.Check(gbBrackets, u"chkSpaceAfterFunction", sfSpaceAfterFunction);

    gbComments = build.Group(sbContent, u"gbComments");
    row(gbComments, u"CommentInline", sfCommentStartInlineSpaces, SpaceMap(), lblCommentInline, cmbCommentInline);
    // The comment-brace and conflict lists use the plain ordinal map of their own enum, without
    // SpaceMap's fallback to spAsIs.
    row(gbComments, u"CommentBraces", sfCommentBracesSpaces, TItemMap::ByOrdinal(CEnumCount<TInnerOuterSpace>),
        lblCommentBraces, cmbCommentBraces);

    gbConflict = build.Group(sbContent, u"gbConflict");
    row(gbConflict, u"Conflict", sfResolveSpaceConflictAs, TItemMap::ByOrdinal(CEnumCount<TSpaceConflict>),
        lblConflict, cmbConflict);

    // Each group is fitted only after all its children exist.
    for (TWinControl* group : {gbGeneral, gbOperators, gbBrackets, gbComments, gbConflict})
        FitToAlignedChildren(group);

    // The sample holds colons, commas, semicolons, :=, arithmetic, unary minus, square, round and
    // generic brackets, and brace and // comments.
    mBefore->Lines()->SetText(
        u"{  Box header  }\r\ntype\r\nTList<T: TCollectionItem> = class\r\n"
        u"procedure Add(S: TArray<Char>= []);\r\nend;\r\nprocedure Demo\r\n(a,b:Integer;c:string);\r\nvar\r\n"
        u"arr:array[0..9] of Integer;\r\nx:Integer;\r\nbegin\r\nx:=a+b*2;\r\nx:=-a;\r\narr[0]:=list.Count;\r\n"
        u"Foo(a,b);\r\nWriteln(x:8:2);{brace}\r\nx:=x+1;//inline\r\nend;");
}

void TFmtSpacingFrame::LoadFromSettings(const TFormatterSettings& ASettings) { FBindings.Load(ASettings); }

void TFmtSpacingFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

// Only the controls change; the settings record is written only when ReadIntoSettings is called.
void TFmtSpacingFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

host::ota::TCustomFrameClass TSpacingOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtSpacingFrame>();
}

std::u16string TSpacingOptionsPage::PageLeafCaption() { return Tr(u"page.spacing"); }

} // namespace kavo::ide
