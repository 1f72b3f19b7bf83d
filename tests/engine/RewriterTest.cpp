// Indentation rules of the re-indentation pass, by construct.

#include "RewriterHarness.h"
#include "engine/Reindenter.h"

using namespace kavo::formatter;
using namespace kavo::formatter::testing;

namespace {

// Every line starts at column 0, so each column in CSmallUnitOut comes from the pass. The unit
// holds a class with visibility sections, a routine with var, an if with else and a case with
// labels and an else, which the variant runs below change.
const std::vector<std::string> CSmallUnit = {
    "unit Foo;",
    "interface",
    "uses",
    "SysUtils;",
    "type",
    "TFoo = class",
    "private",
    "FX: Integer;",
    "public",
    "procedure Bar;",
    "end;",
    "implementation",
    "procedure TFoo.Bar;",
    "var",
    "I: Integer;",
    "begin",
    "if A then",
    "X := 1",
    "else",
    "X := 2;",
    "case X of",
    "1:",
    "Y;",
    "2: Z;",
    "else",
    "W;",
    "end;",
    "end;",
    "end.",
};

// The small unit with the defaults: columns 0 to 6.
const std::vector<std::string> CSmallUnitOut = {
    "unit Foo;",
    "interface",
    "uses",
    "  SysUtils;",
    "type",
    "  TFoo = class",
    "  private",
    "    FX: Integer;",
    "  public",
    "    procedure Bar;",
    "  end;",
    "implementation",
    "procedure TFoo.Bar;",
    "var",
    "  I: Integer;",
    "begin",
    "  if A then",
    "    X := 1",
    "  else",
    "    X := 2;",
    "  case X of",
    "    1:",
    "      Y;",
    "    2: Z;",
    "    else",
    "      W;",
    "  end;",
    "end;",
    "end.",
};

} // namespace

// With the defaults the visibility words stand at the class line's 2 with members at 4, the
// routine's header, var, begin and end stay at 0, and the case else joins the labels at 4 with its
// statement W at 6, level with Y.
TEST(Reindent, SmallUnitAndItsVariants)
{
    // IndentCaseElse off: the case else at the case line, its statement at
    // the case line + one step (IndentCaseElseContents is on).
    std::vector<std::string> caseElseOff = CSmallUnitOut;
    // Index 24 is the case else and 25 its statement W: the else drops to the case's column 2, and
    // W to 4.
    caseElseOff[24] = "  else";
    caseElseOff[25] = "    W;";
    // IndentFunctionImplementationBody on: var, begin and the routine's end
    // one step in, and everything between them with them.
    std::vector<std::string> bodies = CSmallUnitOut;
    // Indices 13 to 27 run from the routine's var through its end; the header at 12 and the unit's
    // end. at 28 stay at 0, and every line between gains two.
    for (size_t i = 13; i <= 27; ++i) bodies[i] = "  " + bodies[i];

    // Three runs of the same unit, one setting changed in each; every expected output must also be
    // a fixed point.
    RunCases({
        {"defaults", {}, CSmallUnit, CSmallUnitOut},
        {"case else at the case line", [](TFormatterSettings& s) { s.IndentCaseElse = false; }, CSmallUnit,
         caseElseOff},
        {"routine bodies indented", [](TFormatterSettings& s) { s.IndentFunctionImplementationBody = true; },
         CSmallUnit, bodies},
    });
}

// In the deep-nesting case twenty ifs step by two from 2 to 40, and X under the twentieth stays at
// 40 instead of 42: with the defaults indentation stops growing there.
TEST(Reindent, StatementsAndContinuations)
{
    // IndentBeginAndEnd off puts a begin under if or else at the owner's column, 2, instead of a
    // step in at 4, with its contents one step past the begin.
    auto beginEndOff = [](TFormatterSettings& s) { s.IndentBeginAndEnd = false; };
    // Stray indentation is replaced, not kept: in the first case a begin written at 4 and an end
    // at 8 both go to 0 under the header. In the nested conditional expression two open ifs put
    // the inner else-if chain at 2 + 2 + 2 = 6, and the last else, which closes the outer
    // expression, at 4.
    RunCases({
        {"block", {}, {"procedure P;", "    begin", "X;", "        end;"}, {"procedure P;", "begin", "  X;", "end;"}},
        {"if then else", {}, {"begin", "if A then", "X", "else", "Y;", "end;"},
         {"begin", "  if A then", "    X", "  else", "    Y;", "end;"}},
        {"begin after then, at the continuation", {},
         {"begin", "if A then", "begin", "X;", "end", "else", "begin", "Y;", "end;", "end;"},
         {"begin", "  if A then", "    begin", "      X;", "    end", "  else", "    begin", "      Y;", "    end;",
          "end;"}},
        {"begin after then, at the owner line", beginEndOff,
         {"begin", "if A then", "begin", "X;", "end", "else", "begin", "Y;", "end;", "end;"},
         {"begin", "  if A then", "  begin", "    X;", "  end", "  else", "  begin", "    Y;", "  end;", "end;"}},
        {"end else begin", {}, {"begin", "if A then begin", "X;", "end else begin", "Y;", "end;", "end;"},
         {"begin", "  if A then begin", "    X;", "  end else begin", "    Y;", "  end;", "end;"}},
        {"while, for and with", {},
         {"begin", "while A do", "X;", "for I := 1 to 2 do", "with R do", "Y;", "Z;", "end;"},
         {"begin", "  while A do", "    X;", "  for I := 1 to 2 do", "    with R do", "      Y;", "  Z;", "end;"}},
        {"try except and finally", {},
         {"begin", "try", "X;", "except", "Y;", "end;", "try", "X;", "finally", "Y;", "end;", "end;"},
         {"begin", "  try", "    X;", "  except", "    Y;", "  end;", "  try", "    X;", "  finally", "    Y;",
          "  end;", "end;"}},
        {"repeat until", {}, {"begin", "repeat", "X;", "until A;", "Y;", "end;"},
         {"begin", "  repeat", "    X;", "  until A;", "  Y;", "end;"}},
        {"condition over two lines", {}, {"begin", "if A and", "B then", "C;", "D;", "end;"},
         {"begin", "  if A and", "    B then", "    C;", "  D;", "end;"}},
        // The then stands with the line that starts the condition, even
        // though the condition follows "end else" there.
        {"a then on its own line after end else if A and", {},
         {"begin", "if X then", "begin", "Y;", "end else if A and", "B", "then", "Z;", "end;"},
         {"begin", "  if X then", "    begin", "      Y;", "    end else if A and", "      B", "    then", "      Z;",
          "end;"}},
        {"assignment over two lines", {}, {"begin", "X :=", "1 + 2;", "Y;", "end;"},
         {"begin", "  X :=", "    1 + 2;", "  Y;", "end;"}},
        // A closing word ends an assignment left open before it: the lines
        // after it are no continuation of that assignment.
        {"a closing word ends an open assignment", {},
         {"begin", "if A then begin", "X := 1", "end else begin", "Y := 2", "end;", "try", "Z := 3", "finally",
          "Free;", "end;", "repeat", "W := W + 1", "until (W > 10) or", "Done;", "end;"},
         {"begin", "  if A then begin", "    X := 1", "  end else begin", "    Y := 2", "  end;", "  try", "    Z := 3",
          "  finally", "    Free;", "  end;", "  repeat", "    W := W + 1", "  until (W > 10) or", "    Done;",
          "end;"}},
        {"else-if chain of a conditional expression keeps its count", {},
         {"begin", "X := if A then B", "else if C then D", "else E;", "F;", "end;"},
         {"begin", "  X := if A then B", "    else if C then D", "    else E;", "  F;", "end;"}},
        // The links of an else-if chain count as one expression: the count
        // stays at two through the chain.
        {"else-if chain inside a nested conditional expression", {},
         {"begin", "X := if A then if B then 1", "else if C then 2", "else 3", "else 4;", "Y;", "end;"},
         {"begin", "  X := if A then if B then 1", "      else if C then 2", "      else 3", "    else 4;", "  Y;",
          "end;"}},
        {"continuation widened per open expression if", {},
         {"begin", "X := if A then if B then 1", "else 2", "else 3;", "Y;", "end;"},
         {"begin", "  X := if A then if B then 1", "      else 2", "    else 3;", "  Y;", "end;"}},
        {"statement nested deeper than the cap", {},
         {"begin", "if A then", "if A then", "if A then", "if A then", "if A then", "if A then", "if A then",
          "if A then", "if A then", "if A then", "if A then", "if A then", "if A then", "if A then", "if A then",
          "if A then", "if A then", "if A then", "if A then", "if A then", "X;", "end;"},
         {"begin", "  if A then", "    if A then", "      if A then", "        if A then", "          if A then",
          "            if A then", "              if A then", "                if A then",
          "                  if A then", "                    if A then", "                      if A then",
          "                        if A then", "                          if A then",
          "                            if A then", "                              if A then",
          "                                if A then", "                                  if A then",
          "                                    if A then", "                                      if A then",
          "                                        if A then", "                                        X;",
          "end;"}},
        {"no cap when DoNotIndentAfterPos is below 1",
         [](TFormatterSettings& s) {
             // With the cap off, each then adds the continuation of 20 to the line it ends: if A
             // at 2, if B at 2 + 20 = 22, X at 22 + 20 = 42.
             s.DoNotIndentAfterPos = 0;
             // The block step stays at 2, so the first if still goes to 2; only the lines after a
             // then take the wide step.
             s.ContinuationIndent = 20;
         },
         {"begin", "if A then", "if B then", "X;", "end;"},
         {"begin", "  if A then", "                      if B then", "                                          X;",
          "end;"}},
        {"a whole if on one line starts no condition", {},
         {"begin", "if A then X := 1;", "Y;", "while A do begin", "Z;", "end;", "end;"},
         {"begin", "  if A then X := 1;", "  Y;", "  while A do begin", "    Z;", "  end;", "end;"}},
    });
}

