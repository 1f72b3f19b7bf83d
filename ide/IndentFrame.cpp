#include "ide/IndentFrame.h"

#include "ide/Loc.h"

namespace kavo::ide {

using namespace platform::vcl;
using namespace formatter;

namespace {

constexpr std::u16string_view CHintIndentBlockContents = uR"md(### Indent block contents

The master switch of the indentation: the statements inside `begin ... end`, `try`, `case` and `repeat`, the members of class bodies and the declarations of sections go one indent width deeper. Off, none of these is indented - not even case labels; the line after `then`, `do` or `else` still gets the continuation indent.

```pascal
// On                       // Off
begin                       begin
  try                       try
    Run;                    Run;
  finally                   finally
    Stop;                   Stop;
  end;                      end;
end;                        end;
```

> Default: On.)md";

constexpr std::u16string_view CHintIndentComments = uR"md(### Indent comments

Where lines that hold only a comment go. Comments outside any block or section, such as at unit level, keep their place either way.

| Value | Effect |
|---|---|
| No | comment lines keep the indentation they were written with |
| Yes | comment lines are indented like the code around them; a comment right above `else`, `finally` or `except` lines up with that keyword |
| Like code | the same as *Yes* |

> Default: Yes.)md";

constexpr std::u16string_view CHintIndentCompilerDirectives = uR"md(### Indent compiler directives

Lines that start with a compiler directive such as `{$IFDEF}`, `{$ENDIF}` or `{$R+}` are indented like the code around them. Off, they keep the column they were written at, moved along only when the code line before them was moved.

```pascal
// On                       // Off
begin                       begin
  {$IFDEF LOG}              {$IFDEF LOG}
  Log;                        Log;
  {$ENDIF}                  {$ENDIF}
  Run;                        Run;
end;                        end;
```

> Default: Off.)md";

constexpr std::u16string_view CHintIndentCaseContents = uR"md(### Indent case contents

A statement that stands on its own line below its case label goes one indent width deeper than the label. Off, it stands at the label's column. A statement on the label's own line is not moved.

```pascal
// On                       // Off
case K of                   case K of
  1:                          1:
    A;                        A;
  2: B;                       2: B;
end;                        end;
```

> Default: On.)md";

constexpr std::u16string_view CHintIndentCaseLabels = uR"md(### Indent case labels

The labels of a `case` statement go one indent width deeper than the `case` keyword. Off, they stand at the `case` column, and so does the `else` of the case.

```pascal
// On                       // Off
case K of                   case K of
  1:                        1:
    A;                        A;
  2: B;                     2: B;
end;                        end;
```

> Default: On.)md";

constexpr std::u16string_view CHintExtraIndentAfterElseInCase = uR"md(### Extra indent after else in case

The statements of the `else` part of a `case` statement go one indent width deeper than the statements of the other branches.

```pascal
// Off                      // On
case K of                   case K of
  1: A;                       1: A;
  else                        else
    B;                            B;
end;                        end;
```

> Default: Off.)md";

constexpr std::u16string_view CHintIndentCaseElse = uR"md(### Indent else line

Where the `else` of a `case` statement stands: at the column of the labels (on) or at the `case` keyword (off).

```pascal
// On                       // Off
case K of                   case K of
  1: A;                       1: A;
  else                      else
    B;                        B;
end;                        end;
```

> Default: On.)md";

constexpr std::u16string_view CHintIndentCaseElseContents = uR"md(### Indent case-else statements under their own else

Acts only while *Indent else line* is off, so that the `else` stands at the `case` keyword: its statements then go one indent width in from the `else` (on), or stay at the column of the other branches' statements (off).

```pascal
// On                       // Off
case K of                   case K of
  1:                          1:
    A;                          A;
else                        else
  B;                            B;
end;                        end;
```

> Default: On.)md";

constexpr std::u16string_view CHintIndentBeginAndEnd = uR"md(### Indent begin/end lines themselves

A `begin` on its own line after a line that ends in `then`, `do` or `else` - and its `end` - stands at the continuation indent of that line (on) or at that line's own column (off).

```pascal
// On                       // Off
if Ready then               if Ready then
  begin                     begin
    Start;                    Start;
  end;                      end;
```

> Default: On.)md";

constexpr std::u16string_view CHintIndentFunctionImplementationBody = uR"md(### Indent routine body (top-level)

The declarations and the outer `begin ... end` of a routine declared at unit level go one indent width deeper than its header.

```pascal
// Off                      // On
procedure Run;              procedure Run;
var                           var
  I: Integer;                   I: Integer;
begin                         begin
  Work;                         Work;
end;                          end;
```

> Default: Off.)md";

constexpr std::u16string_view CHintIndentInnerFunctionImplementation = uR"md(### Indent nested routine body

