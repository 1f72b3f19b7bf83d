// The markdown hints of the Line breaks, Reflow, Blank lines and Alignment
// pages, in English and German.
#include "FrameHintCheck.h"
#include "LineBreaksFrameTestSupport.h"

#include <algorithm>

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::ide::testing;

namespace {

constexpr THintEnd CDefault = THintEnd::Default;
constexpr THintEnd CRule = THintEnd::DefaultThenMasterNote;

struct TPageHints {
    int Page;
    std::vector<THintSpec> Hints;
};

const std::vector<TPageHints>& PageHints()
{
    static const std::vector<TPageHints> pages = {
        {pgLineBreaks,
         {
             {u"chkKeepUserLinebreaks", u"Keep user line breaks", u"Benutzer-Zeilenumbrueche beibehalten", CDefault},
             {u"chkElseOnSameLineAsEnd", u"Merge end and else onto one line",
              u"end und else auf einer Zeile zusammenfuehren", CRule},
             {u"cmbBeginStyle", u"Placement of begin", u"Platzierung von begin", CRule},
             {u"cmbElseIf", u"Break between else and if", u"Umbruch zwischen else und if", CRule},
             {u"cmbThen", u"Break before then", u"Umbruch vor then", CRule},
             {u"cmbAfterUses", u"Break after uses", u"Umbruch nach uses", CRule},
             {u"cmbUseElement", u"One unit per line in uses", u"Eine Unit pro Zeile in uses", CRule},
             {u"cmbAfterBegin", u"Break after begin", u"Umbruch nach begin", CRule},
             {u"cmbSimpleInstr", u"Break before a simple statement", u"Umbruch vor einer einfachen Anweisung", CRule},
             {u"cmbSemicolon", u"Break after semicolon", u"Umbruch nach Semikolon", CRule},
             {u"chkJoinWrappedAssignment", u"Collapse a break after :=", u"Umbruch nach := einsammeln",
              THintEnd::MasterNoteOnly},
         }},
        {pgReflow,
         {
             {u"cmbVarConst", u"Element wrapping: var/const", u"Element-Umbruch: var/const", CRule},
             {u"cmbLabel", u"Element wrapping: label", u"Element-Umbruch: label", CRule},
             {u"cmbAfterLabel", u"Element wrapping: statement after a goto label",
              u"Element-Umbruch: Anweisung nach einem Goto-Label", CRule},
             {u"cmbParamTypes", u"Parameter wrapping: the call", u"Parameter-Umbruch: der Aufruf", CRule},
             {u"cmbParamValues", u"Parameter wrapping: the definition", u"Parameter-Umbruch: die Definition", CRule},
             {u"cmbFunctionType", u"Return type on its own line", u"Rueckgabetyp auf eigener Zeile", CRule},
             {u"cmbInheritances", u"Wrap inheritance list", u"Vererbungsliste umbrechen", CRule},
             {u"cmbArrayInit", u"Array/enum initialization", u"Array-/Enum-Initialisierung", CRule},
             {u"cmbProperty", u"Property wrapping", u"Property-Umbruch", CRule},
             {u"edtRightMargin", u"Right margin (column)", u"Rechter Rand (Spalte)", CRule},
         }},
        {pgBlankLines,
         {
             {u"edtMaxConsecutive", u"Max. consecutive blank lines", u"Max. aufeinanderfolgende Leerzeilen"},
             {u"chkApplySeparators", u"Apply the separators even when user line breaks are kept",
              u"Separatoren auch bei beibehaltenen Benutzer-Zeilenumbruechen anwenden"},
             {u"edtInterface", u"Before top-level routine (interface)", u"Vor Top-Level-Routine (interface)"},
             {u"edtImpl", u"Before top-level routine (implementation)", u"Vor Top-Level-Routine (implementation)"},
             {u"edtSubsection", u"Before var/const/type subsection", u"Vor var/const/type-Subsektion"},
             {u"edtBeforeType", u"Before type keyword", u"Vor type-Schluesselwort"},
             {u"edtAroundSection", u"Around interface/implementation", u"Um interface/implementation"},
             {u"edtAroundDirectives", u"Around compiler directives", u"Um Compiler-Direktiven"},
             {u"edtBeforeVisibility", u"Before visibility (private/public)", u"Vor Sichtbarkeit (private/public)"},
             {u"edtAroundInitFinal", u"Around initialization/finalization", u"Um initialization/finalization"},
             {u"edtBeforeFinalEnd", u"Before the final end.", u"Vor dem letzten end."},
             {u"chkKeepAttached", u"Do not separate lines that belong together",
              u"Zusammengehoerendes nicht durch Leerzeilen trennen"},
         }},
        {pgAlign,
         {
             {u"chkPreserveManualColumns", u"Keep hand-set columns", u"Handgesetzte Spalten erhalten"},
             {u"chkAssignments", u"Align assignments", u"Zuweisungen ausrichten"},
             {u"chkComments", u"Align end-of-line comments", u"Zeilenend-Kommentare ausrichten"},
             {u"chkConst", u"Constants (=)", u"Konstanten (=)"},
             {u"chkInit", u"Initializations (=)", u"Initialisierungen (=)"},
             {u"chkTypeDefs", u"Type definitions (=)", u"Typdefinitionen (=)"},
             {u"chkTypeNames", u"Type names (after :)", u"Typnamen (nach :)"},
             {u"chkParamTypes", u"Parameter types", u"Parametertypen"},
             {u"chkProperties", u"Properties", u"Properties"},
             {u"chkTypeColon", u"Colons before type names", u"Doppelpunkte vor Typnamen"},
             {u"edtMaxColumn", u"Anchor maximum column", u"Maximale Ankerspalte"},
             {u"edtMaxUnaligned", u"Max. bridged lines", u"Max. ueberbrueckte Zeilen"},
         }},
    };
    return pages;
}

class LineBreakPagesHints : public LineBreakPagesFixture {
protected:
    // The pages open with the built-in defaults, so every control shows its default.
    void CheckAll(bool german)
    {
        for (const TPageHints& page : PageHints()) {
            TFmtBaseFrame* frame = Show<TFmtBaseFrame>(page.Page);
            ASSERT_TRUE(frame);
            std::vector<String> expected;
            for (const THintSpec& spec : page.Hints) {
                auto* control = Control(frame, spec.Control);
                ASSERT_TRUE(control);
                CheckHint(control->Hint(), spec, ShownValueWords(control, german), german);
                expected.push_back(spec.Control);
            }
            // No other control carries a hint.
            std::vector<String> hinted;
            for (TControl* control : HintedControls(frame))
                hinted.push_back(control->Name());
            std::sort(expected.begin(), expected.end());
            std::sort(hinted.begin(), hinted.end());
            EXPECT_EQ(hinted, expected);
        }
        Dialog().Cancel();
    }
};

TEST_F(LineBreakPagesHints, English) { CheckAll(false); }

TEST_F(LineBreakPagesHints, German)
{
    SetLanguage(CLanguageGerman);
    CheckAll(true);
}

} // namespace