// A line that holds its then or do (if A then begin, for ... do begin) does
// not start a condition spread over several lines.
TEST(Reindent, HeaderLinesWithThenOrDoStartNoCondition)
{
    // After a header ending in then begin or do begin, the next line goes to 4 and an if there
    // puts its statement at 6; nothing counts as a condition left open. Only where the then
    // follows on a later line, as in the bracket case, does B then become a continuation at 4.
    RunCases({
        {"if then begin", {}, {"begin", "if A then begin", "if B then", "C;", "end;", "end."},
         {"begin", "  if A then begin", "    if B then", "      C;", "  end;", "end."}},
        {"for do begin", {}, {"begin", "for I := 1 to N do begin", "if B then", "C;", "end;", "end."},
         {"begin", "  for I := 1 to N do begin", "    if B then", "      C;", "  end;", "end."}},
        {"while do begin", {}, {"begin", "while A do begin", "X := 1;", "Y;", "end;", "end."},
         {"begin", "  while A do begin", "    X := 1;", "    Y;", "  end;", "end."}},
        {"with do begin", {}, {"begin", "with X do begin", "if B then", "C;", "end;", "end."},
         {"begin", "  with X do begin", "    if B then", "      C;", "  end;", "end."}},
        {"then inside brackets does not count", {}, {"begin", "if (A) and", "B then", "C;", "end."},
         {"begin", "  if (A) and", "    B then", "    C;", "end."}},
    });
}

// An else line stands at the column of the if it belongs to, even when that if shares a line with
// its then branch or stands under a loop header.
TEST(Reindent, ElseAfterOneLineIf)
{
    // Under while A do the one-line if goes to 4 and its else too; after the ";" that ends it, Z
    // returns to the loop's 2. In the last case the else if on its own line under an else goes to
    // 4, and its own else follows it there.
    RunCases({
        {"inside a do continuation", {}, {"begin", "while A do", "if B then X", "else Y;", "Z;", "end;"},
         {"begin", "  while A do", "    if B then X", "    else Y;", "  Z;", "end;"}},
        {"after an end inside a loop", {},
         {"begin", "for I := 1 to 2 do", "if B then begin", "X;", "end", "else", "Y;", "Z;", "end;"},
         {"begin", "  for I := 1 to 2 do", "    if B then begin", "      X;", "    end", "    else",
          "      Y;", "  Z;", "end;"}},
        {"else if on its own line after an else", {},
         {"begin", "if A then", "X", "else", "if B then Y", "else Z;", "W;", "end;"},
         {"begin", "  if A then", "    X", "  else", "    if B then Y", "    else Z;", "  W;", "end;"}},
    });
}

// An else belongs to the nearest if that can still take one, as the
// compiler reads it; the thens and elses of conditional expressions and of
// ended statements take no part.
TEST(Reindent, ElsePairsWithTheNearestIf)
{
    // Each case nests one statement if inside another; an else at 2 took the outer if, one at 4
    // the inner. "if A then X; if B then Y" leaves only if B open, so else Z joins it at 4, while
    // an if inside Foo(...) opens nothing and else Y goes to the outer if at 2.
    RunCases({
        {"then and else of an expression on one line", {},
         {"begin", "if P then", "X := if A then B else C", "else Y;", "end;"},
         {"begin", "  if P then", "    X := if A then B else C", "  else Y;", "end;"}},
        // An anonymous method's body inside a conditional expression ends
        // no expression: the else after it is the expression's, not the
        // statement's.
        {"else of an expression after an anonymous method among its arguments", {},
         {"begin", "if C then", "Z := if A then", "Foo(procedure begin X; end)", "else", "1", "else", "W := 3;",
          "end;"},
         {"begin", "  if C then", "    Z := if A then", "      Foo(procedure begin X; end)", "      else", "        1",
          "  else", "    W := 3;", "end;"}},
        {"else of an expression after an anonymous method over lines", {},
         {"begin", "if C then", "Z := if A then", "Foo(procedure", "begin", "X;", "end)", "else", "1", "else",
          "W := 3;", "end;"},
         {"begin", "  if C then", "    Z := if A then", "      Foo(procedure", "        begin", "          X;",
          "        end)", "      else", "        1", "  else", "    W := 3;", "end;"}},
        {"else of an expression whose branch is an anonymous method", {},
         {"begin", "if C then", "Z := if A then", "procedure", "begin", "X;", "end", "else", "nil", "else",
          "W := nil;", "end;"},
         {"begin", "  if C then", "    Z := if A then", "      procedure", "      begin", "        X;", "      end",
          "      else", "        nil", "  else", "    W := nil;", "end;"}},
        {"an if ended by a semicolon on its line takes no else", {},
         {"begin", "if P then", "if A then X; if B then Y", "else Z;", "end;"},
         {"begin", "  if P then", "    if A then X; if B then Y", "    else Z;", "end;"}},
        {"an else on the line pairs with the if on the line", {},
         {"begin", "if P then", "if A then begin X end else Y", "else Z;", "end;"},
         {"begin", "  if P then", "    if A then begin X end else Y", "  else Z;", "end;"}},
        {"an if in brackets opens nothing", {},
         {"begin", "if P then", "Foo(if A then B else C)", "else Y;", "end;"},
         {"begin", "  if P then", "    Foo(if A then B else C)", "  else Y;", "end;"}},
        {"condition started on a label line", {},
         {"begin", "case N of", "1: if A and", "B then X", "else Y;", "2: Z;", "end;", "end;"},
         {"begin", "  case N of", "    1: if A and", "        B then X", "      else Y;", "    2: Z;", "  end;", "end;"}},
        // A mid-line else reads the conditional expressions open where it
        // stands: the else of an expression whose then is on an earlier line
        // pairs with no statement's if, and the one after it, when that
        // expression has closed, does.
        {"a mid-line else of an expression continued from the line before", {},
         {"begin", "if D then", "if C then", "X := if A then 1", "+ 2 else 3", "else", "W := 3;", "end;"},
         {"begin", "  if D then", "    if C then", "      X := if A then 1", "        + 2 else 3", "    else",
          "      W := 3;", "end;"}},
        {"a mid-line else after the expression closed on its line", {},
         {"begin", "if D then", "if C then", "X := if A then 1", "+ 2 else 3 else W := 3", "else V;", "end;"},
         {"begin", "  if D then", "    if C then", "      X := if A then 1", "        + 2 else 3 else W := 3",
          "  else V;", "end;"}},
        {"condition ended behind a comment", {},
         {"begin", "if C then X", "else if A", "{ B } then", "begin", "X;", "end;", "end;"},
         {"begin", "  if C then X", "  else if A", "  { B } then", "    begin", "      X;", "    end;", "end;"}},
    });
}

// A comment line lines up with the else, except or finally below it,
// wherever that one goes.
TEST(Reindent, CommentAboveElseOrHandler)
{
    // The comment // c sits between a label's statement and the case else, so it follows the else:
    // 4 with the defaults, 2 with IndentCaseElse off.
    const std::vector<std::string> caseSrc = {"begin", "case N of", "1: Foo;", "// c", "else", "Bar;", "end;", "end;"};
    // In the if and try cases the comment does not take the continuation the loop or inner if left
    // open at 6; it stands with else, except or finally at 2.
    RunCases({
        {"case else at the labels", {}, caseSrc,
         {"begin", "  case N of", "    1: Foo;", "    // c", "    else", "      Bar;", "  end;", "end;"}},
        {"case else at the case line", [](TFormatterSettings& s) { s.IndentCaseElse = false; }, caseSrc,
         {"begin", "  case N of", "    1: Foo;", "  // c", "  else", "    Bar;", "  end;", "end;"}},
        {"else of an outer if", {}, {"begin", "if A then", "for I := 1 to 2 do", "X", "// c", "else", "Y;", "end;"},
         {"begin", "  if A then", "    for I := 1 to 2 do", "      X", "  // c", "  else", "    Y;", "end;"}},
        {"except after an open continuation", {}, {"begin", "try", "while A do", "X", "// c", "except", "end;", "end;"},
         {"begin", "  try", "    while A do", "      X", "  // c", "  except", "  end;", "end;"}},
        {"finally", {}, {"begin", "try", "X;", "// c", "finally", "Y;", "end;", "end;"},
         {"begin", "  try", "    X;", "  // c", "  finally", "    Y;", "  end;", "end;"}},
        {"finally after an open continuation", {}, {"begin", "try", "if A then", "X", "// c", "finally", "end;", "end;"},
         {"begin", "  try", "    if A then", "      X", "  // c", "  finally", "  end;", "end;"}},
    });
}

