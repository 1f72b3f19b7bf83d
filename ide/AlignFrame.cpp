#include "ide/AlignFrame.h"

#include "ide/Loc.h"

namespace kavo::ide {

using namespace platform::vcl;
using formatter::TFormatterSettings;

namespace {

// ---- hints (markdown; lines end in CR LF)

constexpr std::u16string_view CHintChkPreserveManualColumns =
    u"### Keep hand-set columns\r\n"
    u"\r\n"
    u"A run of two or more blanks or tabs that you put before a comment, an `=` or a `:` is kept as it "
    u"is, so columns lined up by hand survive the spacing rules. A single blank is treated as usual. This "
    u"acts even while every alignment case is off.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Off                        // On\r\n"
    u"Alpha = 1; // first           Alpha      = 1;   // first\r\n"
    u"Beta = 22; // second          Beta       = 22;  // second\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: Off.";

constexpr std::u16string_view CHintChkAssignments =
    u"### Align assignments\r\n"
    u"\r\n"
    u"Lines up the `:=` of neighbouring assignments in one column. The `:=` of a `for` loop never takes "
    u"part. A group ends at a blank line, at a line that starts with `begin`, `end` or a conditional "
    u"directive, and at a line without `:=` (see *Max. bridged lines*).\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Off                        // On\r\n"
    u"X := 1;                       X    := 1;\r\n"
    u"Long := 2;                    Long := 2;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: Off.";

constexpr std::u16string_view CHintChkComments =
    u"### Align end-of-line comments\r\n"
    u"\r\n"
    u"Lines up the comments that end neighbouring lines of code in one column.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Off                        // On\r\n"
    u"X := 1; // first              X := 1;    // first\r\n"
    u"Long := 2; // second          Long := 2; // second\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: Off.";

constexpr std::u16string_view CHintChkConst =
    u"### Constants (=)\r\n"
    u"\r\n"
    u"Lines up the `=` of the declarations in a `const` section.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Off                        // On\r\n"
    u"Alpha = 1;                    Alpha = 1;\r\n"
    u"Beta = 22;                    Beta  = 22;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: Off.";

constexpr std::u16string_view CHintChkInit =
    u"### Initializations (=)\r\n"
    u"\r\n"
    u"Lines up the `=` of initialised variables (`var X: Integer = 5;`) and of initialised record and "
    u"class fields. Also acts while *Colons before type names* is on.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Off                        // On\r\n"
    u"X: Integer = 5;               X: Integer   = 5;\r\n"
    u"Name: string = 'a';           Name: string = 'a';\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: Off.";

constexpr std::u16string_view CHintChkTypeDefs =
    u"### Type definitions (=)\r\n"
    u"\r\n"
    u"Lines up the `=` of the declarations in a `type` section.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Off                        // On\r\n"
    u"TName = string;               TName   = string;\r\n"
    u"TLongId = Integer;            TLongId = Integer;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: Off.";

constexpr std::u16string_view CHintChkTypeNames =
    u"### Type names (after :)\r\n"
    u"\r\n"
    u"Lines up the types after the `:` of `var` and `const` declarations and of record and class fields; "
    u"each colon stays with its name. Also acts while *Colons before type names* is on.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Off                        // On\r\n"
    u"X: Integer;                   X:    Integer;\r\n"
    u"Name: string;                 Name: string;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: Off.";

constexpr std::u16string_view CHintChkParamTypes =
    u"### Parameter types\r\n"
    u"\r\n"
    u"Lines up the types after the `:` of parameters written one per line in a routine heading that spans "
    u"several lines. The line with the opening bracket does not take part, and a line that starts with "
    u"`const` or `var` ends the group. Also acts while *Colons before type names* is on.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Off                        // On\r\n"
    u"procedure Put(Key: string;    procedure Put(Key: string;\r\n"
    u"  Value: Integer;               Value:   Integer;\r\n"
    u"  Enabled: Boolean);            Enabled: Boolean);\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: Off.";

constexpr std::u16string_view CHintChkProperties =
    u"### Properties\r\n"
    u"\r\n"
    u"Lines up the types after the `:` of neighbouring property declarations.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// On\r\n"
    u"property Count:    Integer read FCount;\r\n"
    u"property LongName: string read FName;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: Off.";

constexpr std::u16string_view CHintChkTypeColon =
    u"### Colons before type names\r\n"
    u"\r\n"
    u"Aligns type names, parameter types and initializations together: the formatter acts as if those "
    u"three cases were on. While this is on their three boxes are hidden; their own settings are kept and "
    u"count again once it is off.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// On\r\n"
    u"X:    Integer = 5;\r\n"
    u"Name: string  = 'a';\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: Off.";

constexpr std::u16string_view CHintEdtMaxColumn =
    u"### Anchor maximum column\r\n"
    u"\r\n"
    u"The highest column, counted from 0 at the start of the line, to which an alignment point is padded. "
    u"A line whose point already lies at or beyond it keeps a single blank. Allowed values: 1 to 100000.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Max. column 8, assignments aligned\r\n"
    u"A       := 1;\r\n"
    u"VeryLongName := 2;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 60.";

constexpr std::u16string_view CHintEdtMaxUnaligned =
    u"### Max. bridged lines\r\n"
    u"\r\n"
    u"How many lines without an alignment point a group may bridge. With 0 any such line - a comment "
    u"line, for example - ends the group. Blank lines and lines that start with `begin`, `end` or a "
    u"conditional directive always end it. Allowed values: 0 to 100000.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// 0                          // 1\r\n"
    u"A: Integer;                   A:        Integer;\r\n"
    u"// note                       // note\r\n"
    u"LongName: string;             LongName: string;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 0.";


constexpr const char16_t* CSample = u"type\r\n"
                                    u"TColor = (clRed, clGreen);\r\n"
                                    u"TName = string;\r\n"
                                    u"TId = Integer;\r\n"
                                    u"const\r\n"
                                    u"Alpha      = 1;   // hand-aligned\r\n"
                                    u"Beta = 22;        // columns\r\n"
                                    u"{$IFDEF WIDE}\r\n"
                                    u"Gamma = 333;\r\n"
                                    u"{$ENDIF}\r\n"
                                    u"var\r\n"
                                    u"x: Integer;\r\n"
                                    u"yy: string;\r\n"
                                    u"zzz: Boolean;\r\n"
                                    u"begin\r\n"
                                    u"x := 1; // first\r\n"
                                    u"yy := 'hi'; // second\r\n"
                                    u"zzz := True; // third\r\n"
                                    u"end;";

} // namespace

void TFmtAlignFrame::LoadForm()
{
    using namespace formatter;
    TFormBuilder form(this, FBindings);

    chkPreserveManualColumns = form.Check(
        sbContent, u"chkPreserveManualColumns",
        u"Keep hand-set columns (do not collapse multiple spaces before a comment, = or :)",
        String(CHintChkPreserveManualColumns), sfPreserveManualColumns, true);

    gbCases = form.Group(sbContent, u"gbCases", u"Align cases");
    struct TCase {
        TCheckBox*& Box;
        const char16_t* Name;
        const char16_t* Caption;
        std::u16string_view Hint;
        TSettingsFieldId Field;
    };
    const TCase cases[] = {
        {chkAssignments, u"chkAssignments", u"Assignments (:=)", CHintChkAssignments, sfAlignAssignments},
        {chkComments, u"chkComments", u"End-of-line comments", CHintChkComments, sfAlignEndOfLineComments},
        {chkConst, u"chkConst", u"Constants (=)", CHintChkConst, sfAlignConst},
        {chkInit, u"chkInit", u"Initializations (=)", CHintChkInit, sfAlignInitializations},
        {chkTypeDefs, u"chkTypeDefs", u"Type definitions (=)", CHintChkTypeDefs, sfAlignTypeDefs},
        {chkTypeNames, u"chkTypeNames", u"Type names (after :)", CHintChkTypeNames, sfAlignTypeNames},
        {chkParamTypes, u"chkParamTypes", u"Parameter types", CHintChkParamTypes, sfAlignParameterTypes},
        {chkProperties, u"chkProperties", u"Properties", CHintChkProperties, sfAlignProperties},
    };
    for (const TCase& c : cases) {
        c.Box = form.Check(gbCases, c.Name, c.Caption, String(c.Hint), c.Field);
        c.Box->OnClick = [this](TObject* Sender) { chkAlignCaseClick(Sender); };
    }

    gbGeneral = form.Group(sbContent, u"gbGeneral", u"Limits and coupling");
    chkTypeColon =
        form.Check(gbGeneral, u"chkTypeColon",
                   u"Colons before type names (couples parameter types / type names / initializations)",
                   String(CHintChkTypeColon), sfAlignTypeColon, true);
    chkTypeColon->OnClick = [this](TObject* Sender) { chkTypeColonClick(Sender); };
    const auto maxColumn = form.EditRow(gbGeneral, u"pnlMaxColumn", u"lblMaxColumn", u"Max. column:",
                                        u"edtMaxColumn", String(CHintEdtMaxColumn), sfAlignMaxColumn);
    pnlMaxColumn = maxColumn.Panel;
    lblMaxColumn = maxColumn.Label;
    edtMaxColumn = maxColumn.Edit;
    const auto maxUnaligned = form.EditRow(gbGeneral, u"pnlMaxUnaligned", u"lblMaxUnaligned", u"Max. bridged lines:",
                                           u"edtMaxUnaligned", String(CHintEdtMaxUnaligned), sfAlignMaxUnalignedLines);
    pnlMaxUnaligned = maxUnaligned.Panel;
    lblMaxUnaligned = maxUnaligned.Label;
    edtMaxUnaligned = maxUnaligned.Edit;

    // "\n" becomes a line break when the frame is localised.
    lblNote = form.Note(sbContent, u"lblNote",
                        u"The whole category is off by default.\\n\\nWhen enabled, a dedicated pass aligns similar "
                        u"lines into columns - without moving tokens or exceeding line breaks.");
    lblNote->SetHeight(64);

    FitToAlignedChildren(gbCases);
    FitToAlignedChildren(gbGeneral);
    mBefore->Lines()->SetText(CSample);
}

void TFmtAlignFrame::LoadFromSettings(const TFormatterSettings& ASettings)
{
    FBindings.Load(ASettings);
    UpdateGating();
}

void TFmtAlignFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

bool TFmtAlignFrame::ValidateContents(String& AError)
{
    using namespace formatter;
    return ValidateNumbers(
        {
            {edtMaxColumn, sfAlignMaxColumn, u"val.align.maxcolumn",
             u"The maximum column must be a positive integer.", 0},
            {edtMaxUnaligned, sfAlignMaxUnalignedLines, u"val.align.maxunaligned",
             u"The maximum number of bridged lines must be >= 0.", -1},
        },
        AError);
}

void TFmtAlignFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

void TFmtAlignFrame::UpdateGating()
{
    const bool coupled = chkTypeColon->Checked();
    for (TCheckBox* box : {chkInit, chkTypeNames, chkParamTypes})
        box->SetVisible(!coupled);
    bool anyCase = coupled;
    for (TCheckBox* box : {chkAssignments, chkComments, chkConst, chkInit, chkTypeDefs, chkTypeNames, chkParamTypes,
                           chkProperties})
        anyCase = anyCase || box->Checked();
    pnlMaxColumn->SetVisible(anyCase);
    pnlMaxUnaligned->SetVisible(anyCase);
    FitToAlignedChildren(gbCases);
    FitToAlignedChildren(gbGeneral);
}

void TFmtAlignFrame::chkTypeColonClick(TObject*) { UpdateGating(); }

void TFmtAlignFrame::chkAlignCaseClick(TObject*) { UpdateGating(); }

platform::ota::TCustomFrameClass TAlignOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtAlignFrame>();
}

std::u16string TAlignOptionsPage::PageLeafCaption() { return Tr(u"page.alignment", u"Alignment"); }

} // namespace kavo::ide