The same for routines declared inside another routine: their declarations and outer `begin ... end` go one indent width deeper than their header. While this and *Indent routine body (top-level)* are both off, the header of a nested routine keeps the indentation it was written with.

```pascal
// Off                      // On
procedure Outer;            procedure Outer;
  procedure Inner;          procedure Inner;
  begin                       begin
    Work;                       Work;
  end;                        end;
begin                       begin
  Inner;                      Inner;
end;                        end;
```

> Default: Off.)md";

constexpr std::u16string_view CHintIndentInitializationContents = uR"md(### Indent initialization/finalization contents

The statements after `initialization` and `finalization` go one indent width deeper. Off, they keep the indentation they were written with.

```pascal
// On                       // Off (as written)
initialization              initialization
  Prepare;                  Prepare;
finalization                finalization
  Cleanup;                  Cleanup;
```

> Default: Off.)md";

constexpr std::u16string_view CHintDecreaseLabelsIndent = uR"md(### Decrease labels indent

Moves the lines of `goto` labels inside statement blocks out to the left of the statements around them. Lines inside a `case` statement and declarations are never taken as labels.

| Value | Effect |
|---|---|
| No | a label line is indented like the statements around it |
| By one indent | one indent width to the left of the statements |
| To block indent | at the column of the line that opened the block, such as its `begin` |

> Default: No.)md";

constexpr std::u16string_view CHintIndentAfterSections = uR"md(### Indent after sections

`interface` and `implementation` open one more indentation level for the lines that follow them. That level ends at the first section word (`uses`, `type`, `const`, `var` ...), routine header, `begin`, `end`, `initialization` or `finalization`, so in most units it reaches only lines such as an `exports` clause; sections and routines stay at unit level.

```pascal
// Off                      // On
implementation              implementation
exports                       exports
Run;                          Run;
var                         var
  Count: Integer;             Count: Integer;
```

> Default: Off.)md";

constexpr std::u16string_view CHintIndentNestedSections = uR"md(### Indent type/const sections in class bodies

The declarations of a `type`, `const` or `var` section inside a class or record body go one indent width deeper than the section word. The section ends at the next visibility word.

```pascal
// Off                      // On
type                        type
  TFoo = class                TFoo = class
  private                     private
    const                       const
    Max = 3;                      Max = 3;
  public                      public
    procedure Run;              procedure Run;
  end;                        end;
```

> Default: Off.)md";

constexpr std::u16string_view CHintIndentRoutineDirectives = uR"md(### Indent directive lines under their routine header

Lines that hold only routine directives such as `inline;` or `overload;` below a routine header go one continuation indent deeper than the header.

```pascal
// Off                      // On
procedure Run;              procedure Run;
inline;                       inline;
overload;                     overload;
```

> Default: Off.)md";

constexpr std::u16string_view CHintContinuationIndent = uR"md(### Continuation indent

Columns added for a line that continues the one before it: the statement after a line ending in `then`, `do` or `else`, the later lines of a condition or an assignment spread over several lines, and lines inside open brackets. Values from 1 to 64.

```pascal
// Continuation indent 2    // Continuation indent 4
if Ready then               if Ready then
  Start;                        Start;
Send(Value,                 Send(Value,
  'text');                      'text');
```

> Default: 2.)md";

constexpr std::u16string_view CHintDoNotIndentAfterPos = uR"md(### No indent from column

An upper limit for the indentation of re-indented lines: a line nested so deeply that it would start further right starts at this column instead. Values from 1 to 100000.

```pascal
// No indent from column 40 // No indent from column 8
begin                       begin
  if A then                   if A then
    if B then                   if B then
      if C then                   if C then
        if D then                   if D then
          Run;                      Run;
end;                        end;
```

> Default: 40.)md";

constexpr std::u16string_view CHintIndentBrackets = uR"md(### Indent multi-line brackets

Acts only while *Keep user line breaks* is on (Line breaks page): a line that continues inside open brackets keeps the indentation of its statement plus one indent width for every bracket still open. Otherwise such a line starts at the line that opened the bracket plus the continuation indent, or just after the bracket with *Block indent*.

```pascal
// Off                      // On
Show(Format('%d',           Show(Format('%d',
  [N]));                        [N]));
```

> Default: Off.)md";

constexpr std::u16string_view CHintAlignAtOpenBracket = uR"md(### Block indent

A line that continues inside a bracket is aligned with the column just after the opening bracket, instead of the line that opened it plus the continuation indent. No effect while *Keep user line breaks* and *Indent multi-line brackets* are both on.

```pascal
// Off                      // On
Send(Value,                 Send(Value,
  'text');                       'text');
```

> Default: Off.)md";

} // namespace