// In the record case the variant labels stand level with the case line at 4: a case in a record
// takes no label step. In the nested case the inner case, as a branch statement, goes to 6 and its
// labels to 8.
TEST(Reindent, CaseStatements)
{
    // A label with its statement on the next line, one with it on the same line, and an else with
    // its statement below.
    const std::vector<std::string> src = {"begin", "case X of", "1:", "A;", "2: B;", "else", "C;", "end;", "end;"};
    // Each setting moves one part: labels off puts the labels at the case's 2 with statements at
    // 4; contents off keeps A and C at the labels' 4; the extra else indent puts C at 8, two steps
    // past the else at 4.
    RunCases({
        {"labels not indented", [](TFormatterSettings& s) { s.IndentCaseLabels = false; }, src,
         {"begin", "  case X of", "  1:", "    A;", "  2: B;", "  else", "    C;", "  end;", "end;"}},
        {"contents not indented", [](TFormatterSettings& s) { s.IndentCaseContents = false; }, src,
         {"begin", "  case X of", "    1:", "    A;", "    2: B;", "    else", "    C;", "  end;", "end;"}},
        {"extra indent after else", [](TFormatterSettings& s) { s.ExtraIndentAfterElseInCase = true; }, src,
         {"begin", "  case X of", "    1:", "      A;", "    2: B;", "    else", "        C;", "  end;", "end;"}},
        {"else at the case line, contents at statement level",
         [](TFormatterSettings& s) {
             // With both off the else drops to the case's 2 while C stays at 6, level with the
             // labels' statements rather than one step past the else.
             s.IndentCaseElse = false;
             s.IndentCaseElseContents = false;
         },
         src, {"begin", "  case X of", "    1:", "      A;", "    2: B;", "  else", "      C;", "  end;", "end;"}},
        {"no block indentation at all", [](TFormatterSettings& s) { s.IndentBlockContents = false; }, src,
         {"begin", "case X of", "1:", "A;", "2: B;", "else", "C;", "end;", "end;"}},
        {"multi-line branch", {}, {"begin", "case X of", "1:", "begin", "A;", "end;", "2:", "B;", "end;", "end;"},
         {"begin", "  case X of", "    1:", "      begin", "        A;", "      end;", "    2:", "      B;",
          "  end;", "end;"}},
        {"nested case is the statement of an outer branch", {},
         {"begin", "case X of", "1:", "case Y of", "2: A;", "end;", "3: B;", "end;", "end;"},
         {"begin", "  case X of", "    1:", "      case Y of", "        2: A;", "      end;", "    3: B;", "  end;",
          "end;"}},
        {"if with then at the line end inside a branch", {},
         {"begin", "case X of", "1:", "if A then", "B", "else", "C;", "2: D;", "end;", "end;"},
         {"begin", "  case X of", "    1:", "      if A then", "        B", "      else", "        C;",
          "    2: D;", "  end;", "end;"}},
        {"else after a branch that ended is the case else", {},
         {"begin", "case X of", "1: if A then B;", "else", "C;", "end;", "end;"},
         {"begin", "  case X of", "    1: if A then B;", "    else", "      C;", "  end;", "end;"}},
        {"a case in a record is a variant part", {},
         {"type", "R = record", "case Integer of", "0: (A: Integer);", "1: (B: Byte);", "end;"},
         {"type", "  R = record", "    case Integer of", "    0: (A: Integer);", "    1: (B: Byte);", "  end;"}},
    });
}

// The else of an if inside a case branch lines up with its if, not with the
// case's own else.
TEST(Reindent, ElseOfAnIfInsideACaseBranch)
{
    // Three branches: an if sharing its label's line, an if on the line after its label, and one
    // after the case else, each with its else on the next line. By default all three elses go to
    // 6; with IndentCaseElse off the third drops with its case else to 4 while the first two stay
    // at 6.
    const std::vector<std::string> src = {"begin",       "case X of", "1: if A then B", "else C;", "2:",
                                          "if A then B", "else C;",   "else",           "if A then B",
                                          "else C;",     "end;",      "end;"};
    // An if on a label's line stands as if it began the branch's next line:
    // its else one step in from the label, apart from the case's own else.
    RunCases({
        {"labels and else indented", {}, src,
         {"begin", "  case X of", "    1: if A then B", "      else C;", "    2:", "      if A then B",
          "      else C;", "    else", "      if A then B", "      else C;", "  end;", "end;"}},
        {"case else at the case line", [](TFormatterSettings& s) { s.IndentCaseElse = false; }, src,
         {"begin", "  case X of", "    1: if A then B", "      else C;", "    2:", "      if A then B",
          "      else C;", "  else", "    if A then B", "    else C;", "  end;", "end;"}},
    });
}

// With KeywordCase capUpper both words of strict protected are upper-cased, and with capAsIs
// Private keeps its case. A forward class and a class-of type each end their declaration on one
// line, so TNext after them stays at 2.
TEST(Reindent, DeclarationsAndClassBodies)
{
    // Members under private and a const section under strict protected, so the nested-sections
    // setting has something to move.
    const std::vector<std::string> cls = {"type",      "TFoo = class(TBase)", "private", "FA: Integer;",
                                          "strict protected", "const",         "C = 1;",  "public",
                                          "procedure P;",     "end;"};
    // IndentNestedSections moves only what follows a section word inside the class: C = 1 goes
    // from 4 to 6 under its const, while the fields stay at 4. Without block indentation, in the
    // last case, every line keeps column 0.
    RunCases({
        {"class body", {}, cls,
         {"type", "  TFoo = class(TBase)", "  private", "    FA: Integer;", "  strict protected", "    const",
          "    C = 1;", "  public", "    procedure P;", "  end;"}},
        {"nested sections", [](TFormatterSettings& s) { s.IndentNestedSections = true; }, cls,
         {"type", "  TFoo = class(TBase)", "  private", "    FA: Integer;", "  strict protected", "    const",
          "      C = 1;", "  public", "    procedure P;", "  end;"}},
        {"visibility words re-cased", [](TFormatterSettings& s) { s.KeywordCase = capUpper; },
         {"type", "TFoo = class", "Private", "FA: Integer;", "strict protected", "end;"},
         {"type", "  TFoo = class", "  PRIVATE", "    FA: Integer;", "  STRICT PROTECTED", "  end;"}},
        {"visibility words kept with capAsIs", [](TFormatterSettings& s) { s.KeywordCase = capAsIs; },
         {"type", "TFoo = class", "Private", "end;"}, {"type", "  TFoo = class", "  Private", "  end;"}},
        {"record, interface and forward class", {},
         {"type", "TFwd = class;", "TRec = packed record", "A: Integer;", "end;", "IFoo = interface(IBar)",
          "procedure X;", "end;", "TRef = class of TFoo;", "TNext = Integer;"},
         {"type", "  TFwd = class;", "  TRec = packed record", "    A: Integer;", "  end;",
          "  IFoo = interface(IBar)", "    procedure X;", "  end;", "  TRef = class of TFoo;",
          "  TNext = Integer;"}},
        {"sections", {},
         {"unit U;", "interface", "const", "A = 1;", "var", "B: Integer;", "resourcestring", "S = 'x';",
          "implementation", "end."},
         {"unit U;", "interface", "const", "  A = 1;", "var", "  B: Integer;", "resourcestring", "  S = 'x';",
          "implementation", "end."}},
        {"nothing indented without block indentation", [](TFormatterSettings& s) { s.IndentBlockContents = false; },
         {"type", "TFoo = class", "private", "A: Integer;", "end;", "procedure P;", "begin", "X;", "end;"},
         {"type", "TFoo = class", "private", "A: Integer;", "end;", "procedure P;", "begin", "X;", "end;"}},
    });
}

// Initialization contents keep their written columns by default, so the lines at 2 and 4 stay and
// Z stays at 0; the setting puts all three at 2.
TEST(Reindent, UnitSectionsAndInitialization)
{
    // The comment is written at 3 and keeps it with the defaults, where the unit part's section
    // words stay at 0; with IndentAfterSections it goes to 2 with them.
    const std::vector<std::string> src = {"interface", "   // c", "uses", "A;", "type", "T = Integer;"};
    const std::vector<std::string> out = {"interface", "   // c", "uses", "  A;", "type", "  T = Integer;"};
    const std::vector<std::string> init = {"initialization", "  X;", "    Y;", "finalization", "Z;", "end."};
    RunCases({
        {"comment after interface", {}, src, out},
        {"comment after interface with the unit part's content indented",
         [](TFormatterSettings& s) { s.IndentAfterSections = true; }, src,
         {"interface", "  // c", "  uses", "    A;", "  type", "    T = Integer;"}},
        {"initialization contents kept", {}, init, init},
        {"initialization contents indented", [](TFormatterSettings& s) { s.IndentInitializationContents = true; },
         init, {"initialization", "  X;", "  Y;", "finalization", "  Z;", "end."}},
    });
}

// A forward declaration and a header with external on the next line open no body, so with bodies
// indented only C's begin and end go to 2. With IndentRoutineDirectives a directive line goes one
// step past its header to 6, the comment between two such lines too. A class operator header opens
// a body like a procedure.
TEST(Reindent, RoutinesAndNestedRoutines)
{
    // Inner is written at 2 and its var and block at 0, so each setting shows which header it
    // moves and which body follows.
    const std::vector<std::string> src = {"procedure Outer;", "var",       "A: Integer;", "  procedure Inner;",
                                          "var",              "B: Integer;", "begin",     "B := 1;",
                                          "end;",             "begin",     "A := 1;",     "end;"};
    // With both off Inner keeps its written 2 and its body follows from there;
    // IndentInnerFunctionImplementation alone pulls Inner to 0 and indents only its body, leaving
    // Outer's var and block at 0.
    RunCases({
        {"both off: the nested header keeps its place", {}, src,
         {"procedure Outer;", "var", "  A: Integer;", "  procedure Inner;", "  var", "    B: Integer;", "  begin",
          "    B := 1;", "  end;", "begin", "  A := 1;", "end;"}},
        {"top-level bodies indented", [](TFormatterSettings& s) { s.IndentFunctionImplementationBody = true; }, src,
         {"procedure Outer;", "  var", "    A: Integer;", "  procedure Inner;", "  var", "    B: Integer;",
          "  begin", "    B := 1;", "  end;", "  begin", "    A := 1;", "  end;"}},
        {"inner bodies indented", [](TFormatterSettings& s) { s.IndentInnerFunctionImplementation = true; }, src,
         {"procedure Outer;", "var", "  A: Integer;", "procedure Inner;", "  var", "    B: Integer;", "  begin",
          "    B := 1;", "  end;", "begin", "  A := 1;", "end;"}},
        {"both on",
         [](TFormatterSettings& s) {
             // Together the steps add up: Outer's body at 2, Inner's header at 2, its var and
             // block at 4 and its statement at 6.
             s.IndentFunctionImplementationBody = true;
             s.IndentInnerFunctionImplementation = true;
         },
         src,
         {"procedure Outer;", "  var", "    A: Integer;", "  procedure Inner;", "    var", "      B: Integer;",
          "    begin", "      B := 1;", "    end;", "  begin", "    A := 1;", "  end;"}},
        {"forward and external declarations open nothing",
         [](TFormatterSettings& s) { s.IndentFunctionImplementationBody = true; },
         {"procedure A; forward;", "procedure B;", "external 'x';", "procedure C;", "begin", "X;", "end;"},
         {"procedure A; forward;", "procedure B;", "external 'x';", "procedure C;", "  begin", "    X;", "  end;"}},
        {"a whole body on the header line opens nothing",
         [](TFormatterSettings& s) { s.IndentFunctionImplementationBody = true; },
         {"procedure A; begin X; end;", "procedure C;", "begin", "end;"},
         {"procedure A; begin X; end;", "procedure C;", "  begin", "  end;"}},
        {"routine directives on their own lines", [](TFormatterSettings& s) { s.IndentRoutineDirectives = true; },
         {"type", "T = class", "procedure P;", "overload;", "// c", "virtual;", "procedure Q;", "end;"},
         {"type", "  T = class", "    procedure P;", "      overload;", "      // c", "      virtual;",
          "    procedure Q;", "  end;"}},
        {"class operator is a routine", [](TFormatterSettings& s) { s.IndentFunctionImplementationBody = true; },
         {"class operator TFoo.Add(A, B: TFoo): TFoo;", "var", "R: TFoo;", "begin", "Result := R;", "end;"},
         {"class operator TFoo.Add(A, B: TFoo): TFoo;", "  var", "    R: TFoo;", "  begin", "    Result := R;",
          "  end;"}},
    });
}

