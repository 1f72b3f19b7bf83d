// The code examples of the option hints show what the formatter does. Each
// example is read from the hint as the text files hold it, in both languages:
// its pictures stand side by side or one above the other, each under a
// comment that names its setting. The picture that stands for the text as
// written (or, where an example shows only the result, that picture undone)
// is formatted with each picture's setting and the defaults otherwise, in a
// text around it, and must give that picture. A further setting that an
// example needs is one its hint names, so that a reader who sets what the
// hint says sees the example.

#include "OTAFormatterTestSupport.h"

#include "engine/ConfigTypes.h"
#include "engine/Engine.h"
#include "ide/UiTexts.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace kavo;
using namespace kavo::formatter;
using namespace kavo::ide;
using namespace kavo::ide::testing;

namespace {

using String = std::u16string;
using TPicture = std::vector<String>;

String RightTrimmed(String s)
{
    s.erase(s.find_last_not_of(u' ') + 1);
    return s;
}

// The lines of a hint's code example, its header comment first.
std::vector<String> ExampleLines(std::u16string_view AHint)
{
    const std::vector<String> lines = platform::SplitLines(AHint);
    const auto open = std::find(lines.begin(), lines.end(), u"```pascal");
    if (open == lines.end())
        return {};
    return {open + 1, std::find(open + 1, lines.end(), u"```")};
}

// The pictures of a hint's example, without their header comments and the
// empty lines below them. Side by side, a picture starts at the column of its
// comment in the header line; one above the other, a picture after the first
// starts with its comment at the start of a line below an empty line, and
// ACount tells how many there are (so a comment line inside the last picture
// is code).
std::vector<TPicture> Pictures(std::u16string_view AHint, size_t ACount)
{
    const std::vector<String> lines = ExampleLines(AHint);
    std::vector<TPicture> pictures;
    if (lines.empty())
        return pictures;
    std::vector<size_t> columns;
    for (size_t at = lines[0].find(u"//"); at != String::npos; at = lines[0].find(u"//", at + 2))
        if (at == 0 || lines[0][at - 1] == u' ')
            columns.push_back(at);
    if (columns.size() > 1) {
        pictures.resize(columns.size());
        for (size_t i = 1; i < lines.size(); ++i) {
            const String& line = lines[i];
            for (size_t k = 0; k < columns.size(); ++k) {
                const size_t end = k + 1 < columns.size() ? columns[k + 1] : line.size();
                EXPECT_TRUE(end >= line.size() || line[end - 1] == u' ')
                    << "a line of picture " << k + 1 << " runs into the next one: " << platform::ToUtf8(line);
                pictures[k].push_back(line.size() > columns[k] ? RightTrimmed(line.substr(columns[k], end - columns[k]))
                                                               : String());
            }
        }
    } else {
        pictures.emplace_back();
        for (size_t i = 1; i < lines.size(); ++i) {
            if (pictures.size() < ACount && lines[i].starts_with(u"//") && lines[i - 1].empty())
                pictures.emplace_back();
            else
                pictures.back().push_back(lines[i]);
        }
    }
    for (TPicture& picture : pictures)
        while (!picture.empty() && picture.back().empty())
            picture.pop_back();
    return pictures;
}

// Where a picture stands: the text above and below it, and the blanks in
// front of each of its lines there.
struct TContext {
    const char* Head;
    const char* Tail;
    int Indent;
};

const TContext CText{"", "", 0};
const TContext CStatements{"procedure P;\nbegin\n", "end;\n", 2};
// Statements where no begin of the context is a block's first line.
const TContext CInitialization{"unit A;\n\ninterface\n\nimplementation\n\ninitialization\n", "end.\n", 2};
const TContext CRoutineBlock{"procedure P;\n", "", 0};
const TContext CRoutineDeclarations{"procedure P;\n", "begin\nend;\n", 0};
const TContext CInterface{"unit A;\n\ninterface\n\n", "\nimplementation\n\nend.\n", 0};
const TContext CImplementation{"unit A;\n\ninterface\n\nimplementation\n\n", "\nend.\n", 0};
const TContext CConsts{"unit A;\n\ninterface\n\nconst\n", "\nimplementation\n\nend.\n", 2};
const TContext CVars{"unit A;\n\ninterface\n\nvar\n", "\nimplementation\n\nend.\n", 2};
const TContext CTypes{"unit A;\n\ninterface\n\ntype\n", "\nimplementation\n\nend.\n", 2};
const TContext CClassHeading{"unit A;\n\ninterface\n\ntype\n", "  end;\n\nimplementation\n\nend.\n", 2};
const TContext CClassBody{"unit A;\n\ninterface\n\ntype\n  TFoo = class\n", "  end;\n\nimplementation\n\nend.\n", 4};

// The text as written, where an example shows only the result: the picture
// without its blank lines, with single blanks between words, or with its
// wrapped lines joined onto the line they continue.
TPicture WithoutBlankLines(const TPicture& APicture)
{
    TPicture out;
    std::copy_if(APicture.begin(), APicture.end(), std::back_inserter(out), [](const String& l) { return !l.empty(); });
    return out;
}

TPicture WithSingleBlanks(const TPicture& APicture)
{
    TPicture out;
    for (const String& line : APicture) {
        const size_t start = line.find_first_not_of(u' ');
        String single = line.substr(0, start);
        for (size_t i = start; i < line.size(); ++i)
            if (line[i] != u' ' || line[i - 1] != u' ')
                single += line[i];
        out.push_back(single);
    }
    return out;
}

TPicture Joined(const TPicture& APicture)
{
    TPicture out;
    for (const String& line : APicture) {
        const size_t start = line.find_first_not_of(u' ');
        if (!out.empty() && start != String::npos && start > out.front().find_first_not_of(u' '))
            out.back() += u" " + line.substr(start);
        else
            out.push_back(line);
    }
    return out;
}

// How the example comes about: by formatting the whole text, or by typing the
// first picture at the end of a line and pressing Enter in the IDE.
enum class TRoad { Format, Enter };

// A further setting of an example, and the text by which its hint names it:
// the caption of the setting's control (without a ":" or a "(...)" at its end)
// or, for a list, the item of the value.
struct TSetting {
    TSettingsFieldId Field;
    int32_t Value;
    const char16_t* Named;
};

struct TExample {
    const char16_t* Hint;
    TContext Context;
    TSettingsFieldId Field;       // the setting the hint describes
    std::vector<int32_t> Values;  // its value in each picture, in the order they stand
    std::vector<TSetting> Also = {};  // further settings of every picture
    size_t Written = 0;           // the picture that stands for the text as written
    TPicture (*Undone)(const TPicture&) = nullptr;  // the text as written made from it
    TRoad Road = TRoad::Format;
};

const std::vector<TExample>& Examples()
{
    constexpr TSetting CReflow{sfKeepUserLinebreaks, 0, u"TFmtLineBreaksFrame.chkKeepUserLinebreaks"};
    constexpr TSetting CSeparators{sfApplyBlankLineSeparators, 1, u"TFmtBlankLinesFrame.chkApplySeparators"};
    static const std::vector<TExample> examples = {
        {u"TFmtGeneralFrame.edtIndentSize.Hint", CRoutineBlock, sfIndentSize, {2, 4}},
        // The typed line shows its own indentation.
        {u"TFmtGeneralFrame.chkFormatOnType.Hint", {"procedure P;\nbegin\n", "end;\n", 0}, sfFormatOnType, {0, 1}, {}, 0,
         nullptr, TRoad::Enter},

        {u"TFmtIndentFrame.chkIndentBlockContents.Hint", CRoutineBlock, sfIndentBlockContents, {1, 0}},
        // Off keeps the directives where they were written: the text is the right picture.
        {u"TFmtIndentFrame.chkIndentCompilerDirectives.Hint", CRoutineBlock, sfIndentCompilerDirectives, {1, 0}, {}, 1},
        {u"TFmtIndentFrame.chkIndentCaseContents.Hint", CStatements, sfIndentCaseContents, {1, 0}},
        {u"TFmtIndentFrame.chkIndentCaseLabels.Hint", CStatements, sfIndentCaseLabels, {1, 0}},
        {u"TFmtIndentFrame.chkExtraIndentAfterElseInCase.Hint", CStatements, sfExtraIndentAfterElseInCase, {0, 1}},
        {u"TFmtIndentFrame.chkIndentCaseElse.Hint", CStatements, sfIndentCaseElse, {1, 0}},
        {u"TFmtIndentFrame.chkIndentCaseElseContents.Hint", CStatements, sfIndentCaseElseContents, {1, 0},
         {{sfIndentCaseElse, 0, u"TFmtIndentFrame.chkIndentCaseElse"}}},
        {u"TFmtIndentFrame.chkIndentBeginAndEnd.Hint", CStatements, sfIndentBeginAndEnd, {1, 0}},
        {u"TFmtIndentFrame.chkIndentFunctionImplementationBody.Hint", CImplementation,
         sfIndentFunctionImplementationBody, {0, 1}},
        {u"TFmtIndentFrame.chkIndentInnerFunctionImplementation.Hint", CImplementation,
         sfIndentInnerFunctionImplementation, {0, 1}},
        // Off keeps the statements where they were written: the text is the right picture.
        {u"TFmtIndentFrame.chkIndentInitializationContents.Hint", CImplementation, sfIndentInitializationContents,
         {1, 0}, {}, 1},
        {u"TFmtIndentFrame.chkIndentAfterSections.Hint", {"unit A;\n", "", 0}, sfIndentAfterSections, {0, 1}},
        {u"TFmtIndentFrame.chkIndentNestedSections.Hint", CInterface, sfIndentNestedSections, {0, 1}},
        {u"TFmtIndentFrame.chkIndentRoutineDirectives.Hint", CInterface, sfIndentRoutineDirectives, {0, 1}},
        {u"TFmtIndentFrame.edtContinuationIndent.Hint", CRoutineBlock, sfContinuationIndent, {2, 4}},
        {u"TFmtIndentFrame.edtDoNotIndentAfterPos.Hint", CRoutineBlock, sfDoNotIndentAfterPos, {40, 8}},
        {u"TFmtIndentFrame.chkIndentBrackets.Hint", CStatements, sfIndentBrackets, {0, 1}},
        {u"TFmtIndentFrame.chkAlignAtOpenBracket.Hint", CStatements, sfAlignAtOpenBracket, {0, 1}},

        {u"TFmtSpacingFrame.chkSquare.Hint", CStatements, sfSquareBracketSpaces, {0, 1}},
        {u"TFmtSpacingFrame.chkRound.Hint", CStatements, sfBracketSpaces, {0, 1}},
        {u"TFmtSpacingFrame.chkTemplate.Hint", CInterface, sfTemplateBracketSpaces, {0, 1}},
        // A call and a routine heading: they stand at the top of a text.
        {u"TFmtSpacingFrame.chkSpaceAfterFunction.Hint", CText, sfSpaceAfterFunction, {0, 1}},

        {u"TFmtLineBreaksFrame.chkKeepUserLinebreaks.Hint", CStatements, sfKeepUserLinebreaks, {1, 0}},
        {u"TFmtLineBreaksFrame.chkElseOnSameLineAsEnd.Hint", CStatements, sfElseOnSameLineAsEnd, {0, 1}, {CReflow}},
        {u"TFmtLineBreaksFrame.cmbBeginStyle.Hint", CStatements, sfNewLineBeforeBegin, {lfNo, lfYes}, {CReflow}},
        {u"TFmtLineBreaksFrame.cmbElseIf.Hint", CStatements, sfNewLineBetweenElseAndIf, {lfNo, lfYes}, {CReflow}},
        {u"TFmtLineBreaksFrame.cmbThen.Hint", CStatements, sfNewLineBeforeThen, {lfNo, lfYes}, {CReflow}},
        {u"TFmtLineBreaksFrame.cmbAfterUses.Hint", CInterface, sfNewLineAfterUses, {lfNo, lfYes}, {CReflow}},
        {u"TFmtLineBreaksFrame.cmbUseElement.Hint", CInterface, sfNewLineForEachUseElement, {lfNo, lfYes}, {CReflow}},
        {u"TFmtLineBreaksFrame.cmbAfterBegin.Hint", CInitialization, sfNewLineAfterBegin, {lfNo, lfYes}, {CReflow}},
        {u"TFmtLineBreaksFrame.cmbSimpleInstr.Hint", CStatements, sfNewLineBeforeSimpleInstruction, {lfNo, lfYes},
         {CReflow}},
        {u"TFmtLineBreaksFrame.cmbSemicolon.Hint", CStatements, sfNewLineAfterSemicolon, {lfAsIs, lfYes}, {CReflow}},
        {u"TFmtLineBreaksFrame.chkJoinWrappedAssignment.Hint", CStatements, sfJoinWrappedAssignment, {0, 1},
         {CReflow}},

        {u"TFmtReflowFrame.cmbVarConst.Hint", CInterface, sfNewLineForEachVarAndConstElement, {lfNo, lfYes},
         {CReflow}},
        {u"TFmtReflowFrame.cmbLabel.Hint", CRoutineDeclarations, sfNewLineForEachLabelElement, {lfNo, lfYes},
         {CReflow}},
        {u"TFmtReflowFrame.cmbAfterLabel.Hint", CStatements, sfNewLineAfterLabel, {lfNo, lfYes}, {CReflow}},
        {u"TFmtReflowFrame.cmbParamTypes.Hint", CStatements, sfNewLineParamTypesInFunction, {lfNo, lfYes},
         {CReflow}},
        {u"TFmtReflowFrame.cmbParamValues.Hint", CInterface, sfNewLineParamValuesInFunction, {lfNo, lfYes},
         {CReflow}},
        {u"TFmtReflowFrame.cmbFunctionType.Hint", CInterface, sfNewLineFunctionType, {lfNo, lfYes}, {CReflow}},
        {u"TFmtReflowFrame.cmbInheritances.Hint", CClassHeading, sfNewLineInClassInheritances, {lxYes}, {CReflow},
         0, Joined},
        {u"TFmtReflowFrame.cmbArrayInit.Hint", CTypes, sfFormatArrayInitialization, {lxNo, lxYes}, {CReflow}},
        {u"TFmtReflowFrame.cmbProperty.Hint", CClassBody, sfNewLineInPropertyDeclaration, {lfNo, lfYes}, {CReflow}},
        {u"TFmtReflowFrame.edtRightMargin.Hint", CTypes, sfRightMargin, {40},
         {CReflow, {sfNewLineInClassInheritances, lxIfLong, u"TFmtReflowFrame.cmbInheritances.Item3"}}, 0, Joined},

        // "Written": a cap above the three blank lines keeps them.
        {u"TFmtBlankLinesFrame.edtMaxConsecutive.Hint", CStatements, sfMaxConsecutiveBlankLines, {3, 1, 0}},
        {u"TFmtBlankLinesFrame.chkApplySeparators.Hint", {"unit A;\n\ninterface\n\n", "  TName = string;\n\n"
                                                          "implementation\n\nend.\n", 0},
         sfApplyBlankLineSeparators, {0, 1}},
        {u"TFmtBlankLinesFrame.edtInterface.Hint", CInterface, sfBlankLinesInterfaceSection, {1}, {CSeparators}, 0,
         WithoutBlankLines},
        {u"TFmtBlankLinesFrame.edtImpl.Hint", {"unit A;\n\ninterface\n\nimplementation\n\n\nprocedure TFoo.Open;\n"
                                               "begin\n", "begin\nend;\n\nend.\n", 0},
         sfBlankLinesImplementationSection, {2}, {CSeparators}, 0, WithoutBlankLines},
        {u"TFmtBlankLinesFrame.edtSubsection.Hint", CInterface, sfBlankLinesBeforeSubsection, {1}, {CSeparators}, 0,
         WithoutBlankLines},
        {u"TFmtBlankLinesFrame.edtBeforeType.Hint", {"unit A;\n\ninterface\n\n", "  end;\n\nimplementation\n\n"
                                                     "end.\n", 0},
         sfBlankLinesBeforeType, {1}, {CSeparators}, 0, WithoutBlankLines},
        {u"TFmtBlankLinesFrame.edtAroundSection.Hint", {"", "\nimplementation\n\nend.\n", 0},
         sfBlankLinesAroundSection, {1}, {CSeparators}, 0, WithoutBlankLines},
        {u"TFmtBlankLinesFrame.edtAroundDirectives.Hint", CInterface, sfBlankLinesAroundDirectives, {1},
         {CSeparators}, 0, WithoutBlankLines},
        {u"TFmtBlankLinesFrame.edtBeforeVisibility.Hint", CTypes, sfBlankLinesBeforeVisibility, {1}, {CSeparators},
         0, WithoutBlankLines},
        {u"TFmtBlankLinesFrame.edtAroundInitFinal.Hint", {"unit A;\n\ninterface\n\nimplementation\n\n"
                                                          "procedure P;\nbegin\n", "end.\n", 0},
         sfBlankLinesAroundInitialization, {1}, {CSeparators}, 0, WithoutBlankLines},
        {u"TFmtBlankLinesFrame.edtBeforeFinalEnd.Hint", {"unit A;\n\ninterface\n\nimplementation\n\n"
                                                         "initialization\n  Prepare;\nfinalization\n", "", 0},
         sfBlankLinesBeforeFinalEnd, {1}, {CSeparators}, 0, WithoutBlankLines},
        {u"TFmtBlankLinesFrame.chkKeepAttached.Hint", {"unit A;\n\ninterface\n\nimplementation\n\n", "begin\nend;\n\n"
                                                       "end.\n", 0},
         sfBlankLinesKeepAttached, {1},
         {CSeparators, {sfBlankLinesBeforeSubsection, 1, u"TFmtBlankLinesFrame.lblSubsection"}}},

        // The hand-set columns are the text as written.
        {u"TFmtAlignFrame.chkPreserveManualColumns.Hint", CConsts, sfPreserveManualColumns, {0, 1}, {}, 1},
        {u"TFmtAlignFrame.chkAssignments.Hint", CStatements, sfAlignAssignments, {0, 1}},
        {u"TFmtAlignFrame.chkComments.Hint", CStatements, sfAlignEndOfLineComments, {0, 1}},
        {u"TFmtAlignFrame.chkConst.Hint", CConsts, sfAlignConst, {0, 1}},
        {u"TFmtAlignFrame.chkInit.Hint", CVars, sfAlignInitializations, {0, 1}},
        {u"TFmtAlignFrame.chkTypeDefs.Hint", CTypes, sfAlignTypeDefs, {0, 1}},
        {u"TFmtAlignFrame.chkTypeNames.Hint", CVars, sfAlignTypeNames, {0, 1}},
        {u"TFmtAlignFrame.chkParamTypes.Hint", CInterface, sfAlignParameterTypes, {0, 1}},
        {u"TFmtAlignFrame.chkProperties.Hint", CClassBody, sfAlignProperties, {1}, {}, 0, WithSingleBlanks},
        {u"TFmtAlignFrame.chkTypeColon.Hint", CVars, sfAlignTypeColon, {1}, {}, 0, WithSingleBlanks},
        // The column counts from the start of the line: statements that stand at column 0.
        {u"TFmtAlignFrame.edtMaxColumn.Hint", {"unit A;\ninterface\nimplementation\ninitialization\n", "end.\n", 0},
         sfAlignMaxColumn, {8}, {{sfAlignAssignments, 1, u"TFmtAlignFrame.chkAssignments"}}, 0, WithSingleBlanks},
        {u"TFmtAlignFrame.edtMaxUnaligned.Hint", CVars, sfAlignMaxUnalignedLines, {0, 1},
         {{sfAlignTypeNames, 1, u"TFmtAlignFrame.chkTypeNames"}}},
    };
    return examples;
}

std::string InContext(const TContext& AContext, const TPicture& APicture)
{
    std::string text = AContext.Head;
    for (const String& line : APicture)
        text += (line.empty() ? "" : std::string(size_t(AContext.Indent), ' ')) + platform::ToUtf8(line) + "\n";
    return text + AContext.Tail;
}

std::string Describe(const TExample& AExample, int32_t AValue)
{
    auto name = [](TSettingsFieldId f) { return platform::ToUtf8(SettingsFields()[size_t(f)].Name); };
    std::string text = name(AExample.Field) + " = " + std::to_string(AValue);
    for (const TSetting& s : AExample.Also)
        text += ", " + name(s.Field) + " = " + std::to_string(s.Value);
    return text;
}

std::map<std::u16string_view, std::u16string_view> TextsByKey(bool AGerman)
{
    std::map<std::u16string_view, std::u16string_view> texts;
    for (const TUiText& t : AGerman ? GermanUiTexts() : EnglishUiTexts())
        texts.emplace(t.Key, t.Text);
    return texts;
}

class HintExamples : public TPluginScenario {
protected:
    void TearDown() override
    {
        RemoveOTAFormatter();
        TPluginScenario::TearDown();
    }