void TFmtIndentFrame::LoadForm()
{
    TFormBuilder build(this, FBindings);

    gbGeneral = build.Group(sbContent, u"gbGeneral", u"Basics");
    chkIndentBlockContents =
        build.Check(gbGeneral, u"chkIndentBlockContents", u"Indent block contents (begin/end, try, case, repeat)",
                    CHintIndentBlockContents, sfIndentBlockContents);
    chkIndentBlockContents->OnClick = [this](TObject* Sender) { chkIndentBlockContentsClick(Sender); };
    auto comments = build.ComboRow(gbGeneral, u"pnlIndentComments", u"lblIndentComments", u"Indent comments:",
                                   u"cmbIndentComments", u"No\r\nYes\r\nLike code", CHintIndentComments,
                                   sfIndentComments, TItemMap::ByOrdinal(CEnumCount<TIndentComments>));
    pnlIndentComments = comments.Panel;
    lblIndentComments = comments.Label;
    cmbIndentComments = comments.Combo;
    chkIndentCompilerDirectives =
        build.Check(gbGeneral, u"chkIndentCompilerDirectives", u"Indent compiler directives ({$IFDEF} ...)",
                    CHintIndentCompilerDirectives, sfIndentCompilerDirectives);

    gbCase = build.Group(sbContent, u"gbCase", u"Case statements");
    chkIndentCaseContents = build.Check(gbCase, u"chkIndentCaseContents", u"Indent case contents",
                                        CHintIndentCaseContents, sfIndentCaseContents);
    chkIndentCaseLabels =
        build.Check(gbCase, u"chkIndentCaseLabels", u"Indent case labels", CHintIndentCaseLabels, sfIndentCaseLabels);
    chkIndentCaseLabels->OnClick = [this](TObject* Sender) { chkIndentCaseLabelsClick(Sender); };
    chkExtraIndentAfterElseInCase =
        build.Check(gbCase, u"chkExtraIndentAfterElseInCase", u"Extra indent after else in case",
                    CHintExtraIndentAfterElseInCase, sfExtraIndentAfterElseInCase);
    chkIndentCaseElse =
        build.Check(gbCase, u"chkIndentCaseElse", u"Indent else line (unchecked: else at the case keyword)",
                    CHintIndentCaseElse, sfIndentCaseElse);
    chkIndentCaseElseContents =
        build.Check(gbCase, u"chkIndentCaseElseContents", u"Indent case-else statements under their own else",
                    CHintIndentCaseElseContents, sfIndentCaseElseContents, true);

    gbStatements = build.Group(sbContent, u"gbStatements", u"Statements");
    chkIndentBeginAndEnd = build.Check(gbStatements, u"chkIndentBeginAndEnd", u"Indent begin/end lines themselves",
                                       CHintIndentBeginAndEnd, sfIndentBeginAndEnd);
    chkIndentFunctionImplementationBody =
        build.Check(gbStatements, u"chkIndentFunctionImplementationBody", u"Indent routine body (top-level)",
                    CHintIndentFunctionImplementationBody, sfIndentFunctionImplementationBody);
    chkIndentInnerFunctionImplementation =
        build.Check(gbStatements, u"chkIndentInnerFunctionImplementation", u"Indent nested routine body",
                    CHintIndentInnerFunctionImplementation, sfIndentInnerFunctionImplementation);
    chkIndentInitializationContents =
        build.Check(gbStatements, u"chkIndentInitializationContents", u"Indent initialization/finalization contents",
                    CHintIndentInitializationContents, sfIndentInitializationContents);
    auto labels = build.ComboRow(gbStatements, u"pnlDecreaseLabelsIndent", u"lblDecreaseLabelsIndent",
                                 u"Decrease labels indent:", u"cmbDecreaseLabelsIndent",
                                 u"No\r\nBy one indent\r\nTo block indent", CHintDecreaseLabelsIndent,
                                 sfDecreaseLabelsIndent, TItemMap::ByOrdinal(CEnumCount<TUnindent>));
    pnlDecreaseLabelsIndent = labels.Panel;
    lblDecreaseLabelsIndent = labels.Label;
    cmbDecreaseLabelsIndent = labels.Combo;

    gbDeclarations = build.Group(sbContent, u"gbDeclarations", u"Declarations");
    chkIndentAfterSections =
        build.Check(gbDeclarations, u"chkIndentAfterSections",
                    u"Indent after sections (interface/implementation/type/var)", CHintIndentAfterSections,
                    sfIndentAfterSections, true);
    chkIndentNestedSections =
        build.Check(gbDeclarations, u"chkIndentNestedSections",
                    u"Indent type/const sections inside a class or record body", CHintIndentNestedSections,
                    sfIndentNestedSections, true);
    chkIndentRoutineDirectives =
        build.Check(gbDeclarations, u"chkIndentRoutineDirectives",
                    u"Indent directive lines under their routine header (inline, overload)",
                    CHintIndentRoutineDirectives, sfIndentRoutineDirectives, true);

    gbContinuations = build.Group(sbContent, u"gbContinuations", u"Continuation lines");
    auto continuation =
        build.EditRow(gbContinuations, u"pnlContinuationIndent", u"lblContinuationIndent", u"Continuation indent:",
                      u"edtContinuationIndent", CHintContinuationIndent, sfContinuationIndent);
    pnlContinuationIndent = continuation.Panel;
    lblContinuationIndent = continuation.Label;
    edtContinuationIndent = continuation.Edit;
    auto cap = build.EditRow(gbContinuations, u"pnlDoNotIndentAfterPos", u"lblDoNotIndentAfterPos",
                             u"No indent from column:", u"edtDoNotIndentAfterPos", CHintDoNotIndentAfterPos,
                             sfDoNotIndentAfterPos);
    pnlDoNotIndentAfterPos = cap.Panel;
    lblDoNotIndentAfterPos = cap.Label;
    edtDoNotIndentAfterPos = cap.Edit;
    chkIndentBrackets = build.Check(gbContinuations, u"chkIndentBrackets", u"Indent multi-line brackets (...) / [...]",
                                    CHintIndentBrackets, sfIndentBrackets);
    chkAlignAtOpenBracket = build.Check(
        gbContinuations, u"chkAlignAtOpenBracket",
        u"Block indent: align continuation lines with the column after the opening bracket", CHintAlignAtOpenBracket,
        sfAlignAtOpenBracket, true);

    // This page is taller than the options area, which then shows a scroll
    // bar beside it; the two lists are narrowed by its width to stay whole.
    for (TComboBox* combo : {cmbIndentComments, cmbDecreaseLabelsIndent})
        combo->SetWidth(TFormBuilder::CControlWidth - ScrollBarSize);

    for (TWinControl* group : {gbGeneral, gbCase, gbStatements, gbDeclarations, gbContinuations})
        FitToAlignedChildren(group);

    mBefore->Lines()->SetText(
        u"unit Demo;\r\ninterface\r\ntype\r\nTFoo = class\r\nprivate\r\nFValue: Integer;\r\npublic\r\n"
        u"procedure Bar;\r\nend;\r\nimplementation\r\nprocedure TFoo.Bar;\r\nlabel Done;\r\nbegin\r\n"
        u"{$IFDEF LOGGING}\r\ntry\r\n{$ENDIF}\r\ncase FValue of\r\n0: goto Done;\r\nelse\r\nSend(FValue,\r\n"
        u"'text');\r\nend;\r\nDone:\r\nClose;\r\n{$IFDEF LOGGING}\r\nfinally\r\nFlush;\r\nend;\r\n{$ENDIF}\r\n"
        u"end;\r\ninitialization\r\nPrepare;\r\nfinalization\r\nCleanup;\r\nend.");
}