// A one-line routine, a local record and local class and interface types each close what they open
// on their own lines, so the routine's own begin is still found.
TEST(Reindent, NestedRoutineAndLocalTypes)
{
    // With routine bodies indented, the routine's own begin at 2 shows the pass still took it as
    // the body after the nested or local declarations.
    auto bodies = [](TFormatterSettings& s) { s.IndentFunctionImplementationBody = true; };
    // The last case runs with the defaults: after P's header with begin on it, X goes to 2 and
    // end; closes P, so Q's begin is found at 0.
    RunCases({
        // A one-line nested routine does not close the routine around it.
        {"one-line nested routine", bodies,
         {"procedure Outer;", "procedure Inner; begin end;", "begin", "X;", "end;"},
         {"procedure Outer;", "  procedure Inner; begin end;", "  begin", "    X;", "  end;"}},
        // The end of a record declared in the routine does not hide its body.
        {"local record type", bodies,
         {"procedure P;", "type", "R = record", "A: Integer;", "end;", "var", "X: R;", "begin", "X.A := 1;", "end;"},
         {"procedure P;", "  type", "    R = record", "      A: Integer;", "    end;", "  var", "    X: R;",
          "  begin", "    X.A := 1;", "  end;"}},
        {"local class and interface types", bodies,
         {"procedure P;", "type", "I = interface", "end;", "C = class", "end;", "begin", "end;"},
         {"procedure P;", "  type", "    I = interface", "    end;", "    C = class", "    end;", "  begin",
          "  end;"}},
        {"begin on the header line", {}, {"procedure P; begin", "X;", "end;", "procedure Q;", "begin", "Y;", "end;"},
         {"procedure P; begin", "  X;", "end;", "procedure Q;", "begin", "  Y;", "end;"}},
    });
}

// At declaration level a parameter line continued from the header keeps its written column 5 while
// user line breaks are kept; with them off it goes one step in to 2, and a separator blank line
// appears after interface. Generic angle brackets open nothing, so Y stays at 2.
TEST(Reindent, BracketsAndAnonymousMethods)
{
    // A call whose arguments go on over two further lines, the last closing the bracket.
    const std::vector<std::string> call = {"begin", "Foo(A,", "B,", "C);", "end;"};
    // By default the arguments go one step of 2 in from the line holding the bracket, at 4.
    // AlignAtOpenBracket puts them just past the bracket, which stands at column 5 in "  Foo(", so
    // B goes to 6; ContinuationIndent 4 reaches 6 by 2 + 4 instead.
    RunCases({
        {"call continued", {}, call, {"begin", "  Foo(A,", "    B,", "    C);", "end;"}},
        {"aligned at the open bracket", [](TFormatterSettings& s) { s.AlignAtOpenBracket = true; }, call,
         {"begin", "  Foo(A,", "      B,", "      C);", "end;"}},
        {"structural indentation per bracket",
         [](TFormatterSettings& s) {
             // IndentBrackets counts each bracket as one block step of 2, so the arguments go to 4
             // even with ContinuationIndent 4, which alone gives 6.
             s.IndentBrackets = true;
             s.ContinuationIndent = 4;
         },
         call, {"begin", "  Foo(A,", "    B,", "    C);", "end;"}},
        {"continuation step", [](TFormatterSettings& s) { s.ContinuationIndent = 4; }, call,
         {"begin", "  Foo(A,", "      B,", "      C);", "end;"}},
        {"closing bracket at the opening line", {}, {"begin", "Foo(", "A", ");", "end;"},
         {"begin", "  Foo(", "    A", "  );", "end;"}},
        {"nested brackets", {}, {"begin", "Foo(A,", "Bar(B,", "C),", "D);", "end;"},
         {"begin", "  Foo(A,", "    Bar(B,", "      C),", "    D);", "end;"}},
        {"brackets in a declaration section continue one step in", {},
         {"const", "A: array[0..1] of Integer = (1,", "   2);"},
         {"const", "  A: array[0..1] of Integer = (1,", "    2);"}},
        {"brackets at declaration level keep their place by default", {},
         {"interface", "function F(A,", "     B: Integer): Integer;"},
         {"interface", "function F(A,", "     B: Integer): Integer;"}},
        {"brackets at declaration level continue one step in without user line breaks",
         [](TFormatterSettings& s) { s.KeepUserLinebreaks = false; },
         {"interface", "function F(A,", "     B: Integer): Integer;"},
         {"interface", "", "function F(A,", "  B: Integer): Integer;"}},
        {"anonymous method in brackets", {},
         {"begin", "Foo(", "procedure", "var", "I: Integer;", "begin", "I := 1;", "end);", "end;"},
         {"begin", "  Foo(", "    procedure", "    var", "      I: Integer;", "    begin", "      I := 1;",
          "    end);", "end;"}},
        {"anonymous method assigned", {},
         {"begin", "P :=", "procedure", "var", "I: Integer;", "begin", "I := 1;", "end;", "X;", "end;"},
         {"begin", "  P :=", "    procedure", "    var", "      I: Integer;", "    begin", "      I := 1;",
          "    end;", "  X;", "end;"}},
        // The assignment of an anonymous method ends at the method's end,
        // not at the first ";" of its declarations.
        {"anonymous method assigned, with two declarations", {},
         {"begin", "P :=", "procedure", "var", "I: Integer;", "J: Integer;", "begin", "I := J;", "end;", "X;", "end;"},
         {"begin", "  P :=", "    procedure", "    var", "      I: Integer;", "      J: Integer;", "    begin",
          "      I := J;", "    end;", "  X;", "end;"}},
        {"generic angle brackets are no brackets", {}, {"begin", "X := TList<Integer>.Create;", "Y;", "end;"},
         {"begin", "  X := TList<Integer>.Create;", "  Y;", "end;"}},
    });
}

// The last two cases hold an inline var and a case label: with unToOneIndent set they still stand
// where a statement would, at 2 and 4, so only goto labels are moved.
TEST(Reindent, Labels)
{
    // L1: is written at 0 in a body whose statements go to 2: kept, it goes to 2; both moving
    // modes bring it to 0, the begin's column.
    const std::vector<std::string> src = {"procedure P;", "label", "L1;", "begin", "X;", "L1:", "Y;", "end;"};
    // Without block indentation the enclosing begin may stand right of the
    // statement column, where the two ways of moving a label out part.
    const std::vector<std::string> flat = {"procedure P;", "label", "L1;", "begin", "if A then",
                                           "begin", "X;", "L1:", "Y;", "end;", "end;"};
    // Without block indentation the begin under if A then goes to 2, the then's continuation, and
    // X stays at 2 beside it. From there unToOneIndent puts L1: at 2 - 2 = 0, and unToBlockIndent
    // at the begin's 2.
    auto flatWith = [](TUnindent mode) {
        return [mode](TFormatterSettings& s) {
            s.IndentBlockContents = false;
            s.DecreaseLabelsIndent = mode;
        };
    };
    RunCases({
        {"kept", {}, src, {"procedure P;", "label", "  L1;", "begin", "  X;", "  L1:", "  Y;", "end;"}},
        {"out by one indent", [](TFormatterSettings& s) { s.DecreaseLabelsIndent = unToOneIndent; }, src,
         {"procedure P;", "label", "  L1;", "begin", "  X;", "L1:", "  Y;", "end;"}},
        {"to the block indent", [](TFormatterSettings& s) { s.DecreaseLabelsIndent = unToBlockIndent; }, src,
         {"procedure P;", "label", "  L1;", "begin", "  X;", "L1:", "  Y;", "end;"}},
        {"out by one indent from an indented begin", flatWith(unToOneIndent), flat,
         {"procedure P;", "label", "L1;", "begin", "if A then", "  begin", "  X;", "L1:", "  Y;", "  end;", "end;"}},
        {"to an indented begin", flatWith(unToBlockIndent), flat,
         {"procedure P;", "label", "L1;", "begin", "if A then", "  begin", "  X;", "  L1:", "  Y;", "  end;",
          "end;"}},
        {"inline var declaration is no label", [](TFormatterSettings& s) { s.DecreaseLabelsIndent = unToOneIndent; },
         {"begin", "var", "X: Integer;", "Y;", "end;"}, {"begin", "  var", "    X: Integer;", "  Y;", "end;"}},
        {"case label is no goto label", [](TFormatterSettings& s) { s.DecreaseLabelsIndent = unToOneIndent; },
         {"begin", "case X of", "A: Y;", "end;", "end;"}, {"begin", "  case X of", "    A: Y;", "  end;", "end;"}},
    });
}