    // The text that the example's road makes of the written text with the settings.
    std::string Made(const TExample& AExample, const TPicture& AWritten, const TFormatterSettings& ASettings)
    {
        const std::string text = InContext(AExample.Context, AWritten);
        if (AExample.Road == TRoad::Format) {
            const TFormatResult result = TFormatterEngine::Format(platform::FromUtf8(text), ASettings);
            EXPECT_TRUE(result.Success && result.Balanced);
            return platform::ToUtf8(result.Output);
        }
        // Enter at the end of the picture's last line; the new line stays empty.
        TEditorConfigProvider::SetGlobalSettings(ASettings);
        host::idesim::TSimBuffer& buffer = OpenWithFormatter("A.pas", text);
        buffer.SetCaret(int32_t(text.size() - std::string_view(AExample.Context.Tail).size() - 1));
        Ide().TypeEnter();
        std::string typed = buffer.Text();
        RemoveOTAFormatter();
        const size_t newLine = typed.size() - std::string_view(AExample.Context.Tail).size() - 1;
        EXPECT_EQ(typed[newLine], '\n');
        return typed.erase(newLine, 1);
    }
};

TEST_F(HintExamples, EveryPictureIsWhatTheFormatterMakesOfTheWrittenText)
{
    for (const bool german : {false, true}) {
        const auto hints = TextsByKey(german);
        for (const TExample& example : Examples()) {
            SCOPED_TRACE(std::string(german ? "German " : "English ") + platform::ToUtf8(example.Hint));
            const auto hint = hints.find(example.Hint);
            ASSERT_NE(hint, hints.end());
            const std::vector<TPicture> pictures = Pictures(hint->second, example.Values.size());
            ASSERT_EQ(pictures.size(), example.Values.size()) << "pictures in the example";
            const TPicture written = example.Undone ? example.Undone(pictures[example.Written])
                                                    : pictures[example.Written];
            for (size_t k = 0; k < pictures.size(); ++k) {
                SCOPED_TRACE(Describe(example, example.Values[k]));
                TFormatterSettings settings = TFormatterSettings::Default();
                for (const TSetting& s : example.Also)
                    ASSERT_TRUE(SetFieldOrdinal(settings, s.Field, s.Value));
                ASSERT_TRUE(SetFieldOrdinal(settings, example.Field, example.Values[k]));
                EXPECT_EQ(Made(example, written, settings), InContext(example.Context, pictures[k]));
            }
        }
    }
}

// The name of a control or a list item as a hint writes it: its caption
// without a final ":" or "(...)", compared without letter case.
String NameInHints(std::u16string_view ACaption)
{
    String name(ACaption);
    if (name.ends_with(u':'))
        name.pop_back();
    if (name.ends_with(u')'))
        if (const size_t open = name.rfind(u" ("); open != String::npos)
            name.erase(open);
    return platform::AsciiLowerCase(name);
}

// The hint names the control or item with that caption: it holds the name,
// or in italics the name's last two words or more (the German hints call
// "Benutzer-Zeilenumbrueche beibehalten" *Zeilenumbrueche beibehalten*).
bool Names(std::u16string_view AHint, std::u16string_view ACaption)
{
    const String hint = platform::AsciiLowerCase(AHint);
    const String name = NameInHints(ACaption);
    if (hint.find(name) != String::npos)
        return true;
    for (size_t open = hint.find(u'*'); open != String::npos; open = hint.find(u'*', open + 1)) {
        const size_t close = hint.find(u'*', open + 1);
        if (close == String::npos)
            break;
        const String italic = hint.substr(open + 1, close - open - 1);
        if (italic.find(u' ') != String::npos && name.ends_with(italic)
            && (italic.size() == name.size() || name[name.size() - italic.size() - 1] == u' '
                || name[name.size() - italic.size() - 1] == u'-'))
            return true;
        open = close;
    }
    return false;
}

// An example is reproduced with only the settings its hint names: every
// further setting of a row differs from its default and is named in the
// hint, in both languages.
TEST(HintExampleRows, EveryFurtherSettingIsNamedByItsHint)
{
    const TFormatterSettings defaults = TFormatterSettings::Default();
    for (const bool german : {false, true}) {
        const auto texts = TextsByKey(german);
        for (const TExample& example : Examples()) {
            SCOPED_TRACE(std::string(german ? "German " : "English ") + platform::ToUtf8(example.Hint));
            const std::u16string_view hint = texts.at(example.Hint);
            for (const TSetting& s : example.Also) {
                const std::string field = platform::ToUtf8(SettingsFields()[size_t(s.Field)].Name);
                EXPECT_NE(GetFieldOrdinal(defaults, s.Field), s.Value) << field << " is at its default: no setting";
                const auto named = texts.find(s.Named);
                ASSERT_NE(named, texts.end()) << field << " named by " << platform::ToUtf8(s.Named);
                EXPECT_TRUE(Names(hint, named->second))
                    << "the hint does not name " << field << " (\"" << platform::ToUtf8(NameInHints(named->second))
                    << "\"), which its example needs";
            }
        }
    }
}

// A hint that gains a code example is checked too: every example has its row.
TEST(HintExampleRows, EveryHintExampleHasARow)
{
    std::set<std::u16string_view> rows;
    for (const TExample& example : Examples())
        EXPECT_TRUE(rows.insert(example.Hint).second) << "two rows for " << platform::ToUtf8(example.Hint);
    for (const TUiText& t : EnglishUiTexts()) {
        if (!ExampleLines(t.Text).empty()) {
            EXPECT_TRUE(rows.contains(t.Key)) << "no row for the example of " << platform::ToUtf8(t.Key);
        }
    }
}

} // namespace