void TFmtIndentFrame::LoadFromSettings(const TFormatterSettings& ASettings)
{
    FBindings.Load(ASettings);
    FReflowKeep = EffectiveReflowKeep(ASettings);
    UpdateGating();
}

void TFmtIndentFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

bool TFmtIndentFrame::ValidateContents(String& AError)
{
    return ValidateNumbers(
        {
            {edtContinuationIndent, sfContinuationIndent, u"val.indent.continuation",
             u"The continuation indent must be a positive integer."},
            {edtDoNotIndentAfterPos, sfDoNotIndentAfterPos, u"val.indent.capcolumn",
             u"The column cap (no indent past) must be a positive integer."},
        },
        AError);
}

void TFmtIndentFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

void TFmtIndentFrame::ReflowMasterChanged(bool AKeep)
{
    FReflowKeep = AKeep;
    UpdateGating();
}

void TFmtIndentFrame::UpdateGating()
{
    const bool blocks = chkIndentBlockContents->Checked();
    gbCase->SetVisible(blocks);
    gbDeclarations->SetVisible(blocks);
    chkIndentInitializationContents->SetVisible(blocks);
    const bool labels = chkIndentCaseLabels->Checked();
    chkIndentCaseElse->SetVisible(labels);
    chkIndentCaseElseContents->SetVisible(labels);
    chkIndentBrackets->SetVisible(FReflowKeep);
    for (TWinControl* group : {gbCase, gbStatements, gbContinuations, gbDeclarations})
        FitToAlignedChildren(group);
}

void TFmtIndentFrame::chkIndentBlockContentsClick(TObject* Sender)
{
    (void)Sender;
    UpdateGating();
}

void TFmtIndentFrame::chkIndentCaseLabelsClick(TObject* Sender)
{
    (void)Sender;
    UpdateGating();
}

platform::ota::TCustomFrameClass TIndentOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtIndentFrame>();
}

std::u16string TIndentOptionsPage::PageLeafCaption() { return Tr(u"page.indentation", u"Indentation"); }

} // namespace kavo::ide