// Lines inside an asm block keep their columns, blank lines too, and the closing end goes to its
// asm line's column. In the asm-body case asm written at 2 goes to 0, the routine's column, and
// nop, written at 2, comes with it.
TEST(Reindent, AsmBlocks)
{
    // Tabs of size and width 4: in the second tab case asm moves from 0 to 6, one tab and two
    // spaces, since the continuation step under then is 2; mov, written 2 past asm, goes to 8, two
    // tabs.
    const auto tabs = [](TFormatterSettings& s) {
        s.IndentStyle = idtTab;
        s.IndentSize = 4;
        s.TabWidth = 4;
    };
    // In the moved-line case asm goes from 4 to 2, so mov goes from 6 to 4; " nop" would go below
    // 0 and stops at 0, and the tab-indented label ends at 0 as well.
    RunCases({
        // The end that closes the block stands at the column of its asm line.
        {"lines inside are kept", {},
         {"procedure P;", "asm", "   mov eax, 1", "", "", "     @@L: nop", "  end;", "procedure Q;", "begin", "X;",
          "end;"},
         {"procedure P;", "asm", "   mov eax, 1", "", "", "     @@L: nop", "end;", "procedure Q;", "begin",
          "  X;", "end;"}},
        // asm starts the body of a routine with local declarations, as begin does.
        {"routine with local variables and an asm body", {},
         {"procedure P;", "var", "A: Integer;", "  asm", "  nop", "end;", "procedure Q;", "begin", "X;", "end;"},
         {"procedure P;", "var", "  A: Integer;", "asm", "nop", "end;", "procedure Q;", "begin", "  X;", "end;"}},
        {"comment before an asm body", {}, {"procedure P;", "var", "A: Integer;", "   // c", "asm", "end;"},
         {"procedure P;", "var", "  A: Integer;", "   // c", "asm", "end;"}},
        {"one-line block is a statement", {}, {"begin", "asm nop end;", "X;", "end;"},
         {"begin", "  asm nop end;", "  X;", "end;"}},
        // The line that closes the block with ";" ends the statement too.
        {"closing line ends the statement", {}, {"begin", "if A then", "asm", "nop", "end;", "X;", "end;"},
         {"begin", "  if A then", "    asm", "    nop", "    end;", "  X;", "end;"}},
        {"closing line ends a case branch", {},
         {"begin", "case X of", "1:", "asm", "nop", "end;", "2: Y;", "end;", "end;"},
         {"begin", "  case X of", "    1:", "      asm", "      nop", "      end;", "    2: Y;", "  end;", "end;"}},
        // The block moves as one with its asm line: each line keeps its
        // column relative to it (tabs measured by the tab width, the moved
        // indentation written in the indent style), none goes left of column
        // 0, and blank lines stay blank.
        {"lines move with a moved asm line", {},
         {"begin", "    asm // c", "      mov eax, 1", "\t@@L:", "", " nop", "    end;", "end;"},
         {"begin", "  asm // c", "    mov eax, 1", "@@L:", "", "nop", "  end;", "end;"}},
        {"lines move right with the asm line, in tabs", tabs,
         {"begin", "if A then", "asm", "  mov eax, 1", "{$IFDEF X}", "nop", "{$ENDIF}", "end;", "end;"},
         {"begin", "\tif A then", "\t  asm", "\t\tmov eax, 1", "\t  {$IFDEF X}", "\t  nop", "\t  {$ENDIF}", "\t  end;",
          "end;"}},
        {"lines of a block whose asm line stays are kept", tabs,
         {"begin", "\tasm", "\t mov eax, 1", "  \t nop", "\tend;", "end;"},
         {"begin", "\tasm", "\t mov eax, 1", "  \t nop", "\tend;", "end;"}},
    });
}

// The multi-line comment's first line moves from 4 to 2 while its inner line keeps its written 6.
// A comment above any code, with nothing open, keeps its column.
TEST(Reindent, Comments)
{
    // // a is written at 4 and // b at 0, so each mode shows whether comments move.
    const std::vector<std::string> src = {"begin", "    // a", "if A then", "X", "// b", "else", "Y;", "end;"};
    // Default and icAsCode agree here: // b goes to 2 with the else, not to the 4 of X above it.
    // icNo keeps both comments' columns while the code around them still moves.
    RunCases({
        {"indented like code, one level out before else", {}, src,
         {"begin", "  // a", "  if A then", "    X", "  // b", "  else", "    Y;", "end;"}},
        {"as code", [](TFormatterSettings& s) { s.IndentComments = icAsCode; }, src,
         {"begin", "  // a", "  if A then", "    X", "  // b", "  else", "    Y;", "end;"}},
        {"kept", [](TFormatterSettings& s) { s.IndentComments = icNo; }, src,
         {"begin", "    // a", "  if A then", "    X", "// b", "  else", "    Y;", "end;"}},
        {"empty stack keeps comments", {}, {"   // head", "unit U;"}, {"   // head", "unit U;"}},
        {"multi-line comment keeps its inner lines", {}, {"begin", "    { a", "      b }", "X;", "end;"},
         {"begin", "  { a", "      b }", "  X;", "end;"}},
        // A comment line stands with the code line it introduces, also where
        // that line stands out of the continuation it opens: the next link
        // of an else chain, a begin after "end else" or under an if whose
        // begin is not indented.
        {"above the if of an else chain or the begin of a branch", {},
         {"begin", "if A then", "begin", "end else", "// b", "if B then", "X", "else", "// c", "begin", "end;", "end;"},
         {"begin", "  if A then", "    begin", "    end else", "    // b", "    if B then", "      X", "    else",
          "      // c", "      begin", "      end;", "end;"}},
        {"above a begin that stands with its if", [](TFormatterSettings& s) { s.IndentBeginAndEnd = false; },
         {"begin", "if A then", "// b", "begin", "end;", "end;"}, {"begin", "  if A then", "  // b", "  begin", "  end;", "end;"}},
    });
}

// A "//" comment alone on its line, in the column of the end-of-line
// comment above it and right of the code column, goes on with that comment:
// it stands under it wherever that comment went.
TEST(Reindent, CommentsThatGoOnStandUnderTheirComment)
{
    // In the first case the code moves from 6 to 2, taking its end-of-line comment from 16 to 12,
    // and the comments below, written at 16, follow to 12. In the cap case X goes to 4, its
    // comment to 7, and // two moves from 3 to 7 under it.
    RunCases({
        {"under the comment the re-indented line took along", {},
         {"begin", "      a := 1;   // one", "                // two", "                // three", "    b;", "end;"},
         {"begin", "  a := 1;   // one", "            // two", "            // three", "  b;", "end;"}},
        // Nested deeper than the cap, where the code is written at the cap.
        {"past the indentation cap", [](TFormatterSettings& s) { s.DoNotIndentAfterPos = 4; },
         {"begin", "begin", "begin", "begin", "X; // one", "   // two", "end;", "end;", "end;", "end;"},
         {"begin", "  begin", "    begin", "    begin", "    X; // one", "       // two", "    end;", "    end;",
          "  end;", "end;"}},
        {"with comment lines kept where they stand", [](TFormatterSettings& s) { s.IndentComments = icNo; },
         {"begin", "      a := 1; // one", "              // two", "end;"},
         {"begin", "  a := 1; // one", "          // two", "end;"}},
        // A blank line the separators put between them parts them, as in
        // the text they leave.
        {"parted by a separator",
         [](TFormatterSettings& s) {
             // The directive count puts a blank line between the directive line and // two as
             // well, so // two no longer goes on with // one and is placed like code at 2.
             s.ApplyBlankLineSeparators = true;
             s.BlankLinesAroundDirectives = 1;
         },
         {"begin", "  {$IFDEF X} A := 1; {$ENDIF} // one", "                              // two", "  B := 2;", "end;"},
         {"begin", "", "  {$IFDEF X} A := 1; {$ENDIF} // one", "", "  // two", "  B := 2;", "end;"}},
        {"not right of the code column: a comment on the next line", {},
         {"begin // one", "      // two", "      X;", "end;"}, {"begin // one", "  // two", "  X;", "end;"}},
    });
}

// In the first region case X and Y move from 6 to 2, so the region line written at 2 would go to
// -2 and stays at 0, while the endregion, written at 4, takes the full -4 to 0. With
// IndentCompilerDirectives a directive under X is placed like code, at 2.
TEST(Reindent, DirectivesAndRegions)
{
    // In the first case X moves from 6 to 2 and the directive after it, with only end below, moves
    // the same four columns.
    RunCases({
        {"directive moves with the code above it", {}, {"begin", "      X;", "      {$R+}", "end;"},
         {"begin", "  X;", "  {$R+}", "end;"}},
        {"directive indented like code", [](TFormatterSettings& s) { s.IndentCompilerDirectives = true; },
         {"begin", "X;", "{$R+}", "end;"}, {"begin", "  X;", "  {$R+}", "end;"}},
        // A code line kept as written moved nothing: the directives after it
        // stay with it, not with a line that moved before it.
        {"directive after a code line kept as written stays", {},
         {"initialization", "  if A then", "  begin", "  end else", "    Y;", "  Z;", "  {$IFDEF W}", "  V;", "  {$ENDIF}",
          "end."},
         {"initialization", "  if A then", "    begin", "    end else", "      Y;", "  Z;", "  {$IFDEF W}", "  V;",
          "  {$ENDIF}", "end."}},
        // A directive line moves with the code line it guards, not with the
        // line above it; the else and end lines of its region stay level
        // with it, however their own neighbours moved.
        {"directive moves with the line it guards", {}, {"begin", "    X;", "{$IFDEF D}", "Y;", "{$ENDIF}", "end;"},
         {"begin", "  X;", "  {$IFDEF D}", "  Y;", "  {$ENDIF}", "end;"}},
        {"else and endif stay level with their if", {},
         {"begin", "{$IFDEF D}", "X;", "{$ELSE}", "    Y;", "{$ENDIF}", "    Z;", "end;"},
         {"begin", "  {$IFDEF D}", "  X;", "  {$ELSE}", "  Y;", "  {$ENDIF}", "  Z;", "end;"}},
        // An empty branch guards nothing: its line goes with the code above.
        {"an empty branch guards nothing", {},
         {"begin", "    X;", "{$IFDEF D}", "{$ELSE}", "// why", "Y;", "{$ENDIF}", "end;"},
         {"begin", "  X;", "{$IFDEF D}", "{$ELSE}", "  // why", "  Y;", "{$ENDIF}", "end;"}},
        {"nested regions", {},
         {"begin", "{$IFDEF A}", "{$IFDEF B}", "X;", "{$ENDIF}", "{$ENDIF}", "    Y;", "end;"},
         {"begin", "  {$IFDEF A}", "  {$IFDEF B}", "  X;", "  {$ENDIF}", "  {$ENDIF}", "  Y;", "end;"}},
        // A line that ends several regions stands with the outermost: what
        // follows it lies outside them all.
        {"a line of several endifs stays level with the outermost if", {},
         {"begin", "{$IFDEF A}", "X;", "{$ELSE}", "    {$IFDEF B}", "    Y;", "      {$ENDIF} {$ENDIF}", "Z;", "end;"},
         {"begin", "  {$IFDEF A}", "  X;", "  {$ELSE}", "  {$IFDEF B}", "  Y;", "        {$ENDIF} {$ENDIF}", "  Z;",
          "end;"}},
        // Code of a later branch is the line's own code too: the else line
        // moves with the line above. The endif of a region opened at the
        // end of a code line stands level with the line it guards.
        {"an else line that holds code of a later branch", {},
         {"begin", "  if A then", "  begin", "    H := {$IFDEF J}F", "         {$ELSE}G", "         {$ENDIF}",
          "         (1);", "  end;", "end;"},
         {"begin", "  if A then", "    begin", "      H := {$IFDEF J}F", "           {$ELSE}G", "        {$ENDIF}",
          "        (1);", "    end;", "end;"}},
        // Before the end of a block or of the text a directive guards
        // nothing: it stays with the code above.
        {"directive at the end of the text", {}, {"begin", "      X;", "      {$R+}"}, {"begin", "  X;", "  {$R+}"}},
        {"directive before a closer", {}, {"begin", "try", "      X;", "      {$R+}", "finally", "end;", "end;"},
         {"begin", "  try", "    X;", "    {$R+}", "  finally", "  end;", "end;"}},
        // The region line stops at column 0; its end moves the whole way.
        {"endregion moves as far as its region line", {},
         {"begin", "      X;", "  {$REGION 'a'}", "      Y;", "    {$ENDREGION}", "end;"},
         {"begin", "  X;", "{$REGION 'a'}", "  Y;", "{$ENDREGION}", "end;"}},
        {"endregion moves as far as the code above its region", {},
         {"begin", "      X;", "  {$REGION 'a'}", "end;", "    {$ENDREGION}"},
         {"begin", "  X;", "{$REGION 'a'}", "end;", "{$ENDREGION}"}},
        {"tab indentation of a directive line that waited",
         [](TFormatterSettings& s) {
             // Tabs of width 2 with the default step: X under if A then goes to 4, two tabs, and
             // the directive waiting for X takes the same two tabs, as does the endif.
             s.IndentStyle = idtTab;
             s.TabWidth = 2;
         },
         {"begin", "if A then", "{$IFDEF D}", "X;", "{$ENDIF}", "end;"},
         {"begin", "\tif A then", "\t\t{$IFDEF D}", "\t\tX;", "\t\t{$ENDIF}", "end;"}},
        {"region lines move with the code", {},
         {"begin", "    X;", "    {$REGION 'a'}", "    Y;", "    {$ENDREGION}", "    {$R+}", "end;"},
         {"begin", "  X;", "  {$REGION 'a'}", "  Y;", "  {$ENDREGION}", "  {$R+}", "end;"}},
        // The directive line keeps its place, moved with the code above it;
        // the block opened on it starts from where it is written, so that the
        // output is a fixed point.
        {"a directive line that moved opens its block where it stands", {},
         {"program P;", "procedure Q;", "begin", "X;", "  end;", "    {$R+}begin", "Y;", "end."},
         {"program P;", "procedure Q;", "begin", "  X;", "end;", "  {$R+}begin", "    Y;", "  end."}},
        {"the same text once more is unchanged", {},
         {"program P;", "procedure Q;", "begin", "  X;", "end;", "  {$R+}begin", "    Y;", "  end."},
         {"program P;", "procedure Q;", "begin", "  X;", "end;", "  {$R+}begin", "    Y;", "  end."}},
        // The region line moves with Y, the line it guards; its end line
        // moves as far, not as far as Z before it.
        {"endregion takes the shift of its region", {},
         {"begin", "{$REGION 'a'}", "Y;", "    Z;", "{$ENDREGION}", "end;"},
         {"begin", "  {$REGION 'a'}", "  Y;", "  Z;", "  {$ENDREGION}", "end;"}},
        {"tab indentation",
         [](TFormatterSettings& s) {
             // With size and width 4 the if goes to one tab, and X under the then to 4 + 2, a tab
             // and two spaces, as the continuation step stays 2.
             s.IndentStyle = idtTab;
             s.IndentSize = 4;
             s.TabWidth = 4;
         },
         {"begin", "if A then", "X;", "end;"}, {"begin", "\tif A then", "\t  X;", "end;"}},
    });
}

// A directive line that keeps its place follows the code line it stood
// level with, the one it guards first, else the one before it in its branch;
// any other line of a region moves as the region's opening line did, never
// with code outside the region.
TEST(Reindent, DirectiveLinesKeepTheirRegion)
{
    // In the first case X moves from 6 to 2, but the region above it holds no code, so its lines
    // keep 2 and 4. In the level-with-nothing case {$IFDEF A} moves from 0 to 2, and the {$R+} at
    // 4, level with no code line, moves as it did, to 6.
    RunCases({
        {"a code-free region keeps its nesting above code that moves", {},
         {"begin", "  {$IFDEF A}", "    {$DEFINE B}", "  {$ELSE}", "    {$DEFINE C}", "  {$ENDIF}", "      X;", "end;"},
         {"begin", "  {$IFDEF A}", "    {$DEFINE B}", "  {$ELSE}", "    {$DEFINE C}", "  {$ENDIF}", "  X;", "end;"}},
        {"a region whose opening line stops at column 0 keeps its nesting", {},
         {"begin", "      X;", "{$IFDEF A}", "  {$DEFINE B}", "{$ENDIF}", "end;"},
         {"begin", "  X;", "{$IFDEF A}", "  {$DEFINE B}", "{$ENDIF}", "end;"}},
        {"level with the code line before it: stays in the list", {},
         {"unit U;", "interface", "uses", "  A,", "  {$IFDEF X}", "    B,", "  {$ENDIF}", "  C;", "implementation",
          "end."},
         {"unit U;", "interface", "uses", "  A,", "  {$IFDEF X}", "  B,", "  {$ENDIF}", "  C;", "implementation", "end."}},
        {"a later branch does not follow the code of an earlier one", {},
         {"begin", "  {$IFDEF A}", "      X;", "  {$ELSE}", "      {$R+}", "  {$ENDIF}", "end;"},
         {"begin", "  {$IFDEF A}", "  X;", "  {$ELSE}", "      {$R+}", "  {$ENDIF}", "end;"}},
        {"level with nothing inside a region: as the opening line", {},
         {"begin", "{$IFDEF A}", "X;", "    {$R+}", "      Y;", "{$ENDIF}", "end;"},
         {"begin", "  {$IFDEF A}", "  X;", "      {$R+}", "  Y;", "  {$ENDIF}", "end;"}},
        {"else level with the continuation lines of its if's line", {},
         {"begin", "  if A then", "  begin", "F({$IFDEF A}", "      1", "      {$ELSE}", "      2", "      {$ENDIF});",
          "  end;", "end;"},
         {"begin", "  if A then", "    begin", "      F({$IFDEF A}", "        1", "        {$ELSE}", "        2",
          "        {$ENDIF});", "    end;", "end;"}},
    });
}

// Each branch of a region starts from the state before it and the first branch's state holds after
// it, so two branches that each open a begin need one end, not two.
TEST(Reindent, ConditionalCompilation)
{
    // In the first case Y goes to 4, one step inside the single begin, and one end at 2 closes it
    // before the final end.
    RunCases({
        {"both branches from the same state", {},
         {"begin", "{$IFDEF X}", "if A then begin", "{$ELSE}", "if B then begin", "{$ENDIF}", "Y;", "end;", "end;"},
         {"begin", "  {$IFDEF X}", "  if A then begin", "  {$ELSE}", "  if B then begin", "  {$ENDIF}", "    Y;",
          "  end;", "end;"}},
        {"without else the state goes on from the branch", {},
         {"begin", "{$IFDEF X}", "if A then begin", "{$ENDIF}", "Y;", "end;", "end;"},
         {"begin", "  {$IFDEF X}", "  if A then begin", "  {$ENDIF}", "    Y;", "  end;", "end;"}},
        {"directives sharing lines with code open no frames", {},
         {"begin", "{$IFDEF X} if A then begin {$ENDIF}", "Y;", "end;", "end;"},
         {"begin", "{$IFDEF X} if A then begin {$ENDIF}", "    Y;", "  end;", "end;"}},
        {"swap pattern: the alternative branch is not structure", {},
         {"begin", "{$IFDEF X}", "if A then begin {$ELSE} if B then begin {$ENDIF}", "Y;", "end;", "end;"},
         {"begin", "  {$IFDEF X}", "  if A then begin {$ELSE} if B then begin {$ENDIF}", "    Y;", "  end;",
          "end;"}},
        // The code of a later branch that shares a line with the first
        // branch opens and closes nothing: the first branch decides.
        {"alternatives on one line open one block", {},
         {"begin", "  {$IFDEF X} if A then begin {$ELSE} if B then begin {$ENDIF}", "Y;", "end;", "end;", "X;"},
         {"begin", "  {$IFDEF X} if A then begin {$ELSE} if B then begin {$ENDIF}", "    Y;", "  end;", "end;",
          "X;"}},
        {"alternatives on one line: a record type", {},
         {"type", "  T = {$IFDEF X}record{$ELSE}packed record{$ENDIF}", "A: Integer;", "end;", "U = Integer;"},
         {"type", "  T = {$IFDEF X}record{$ELSE}packed record{$ENDIF}", "    A: Integer;", "  end;", "  U = Integer;"}},
        // Lines of a later branch of their own start from the state before
        // the line of the opening directive; after them the state the first
        // branch left holds again.
        {"lines of a later branch after a shared line", {},
         {"begin", "  {$IFDEF X} if A then begin {$ELSE}", "  if B then", "    begin", "  {$ENDIF}", "Y;", "end;", "end;"},
         {"begin", "  {$IFDEF X} if A then begin {$ELSE}", "  if B then", "    begin", "  {$ENDIF}", "    Y;", "  end;",
          "end;"}},
        // Code before the opening directive belongs to every branch.
        {"lines of a later branch after code shared by all", {},
         {"begin", "  if {$IFDEF A}", "    B", "  {$ELSE}", "    C", "  {$ENDIF}", "  then", "    D;", "end;"},
         {"begin", "  if {$IFDEF A}", "    B", "  {$ELSE}", "    C", "  {$ENDIF}", "  then", "    D;", "end;"}},
        // The line of the closing directive goes on with the code after it.
        {"code after the closing directive counts", {},
         {"begin", "  F(", "  {$IFDEF A}", "    1", "  {$ELSE}", "    2", "  {$ENDIF});", "G;", "end;"},
         {"begin", "  F(", "  {$IFDEF A}", "    1", "  {$ELSE}", "    2", "  {$ENDIF});", "  G;", "end;"}},
        // A branch that changes a case entry leaves the other branch's state alone.
        {"case branches in both conditional branches", {},
         {"begin", "case X of", "{$IFDEF A}", "1:", "{$ELSE}", "1: Y;", "{$ENDIF}", "Y;", "2: Z;", "end;", "end;"},
         {"begin", "  case X of", "    {$IFDEF A}", "    1:", "    {$ELSE}", "    1: Y;", "    {$ENDIF}", "      Y;",
          "    2: Z;", "  end;", "end;"}},
        {"endif without if is an ordinary line", {}, {"begin", "{$ENDIF}", "X;", "end;"},
         {"begin", "  {$ENDIF}", "  X;", "end;"}},
        // The later branch opens its own asm body on the line of its else
        // directive: its lines pass through as written, as the first's do.
        {"an asm body opened on the else line of a later branch", {},
         {"procedure P;", "{$IFDEF X}", "var", "  B: T;", "asm", "        mov eax, 1",
          "{$ELSE}  {$IFDEF FPC}nostackframe; asm {$ELSE} asm .noframe {$ENDIF}", "        mov r8, rdx",
          "        mov rcx, rdi", "{$ENDIF X}", "        ret", "end;", "X;"},
         {"procedure P;", "{$IFDEF X}", "var", "  B: T;", "asm", "        mov eax, 1",
          "{$ELSE}  {$IFDEF FPC}nostackframe; asm {$ELSE} asm .noframe {$ENDIF}", "        mov r8, rdx",
          "        mov rcx, rdi", "{$ENDIF X}", "        ret", "end;", "X;"}},
    });
}

// Directive lines re-indented with the code: a region's else and endif lines
// stand where its if line stands, whatever the branches opened or the if
// line itself closed.
TEST(Reindent, ElseAndEndifStandWithTheirIf)
{
    // IndentCompilerDirectives places directive lines like code, so these cases show where the
    // pass puts an else or endif after branches that each open and close something.
    auto indented = [](TFormatterSettings& s) { s.IndentCompilerDirectives = true; };
    // In the section case {$IFDEF X} stands at 0 after C = 1 at 2, as its line ended the const
    // section; its else and endif stay at 0 though each branch opened and closed a routine.
    RunCases({
        // Each branch opens one asm body, whatever the alternatives on the
        // else line: the endif after both bodies stands with the if.
        {"a later branch's own asm body closes before the endif", indented,
         {"procedure P;", "{$IFDEF X}", "asm", "        mov eax, 1", "end;",
          "{$ELSE} {$IFDEF FPC}nostackframe; asm {$ELSE} asm .noframe {$ENDIF}", "        mov eax, 2", "end;",
          "{$ENDIF}", "procedure Q;", "begin", "end;"},
         {"procedure P;", "{$IFDEF X}", "asm", "        mov eax, 1", "end;",
          "{$ELSE} {$IFDEF FPC}nostackframe; asm {$ELSE} asm .noframe {$ENDIF}", "        mov eax, 2", "end;",
          "{$ENDIF}", "procedure Q;", "begin", "end;"}},
        {"the if line closed a section before a routine", indented,
         {"const", "C = 1;", "{$IFDEF X}", "procedure A;", "begin", "end;", "{$ELSE}", "procedure B;", "begin", "end;",
          "{$ENDIF}", "procedure D;", "begin", "end;"},
         {"const", "  C = 1;", "{$IFDEF X}", "procedure A;", "begin", "end;", "{$ELSE}", "procedure B;", "begin",
          "end;", "{$ENDIF}", "procedure D;", "begin", "end;"}},
        {"the if line closed a section before another", indented,
         {"uses", "  A;", "{$IFDEF S}", "var", "  V: Integer;", "{$ENDIF}", "implementation"},
         {"uses", "  A;", "{$IFDEF S}", "var", "  V: Integer;", "{$ENDIF}", "implementation"}},
        // The region's endif shares its line with code: no frame holds it.
        {"an else line after a block the first branch opened", indented,
         {"begin", "{$IFDEF A}", "if X then begin", "{$ELSE}", "if Y then begin", "{$ENDIF} Z;", "end;", "end;"},
         {"begin", "  {$IFDEF A}", "  if X then begin", "  {$ELSE}", "  if Y then begin", "    {$ENDIF} Z;", "  end;",
          "end;"}},
    });
}

// Under an include P gets no body, so the next begin belongs to Q and goes to 2. The {$I-} switch
// is no include, so P's var and begin are found and indented to 2.
TEST(Reindent, IncludeDirectiveEndsTheBodyScan)
{
    // With routine bodies indented, the lines after the header show whether
    // a body was found.
    auto bodies = [](TFormatterSettings& s) { s.IndentFunctionImplementationBody = true; };
    RunCases({
        {"include", bodies, {"procedure P;", "{$I body.inc}", "procedure Q;", "begin", "end;"},
         {"procedure P;", "{$I body.inc}", "procedure Q;", "  begin", "  end;"}},
        {"include switch is no include", bodies, {"procedure P;", "{$I-}", "var", "A: Integer;", "begin", "end;"},
         {"procedure P;", "  {$I-}", "  var", "    A: Integer;", "  begin", "  end;"}},
    });
    EXPECT_TRUE(IsIncludeDirective(u"{$I body.inc}"));
    EXPECT_TRUE(IsIncludeDirective(u"{$include body.inc}"));
    EXPECT_TRUE(IsIncludeDirective(u"{$i\tbody.inc}"));
    EXPECT_FALSE(IsIncludeDirective(u"{$I+}"));
    EXPECT_FALSE(IsIncludeDirective(u"{$I-}"));
    EXPECT_FALSE(IsIncludeDirective(u"{$IFDEF X}"));
    EXPECT_FALSE(IsIncludeDirective(u"(*$I x*)"));
    EXPECT_TRUE(IsIncludeDirective(u"{$Include'body.inc'}"));
    // A search path, no text of its own.
    EXPECT_FALSE(IsIncludeDirective(u"{$INCLUDEPATH ../inc}"));
    // Each fails one part: a longer or shorter name, no separator, no argument, a space after the
    // $, or a directive cut off right after it.
    for (const char16_t* s : {u"{$INC x}", u"{$Ix}", u"{$I}", u"{$ I x}", u"{$IN x}", u"{$"})
        EXPECT_FALSE(IsIncludeDirective(s)) << kavo::platform::ToUtf8(s);
}

// RegionDirectiveKind gives 1 for region, 2 for endregion and 0 otherwise; the name may carry text
// after a space and be written in either case and either comment form, but extra or missing
// letters, a space after the $, or an empty text give 0.
TEST(Reindent, RegionDirectiveKinds)
{
    const struct {
        const char16_t* Text;
        int Kind;
    } cases[] = {
        {u"{$REGION 'a'}", 1}, {u"{$region}", 1},     {u"(*$EndRegion*)", 2}, {u"{$ENDREGION 'a'}", 2},
        {u"{$REGIONS}", 0},    {u"{$REGIO}", 0},      {u"{$ENDREGIONX}", 0},  {u"{$END}", 0},
        {u"{$IFDEF X}", 0},    {u"{$ REGION}", 0},    {u"{$}", 0},            {u"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RegionDirectiveKind(c.Text), c.Kind) << kavo::platform::ToUtf8(c.Text);
}

// A line that continues the code line before it (that line ended without
// ";", opened no block and left no bracket open) sits one continuation step
// in from the line that started the declaration or statement.
TEST(Reindent, LinesThatContinueTheLineBefore)
{
    // A statement split before each dot: the dotted lines continue the line that started it, at 2
    // + 2 = 4, or 2 + 4 = 6 with ContinuationIndent 4.
    const std::vector<std::string> chain = {"begin", "Server", ".Use(A)", ".Use(B);", "Next;", "end;"};
    // A method heading with its result type on the next line and a directive line after: the
    // result goes to 6, while the directive stays at the heading's 4 unless
    // IndentRoutineDirectives moves it to 6.
    const std::vector<std::string> heading = {"type", "TA = class", "function Bar(const A: Integer)", ": Boolean;",
                                              "overload;", "procedure Q;", "end;"};
    // In the conditional case the lines from {$IFDEF X} to {$ENDIF} continue A = 1 at 4, while the
    // lone ";" that ends it returns to 2. In the enumeration, eC); goes to 6, a bracket step past
    // the continued (eA, eB, line at 4.
    RunCases({
        {"headings after the parameter list, in a class body and with a body", {},
         {"type", "TA = class", "function Bar(const A: Integer)", ": Boolean;", "function Baz(const A: Integer):",
          "Boolean;", "procedure Q;", "end;", "", "function TA.Bar(const A: Integer)", ": Boolean;", "var",
          "I: Integer;", "begin", "Result := True;", "end;"},
         {"type", "  TA = class", "    function Bar(const A: Integer)", "      : Boolean;",
          "    function Baz(const A: Integer):", "      Boolean;", "    procedure Q;", "  end;", "",
          "function TA.Bar(const A: Integer)", "  : Boolean;", "var", "  I: Integer;", "begin",
          "  Result := True;", "end;"}},
        {"property", {},
         {"type", "TA = class", "property Bar: Integer read FBar", "write FBar default 0;",
          "property Baz: Integer read FBaz;", "end;"},
         {"type", "  TA = class", "    property Bar: Integer read FBar", "      write FBar default 0;",
          "    property Baz: Integer read FBaz;", "  end;"}},
        {"constants, variables and types outside brackets", {},
         {"const", "Sql = 'SELECT *' + sLineBreak +", "' FROM T;';", "Y: Integer =", "42;", "var",
          "X: array[0..1] of", "Integer;", "type", "TProc = reference to procedure(A: Integer)", "of object;",
          "TFunc =", "function(A: Integer): Integer;", "TEnum =", "(eA, eB,", "eC);", "TNext = Integer;"},
         {"const", "  Sql = 'SELECT *' + sLineBreak +", "    ' FROM T;';", "  Y: Integer =", "    42;", "var",
          "  X: array[0..1] of", "    Integer;", "type", "  TProc = reference to procedure(A: Integer)",
          "    of object;", "  TFunc =", "    function(A: Integer): Integer;", "  TEnum =", "    (eA, eB,",
          "      eC);", "  TNext = Integer;"}},
        {"method chain of a statement that is no assignment", {}, chain,
         {"begin", "  Server", "    .Use(A)", "    .Use(B);", "  Next;", "end;"}},
        {"method chain with a wider continuation step", [](TFormatterSettings& s) { s.ContinuationIndent = 4; },
         chain, {"begin", "  Server", "      .Use(A)", "      .Use(B);", "  Next;", "end;"}},
        {"statements of an anonymous method passed as an argument", {},
         {"begin", "Run(procedure", "begin", "Result := Builder", ".WithA", ".WithB;", "Other", ".Go;", "end);",
          "Next;", "end;"},
         {"begin", "  Run(procedure", "    begin", "      Result := Builder", "        .WithA", "        .WithB;",
          "      Other", "        .Go;", "    end);", "  Next;", "end;"}},
        {"a statement inside then, and an until condition", {},
         {"begin", "if A then", "Server", ".Use(A);", "repeat", "X;", "until A and", "B;", "end;"},
         {"begin", "  if A then", "    Server", "      .Use(A);", "  repeat", "    X;", "  until A and", "    B;",
          "end;"}},
        {"directive lines of a continued heading stay at the heading", {}, heading,
         {"type", "  TA = class", "    function Bar(const A: Integer)", "      : Boolean;", "    overload;",
          "    procedure Q;", "  end;"}},
        {"directive lines of a continued heading, indented",
         [](TFormatterSettings& s) { s.IndentRoutineDirectives = true; }, heading,
         {"type", "  TA = class", "    function Bar(const A: Integer)", "      : Boolean;", "      overload;",
          "    procedure Q;", "  end;"}},
        {"fields of a variant part after their label", {},
         {"type", "TR = record", "case Boolean of", "False:", "(U: QWord);", "True: (S: Int64);", "end;"},
         {"type", "  TR = record", "    case Boolean of", "    False:", "      (U: QWord);",
          "    True: (S: Int64);", "  end;"}},
        {"unit heading with a hint", {}, {"unit U", "deprecated;", "interface", "end."},
         {"unit U", "  deprecated;", "interface", "end."}},
        {"conditional branches and comments in between", {},
         {"const", "A = 1", "{$IFDEF X}", "+ 2", "{$ENDIF}", ";", "B = 2;", "begin", "Server", "// first", ".Use(A);",
          "end;"},
         {"const", "  A = 1", "    {$IFDEF X}", "    + 2", "    {$ENDIF}", "  ;", "  B = 2;", "begin", "  Server",
          "    // first", "    .Use(A);", "end;"}},
    });
}

// Lines after a line without ";" that start something of their own.
TEST(Reindent, LinesThatStartSomethingOfTheirOwn)
{
    // The second line of [TestCase('A', goes to 6 as a bracket continuation, while [Weak] and the
    // GUID line start members at 4. Leading commas in uses stand at 2 with the names. In
    // initialization Server keeps its 2 and .Use(A), written at 8, continues it at 4.
    RunCases({
        {"attributes and an interface's GUID", {},
         {"type", "TA = class", "[Weak]", "FA: TA;", "[TestCase('A',", "'1,2')]", "procedure T;", "end;",
          "IA = interface", "['{00000000-0000-0000-0000-000000000000}']", "procedure P;", "end;"},
         {"type", "  TA = class", "    [Weak]", "    FA: TA;", "    [TestCase('A',", "      '1,2')]",
          "    procedure T;", "  end;", "  IA = interface", "    ['{00000000-0000-0000-0000-000000000000}']",
          "    procedure P;", "  end;"}},
        {"visibility words and members", {},
         {"type", "TA = class", "private", "FA: Integer;", "strict private", "FB: Integer;", "end;"},
         {"type", "  TA = class", "  private", "    FA: Integer;", "  strict private", "    FB: Integer;",
          "  end;"}},
        {"class members without block indentation", [](TFormatterSettings& s) { s.IndentBlockContents = false; },
         {"type", "TA = class", "A: Integer;", "end;", "var", "B: Integer;"},
         {"type", "TA = class", "A: Integer;", "end;", "var", "B: Integer;"}},
        {"case labels, goto labels and blocks", {},
         {"procedure P;", "label", "Again;", "begin", "case X of", "1:", "Foo;", "2: Bar;", "end;", "Again:", "X;",
          "try", "Y", "except", "Z", "end", "end;"},
         {"procedure P;", "label", "  Again;", "begin", "  case X of", "    1:", "      Foo;", "    2: Bar;",
          "  end;", "  Again:", "  X;", "  try", "    Y", "  except", "    Z", "  end", "end;"}},
        {"uses items written with leading commas", {},
         {"uses", "A", "{$IFDEF X}", ", B", "{$ENDIF}", ", C;", "var", "V,", "W: Integer;"},
         {"uses", "  A", "  {$IFDEF X}", "  , B", "  {$ENDIF}", "  , C;", "var", "  V,", "  W: Integer;"}},
        // A statement that keeps its place is continued as one that was
        // placed (an assignment's continued lines are too).
        {"initialization contents keep their place", {},
         {"initialization", "  Server", "        .Use(A);", "end."},
         {"initialization", "  Server", "    .Use(A);", "end."}},
        // With user line breaks off, headings and properties continue by their
        // own rule; each later line stays on that one continuation.
        {"property over three lines with user line breaks off",
         [](TFormatterSettings& s) { s.KeepUserLinebreaks = false; },
         {"type", "TA = class", "property Bar: Integer", "read FBar", "write FBar;", "end;"},
         {"type", "  TA = class", "    property Bar: Integer", "      read FBar", "      write FBar;", "  end;"}},
    });
}

// Package lists (requires, contains) and exports stand like a uses list.
TEST(Reindent, PackageAndLibraryLists)
{
    // The requires, contains and exports lists go one step in to 2 like uses, while blank lines
    // and {$R *.res} stay. Under conditionals with no comma between names each line keeps its
    // written column. In a unit, requires and contains are ordinary variable names at 2.
    RunCases({
        {"package", {},
         {"package P;", "", "{$R *.res}", "", "requires", "rtl,", "vcl;", "", "contains", "U1 in 'U1.pas',", "U2;",
          "", "end."},
         {"package P;", "", "{$R *.res}", "", "requires", "  rtl,", "  vcl;", "", "contains", "  U1 in 'U1.pas',",
          "  U2;", "", "end."}},
        {"library", {},
         {"library L;", "uses", "A;", "exports", "Foo,", "Bar name 'bar';", "begin", "end."},
         {"library L;", "uses", "  A;", "exports", "  Foo,", "  Bar name 'bar';", "begin", "end."}},
        {"exports after a routine of a unit", {},
         {"implementation", "procedure Foo;", "begin", "end;", "exports", "Foo;", "procedure Bar;", "begin", "end;",
          "end."},
         {"implementation", "procedure Foo;", "begin", "end;", "exports", "  Foo;", "procedure Bar;", "begin",
          "end;", "end."}},
        // A name after a name or a file name is the first of another
        // branch's names; a dotted name and an in clause go on.
        {"conditional names without a comma", {},
         {"uses", "{$IFDEF W}", "  Windows, ShellApi", "{$ENDIF}", "{$IFDEF U}", "  Unix", "{$ENDIF}", "{$IFDEF F}",
          "  , LCLIntf", "{$ENDIF};"},
         {"uses", "{$IFDEF W}", "  Windows, ShellApi", "{$ENDIF}", "{$IFDEF U}", "  Unix", "{$ENDIF}", "{$IFDEF F}",
          "  , LCLIntf", "{$ENDIF};"}},
        {"conditional names in a package", {},
         {"package P;", "contains", "{$IFDEF W}", "  U1 in 'U1.pas'", "{$ELSE}", "  U2", "{$ENDIF}", "{$IFDEF X}",
          "  U3", "{$ENDIF};", "end."},
         {"package P;", "contains", "{$IFDEF W}", "  U1 in 'U1.pas'", "{$ELSE}", "  U2", "{$ENDIF}", "{$IFDEF X}",
          "  U3", "{$ENDIF};", "end."}},
        {"names that go on", {}, {"uses", "System.", "SysUtils, U1", "in 'U1.pas';"},
         {"uses", "  System.", "    SysUtils, U1", "    in 'U1.pas';"}},
        {"outside a package the words are names", {},
         {"unit U;", "interface", "var", "requires: Integer;", "contains: Integer;", "implementation", "end."},
         {"unit U;", "interface", "var", "  requires: Integer;", "  contains: Integer;", "implementation", "end."}},
    });
}
