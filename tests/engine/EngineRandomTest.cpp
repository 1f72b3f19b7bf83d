// The whole engine on random texts with random settings records, a bounded
// number of rounds from fixed seeds: never a crash, no loss, anchors that
// follow every token, and a fixed point under every settings record the
// readers accept.

#include "testing/EngineProperties.h"
#include "testing/EngineSettingsVariants.h"
#include "testing/LexerCorpus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

using namespace kavo::formatter;
using namespace kavo::formatter::properties;

namespace {

// Pieces of Delphi text that exercise the passes: block words, type bodies,
// heritage lists, conditional directives, comments of every form (markers
// that tools read too), strings, unbalanced brackets, exported and imported
// names, directives that run on without ";", assembler text, and generics
// next to comparisons.
const std::vector<std::u16string>& Pieces()
{
    // Built once on first call and shared by every round. Each entry goes in whole, so the
    // multi-line pieces, the triple-quoted string and the braced comment, bring their own line
    // feeds into texts that may otherwise use \r\n.
    static const std::vector<std::u16string> pieces = {
        u"begin", u"end", u"end;", u"end.", u"if", u"then", u"else", u"case", u"of", u"try", u"except", u"finally",
        u"repeat", u"until", u"while", u"do", u"for", u"to", u"with", u"asm", u"mov eax, 1", u"unit U;",
        u"interface", u"implementation", u"initialization", u"finalization", u"uses", u"A, B;", u"var", u"const",
        u"type", u"T = class", u"T = class(TBase)", u"class(", u"record", u"packed record", u"object",
        u"interface(IInterface)", u"class of", u"class;", u"procedure", u"function", u"P(A: Integer; B: string)",
        u": Integer;", u"property X: Integer read F write F;", u"private", u"strict private", u"public",
        u"published", u"label", u"L1:", u"goto", u"inherited", u"X", u"Foo", u"FOO", u"foo", u"Integer", u"INTEGER",
        u"&begin", u"$FF", u"1.5e10", u"42", u"'s'", u"'it''s'", u"#13#10", u"'''\nmulti\n'''", u":=", u";", u":",
        u",", u".", u"..", u"(", u")", u"[", u"]", u"<", u">", u"=", u"<>", u"<=", u">=", u"+", u"-", u"*", u"/",
        u"@", u"^", u"TList<T>", u"<T: class>", u"{ comment }", u"{comment}", u"(* star *)", u"// line comment",
        u"{ multi\n  line }", u"{$IFDEF X}", u"{$IF Defined(Y)}", u"{$ELSE}", u"{$ENDIF}", u"{$REGION 'r'}",
        u"{$ENDREGION}", u"{$R+}", u"(*$I inc.inc*)", u"not", u"and", u"or", u"div", u"mod", u"in", u"is", u"as",
        u"nil", u"Result", u"Exit", u"Write(X:4:2)", u"anonymous := procedure begin end;", u"array of", u"set of",
        u"exports", u"external 'lib'", u"external", u"name 'Sym'", u"stdcall;", u"TArray<Integer>=[]",
        u"Lo<Hi, Val>=(Limit)", u"// /x", u"//x", u"{ $x }", u"cdecl", u"cdecl external 'c';", u"{%H-}",
        u"{%REGION 'r'}", u"{.$define X}", u"str r12,[r13, #-52]", u"movl $-1,%eax", u"cvar;",
        u"environ: PPChar; cvar; external;", u"a, b: cint cvar; public;", u"NSView = objcclass external",
        u"objcprotocol external name 'P'", u"export;", u"{ %H- }", u"(* .$R x *)",
    };
    return pieces;
}

// Drawn after every piece. One space is listed twice, so it comes up in 2 of 10 draws. The empty
// separator glues neighbours into one token: "begin" then "end" gives the identifier beginend.
const std::u16string CSeparators[] = {u" ", u" ", u"  ", u"\t", u"\r\n", u"\n", u"\r", u"\r\n\r\n", u"", u"\r\n  "};

std::u16string TokenSoup(std::mt19937& rng)
{
    const auto& pieces = Pieces();
    std::u16string s;
    // Between 1 and 120 pieces, since rng() % 120 runs from 0 to 119.
    const size_t count = 1 + rng() % 120;
    for (size_t i = 0; i < count; ++i) {
        s += pieces[rng() % pieces.size()];
        // A separator follows every piece, the last one too, so a text may end with blanks or a
        // line break.
        s += CSeparators[rng() % std::size(CSeparators)];
    }
    return s;
}

// Any code units, with a bias to the ones that start or end tokens.
std::u16string RandomCharacters(std::mt19937& rng)
{
    // Delimiters, line breaks and blanks, plus code units outside plain ASCII, among them both
    // lone surrogate halves and a zero unit.
    static const char16_t special[] = {u'{', u'}', u'(', u')', u'*', u'/', u'\'', u'#', u'$', u'\r', u'\n', u' ',
                                       u'\t', u'&', u'<', u'>', u':', u'=', u';', u'.', u'a', u'Z', u'0', u'_',
                                       0x00E4, 0xD800, 0xDC00, 0xFEFF, 0x0000, 0x001A};
    std::u16string s;
    // From 0 to 199 units, so the empty text comes up too.
    const size_t count = rng() % 200;
    for (size_t i = 0; i < count; ++i)
        s += rng() % 4 == 0 ? char16_t(rng() % 0x10000) : special[rng() % std::size(special)];
    return s;
}

// Random runs of lines from the corpus, joined: real code cut anywhere.
std::u16string CorpusSlices(std::mt19937& rng, const std::vector<std::u16string>& AFiles)
{
    std::u16string s;
    // One to three slices, each from a file drawn anew, joined with no separator, so one slice's
    // cut end runs straight into the next slice's first line.
    for (int k = 1 + int(rng() % 3); k > 0; --k) {
        const std::u16string& f = AFiles[rng() % AFiles.size()];
        // An empty file is skipped before rng() % f.size(), which would divide by zero; the text
        // then just gets fewer slices.
        if (f.empty()) continue;
        size_t from = rng() % f.size(), len = 1 + rng() % 2000;
        // Moves the start back to the start of the line that holds the random offset. rfind
        // searches at or before it: with f = "ab\ncd" and from 4, it finds the break at 2 and the
        // slice starts at 3. With no break before the offset, the slice starts at 0.
        from = f.rfind(u'\n', from);
        from = from == std::u16string::npos ? 0 : from + 1;
        // substr stops at the end of the file, so len is only an upper bound. The cut falls
        // anywhere, even inside a comment or a string.
        s += f.substr(from, len);
    }
    return s;
}

const std::vector<std::u16string>& CorpusSample()
{
    // Loaded once per process on first use, and only the texts are kept. The list may be empty
    // when there is no corpus, which RandomText checks.
    static const std::vector<std::u16string> files = [] {
        std::vector<std::u16string> r;
        for (auto& f : corpus::LoadPascalCorpus({0, 200 * 1000, 3 * 1000 * 1000})) r.push_back(std::move(f.Text));
        return r;
    }();
    return files;
}

// Plausible Delphi units: declarations, routines and nested statements of
// every kind, with random indentation, spacing, blank lines, comments and
// conditional directives, one line ending per text. A formatter must reach
// a fixed point on such code in one run.
class TUnitWriter {
public:
    // The line ending is fixed here for the whole text: \n one time in three, \r\n otherwise. The
    // writer keeps a reference to the caller's generator, which must outlive it.
    explicit TUnitWriter(std::mt19937& rng) : FRng(rng), FBreak(rng() % 3 == 0 ? u"\n" : u"\r\n") {}

    // Appends to FText and returns it, so each unit needs a writer of its own, as every caller
    // builds one.
    std::u16string Unit()
    {
        Line(u"unit " + Name() + u";");
        Blank();
        Line(u"interface");
        Blank();
        if (Chance(2)) Line(u"uses " + Name() + u", " + Name() + u";");
        // A loop from Pick(n) down to 0 runs 1 to n+1 times, here 1 to 4 declaration sections.
        for (int i = Pick(3); i >= 0; --i) Declarations(0);
        for (int i = Pick(3); i >= 0; --i) Line(Header() + u";");
        Line(u"implementation");
        Blank();
        for (int i = Pick(4); i >= 0; --i) Routine(0);
        if (Chance(3)) {
            Line(u"initialization");
            Statements(1, 2);
        }
        Line(u"end.");
        return FText;
    }

private:
    // Pick(n) draws from 0 to n inclusive. Chance(n) is true about once in n calls and needs n of
    // at least 1.
    int Pick(int n) { return int(FRng() % uint32_t(n + 1)); }
    bool Chance(int n) { return FRng() % uint32_t(n) == 0; }

    std::u16string Name()
    {
        static const char16_t* const names[] = {u"A", u"Foo", u"FOO", u"foo", u"Value", u"TThing", u"List", u"X1",
                                                u"Count", u"Result", u"Inc", u"Items", u"Data", u"Sender"};
        return names[FRng() % std::size(names)];
    }
    // Chance(4) and then Chance(2): no blank one time in eight, three blanks one time in eight,
    // one blank otherwise.
    std::u16string Gap() { return Chance(4) ? (Chance(2) ? u"" : u"   ") : u" "; }

    // Every line gets a random indent. One line in twelve gets a trailing line comment, and one in
    // twenty gets blanks after any such comment, so the blanks end the line. One in ten is
    // followed by an extra blank line.
    void Line(const std::u16string& AText)
    {
        static const char16_t* const indents[] = {u"", u"", u"  ", u"    ", u"\t", u" ", u"      "};
        FText += indents[FRng() % std::size(indents)];
        FText += AText;
        if (Chance(12)) FText += u"  // note";
        if (Chance(20)) FText += u"   ";
        FText += FBreak;
        if (Chance(10)) Blank();
    }
    void Blank() { FText += FBreak; }

    std::u16string Expression(int ADepth = 0)
    {
        // Past depth 2 only the leaves 0 to 2 can be drawn, so compound forms nest at depths 0, 1
        // and 2 only. Pick(7) reaches the default with 7.
        switch (Pick(ADepth > 2 ? 2 : 7)) {
        case 0: return Name();
        case 1: return std::u16string(u"42");
        case 2: return u"'text'";
        case 3: return Expression(ADepth + 1) + Gap() + u"+" + Gap() + Expression(ADepth + 1);
        case 4: return Name() + u"(" + Expression(ADepth + 1) + u"," + Gap() + Expression(ADepth + 1) + u")";
        case 5: return u"(" + Expression(ADepth + 1) + u" * 2)";
        case 6: return u"not " + Name() + u" and (" + Expression(ADepth + 1) + u" > 1)";
        default: return Name() + u"[" + Expression(ADepth + 1) + u"]";
        }
    }

    std::u16string Header()
    {
        std::u16string h = Chance(2) ? u"procedure " : u"function ";
        // Telling the two apart by the first letter decides whether the result type is added
        // below.
        const bool function = h[0] == u'f';
        h += Name();
        if (Chance(2)) h += u"(" + Name() + u":" + Gap() + u"Integer;" + Gap() + u"const " + Name() + u": string)";
        if (function) h += u": Integer";
        return h;
    }

    void Declarations(int ADepth)
    {
        // Pick(3) gives 0 to 3, and both 2 and 3 fall to the default, so a var section comes up
        // half the time.
        switch (Pick(3)) {
        case 0:
            Line(u"type");
            for (int i = Pick(2); i >= 0; --i) TypeDeclaration();
            break;
        case 1:
            Line(u"const");
            for (int i = Pick(2); i >= 0; --i) Line(Name() + Gap() + u"=" + Gap() + Expression() + u";");
            break;
        default:
            Line(u"var");
            for (int i = Pick(2); i >= 0; --i) Line(Name() + u"," + Gap() + Name() + u":" + Gap() + u"Integer;");
            break;
        }
        (void)ADepth;
    }

    void TypeDeclaration()
    {
        // Pick(4) gives 0 to 4, so each of the five forms comes up about one time in five; the
        // default is the class body.
        switch (Pick(4)) {
        case 0: Line(Name() + u" = (one, two, three);"); break;
        case 1: Line(Name() + u" = class of " + Name() + u";"); break;
        case 2: Line(Name() + u" = class;"); break;
        case 3:
            Line(Name() + u" = record");
            for (int i = Pick(2); i >= 0; --i) Line(Name() + u":" + Gap() + u"Integer;");
            Line(u"end;");
            break;
        default:
            Line(Name() + u" = class" + (Chance(2) ? u"(TObject)" : u""));
            for (int i = Pick(3); i >= 0; --i) {
                static const char16_t* const visibility[] = {u"private", u"strict private", u"protected", u"public",
                                                             u"published"};
                // Visibility lines are optional and may repeat or come in any order among the
                // members.
                if (Chance(2)) Line(visibility[FRng() % std::size(visibility)]);
                switch (Pick(2)) {
                case 0: Line(u"F" + Name() + u":" + Gap() + u"Integer;"); break;
                case 1: Line(Header() + u";" + (Chance(3) ? u" virtual;" : u"")); break;
                default: Line(u"property " + Name() + u": Integer read F" + Name() + u" write F" + Name() + u";");
                }
            }
            Line(u"end;");
        }
    }

    // Comment and attribute lines right above a header belong to it; one
    // above a blank line does not.
    void Routine(int ADepth)
    {
        if (Chance(4)) Line(Chance(2) ? u"{ about it }" : u"[Test]");
        Line(Header() + u";");
        if (Chance(2)) Declarations(ADepth);
        // A nested routine is written only at depth 0 and one time in four, so nesting goes one
        // level deep. It comes after the local declarations and before begin, where Pascal takes
        // local routines.
        if (ADepth < 1 && Chance(4)) Routine(ADepth + 1);
        Line(u"begin");
        Statements(ADepth + 1, 3);
        Line(u"end;");
        // A comment or attribute after end; is always followed by the blank line below, the case
        // that, as the comment above says, does not belong to the header.
        if (Chance(2)) Line(Chance(2) ? u"{ after it }" : u"[Test]");
        Blank();
    }

    void Statements(int ADepth, int ACount)
    {
        for (int i = Pick(ACount); i >= 0; --i) Statement(ADepth);
    }

    // One statement and its terminating semicolon.
    void Statement(int ADepth)
    {
        // Beyond depth 4 only an assignment or a call can be drawn, which ends the recursion.
        // Below that, Pick(11) gives 0 to 11, and 11 is the with block.
        const int kind = ADepth > 4 ? Pick(1) : Pick(11);
        switch (kind) {
        case 0: Line(Name() + Gap() + u":=" + Gap() + Expression() + u";"); break;
        case 1: Line(Name() + u"(" + Expression() + u");"); break;
        case 2:
            Line(u"if " + Expression() + u" then");
            // No semicolon after then: the nested statement brings its own.
            Statement(ADepth + 1);
            break;
        case 3:
            Line(u"if " + Expression() + u" then");
            Line(u"begin");
            Statements(ADepth + 1, 2);
            // No semicolon after end, because one before else would close the if.
            Line(u"end");
            Line(u"else");
            Statement(ADepth + 1);
            break;
        case 4:
            Line(u"while " + Expression() + u" do");
            Line(u"begin");
            Statements(ADepth + 1, 2);
            Line(u"end;");
            break;
        case 5:
            Line(u"for " + Name() + u" := 1 to " + Expression() + u" do");
            Statement(ADepth + 1);
            break;
        case 6:
            Line(u"repeat");
            Statements(ADepth + 1, 2);
            Line(u"until " + Expression() + u";");
            break;
        case 7:
            Line(u"case " + Name() + u" of");
            for (int i = Pick(2); i >= 0; --i) {
                // Labels count down with i, so three branches read 3, 2, 1, each label distinct.
                Line(std::u16string(1, char16_t(u'1' + i)) + u":");
                Statement(ADepth + 1);
            }
            if (Chance(2)) {
                Line(u"else");
                Statement(ADepth + 1);
            }
            Line(u"end;");
            break;
        case 8:
            Line(u"try");
            Statements(ADepth + 1, 2);
            Line(Chance(2) ? u"except" : u"finally");
            Statements(ADepth + 1, 1);
            Line(u"end;");
            break;
        case 9:
            // Both branches stay at ADepth: a directive adds no nesting level, only text the
            // passes have to carry along.
            Line(u"{$IFDEF DEBUG}");
            Statement(ADepth);
            if (Chance(2)) {
                Line(u"{$ELSE}");
                Statement(ADepth);
            }
            Line(u"{$ENDIF}");
            break;
        case 10:
            Line(u"{ a comment }");
            Statement(ADepth);
            break;
        default:
            Line(u"with " + Name() + u" do");
            Line(u"begin");
            Statements(ADepth + 1, 2);
            Line(u"end;");
        }
    }

    // Every draw here advances the caller's generator, so whatever the round draws after the unit
    // depends on how many draws the unit took.
    std::mt19937& FRng;
    // The one line ending of this text, fixed by the constructor.
    std::u16string FBreak;
    std::u16string FText;
};

std::u16string RandomText(std::mt19937& rng)
{
    // Eight kinds: raw characters one time in eight, corpus slices two in eight when a corpus
    // loaded, a generated unit one in eight, and token soup for the rest. Token soup also takes
    // kinds 1 and 2 when there is no corpus.
    const uint32_t kind = rng() % 8;
    if (kind == 0) return RandomCharacters(rng);
    if (kind <= 2 && !CorpusSample().empty()) return CorpusSlices(rng, CorpusSample());
    if (kind == 3) return TUnitWriter(rng).Unit();
    return TokenSoup(rng);
}

// The seed given, or the one in KAVO_RANDOM_SEED to explore further.
uint32_t Seed(uint32_t AFixed)
{
    const char* env = std::getenv("KAVO_RANDOM_SEED");
    // The variable's value is added to each test's fixed seed, so the tests keep different streams
    // under one value: with KAVO_RANDOM_SEED=5, DefaultsAreAFixedPoint uses 6 and
    // WithoutUserLineBreaksAFixedPoint uses 7. A value strtoul cannot read gives 0, and so the
    // fixed seed.
    return env && *env ? uint32_t(std::strtoul(env, nullptr, 10)) + AFixed : AFixed;
}

// The text is escaped so that it can be pasted back as a u"" literal, in the way the rows of
// FoundTextsAreAFixedPoint are written.
std::string Describe(uint32_t ASeed, int ARound, const std::u16string& AText)
{
    return "seed " + std::to_string(ASeed) + ", round " + std::to_string(ARound) + ", text u\"" + Escaped(AText) +
           "\"";
}

// Each random test stops its rounds after this many failures, so one faulty pass does not flood
// the log.
constexpr size_t CMaxReported = 10;

// Random texts with random settings records (in range, at bounds and out of
// range): Format and FormatFragment keep every property that holds for any
// settings.
TEST(EngineRandom, AnySettingsNeverCrashOrLoseText)
{
    // Every round draws from this one generator, so a failure reported for a round is reproduced
    // only by replaying all rounds from 0 with the same seed.
    const uint32_t seed = Seed(20261212);
    std::mt19937 rng(seed);
    auto next = [&] { return uint32_t(rng()); };
    size_t failed = 0;
    for (int round = 0; round < 12000 && failed < CMaxReported; ++round) {
        const std::u16string text = RandomText(rng);
        const TFormatterSettings s = RandomSettings(next, true);
        const TFormatResult r = TFormatterEngine::Format(text, s);
        std::string problem = CheckFormat(text, s, r);
        const int32_t len = int32_t(text.size());
        // From -1 to len+1, because rng() % (len + 3) spans 0 to len+2. With len 10 the start can
        // lie before the text, on any character or past its end; CheckFragment reads a start below
        // 1 as 1.
        const int32_t selStart = int32_t(rng() % uint32_t(len + 3)) - 1;
        // From 0 to len/2+1, and one time in eight 3 less, so lengths down to -3 reach the engine
        // too.
        const int32_t selLen = int32_t(rng() % uint32_t(len / 2 + 2)) - (rng() % 8 == 0 ? 3 : 0);
        // The fragment is run only when Format passed, so each round reports at most one problem.
        if (problem.empty())
            problem = CheckFragment(text, selStart, selLen, s, TFormatterEngine::FormatFragment(text, selStart, selLen, s));
        if (!problem.empty()) {
            ++failed;
            ADD_FAILURE() << Describe(seed, round, text) << ", selection " << selStart << "+" << selLen << ": "
                          << problem;
        }
    }
}

// The settings users format with: formatting the output again changes
// nothing. AAnyText: any random text, not only generated units.
void CheckFixedPoint(const TFormatterSettings& s, uint32_t seed, bool AAnyText)
{
    std::mt19937 rng(seed);
    size_t failed = 0;
    for (int round = 0; round < 3000 && failed < CMaxReported; ++round) {
        // With AAnyText, odd rounds take any random text and even rounds a generated unit; without
        // it, every round takes a unit.
        const std::u16string text = AAnyText && round % 2 == 1 ? RandomText(rng) : TUnitWriter(rng).Unit();
        const TFormatResult r = TFormatterEngine::Format(text, s);
        std::string problem = CheckFormat(text, s, r);
        if (problem.empty()) problem = CheckIdempotent(r, s);
        if (!problem.empty()) {
            ++failed;
            ADD_FAILURE() << Describe(seed, round, text) << ": " << problem;
        }
    }
}

// Seeds 1, 2 and 3 give the fixed-point tests streams of their own.
TEST(EngineRandom, DefaultsAreAFixedPoint) { CheckFixedPoint(TFormatterSettings::Default(), Seed(1), true); }

TEST(EngineRandom, WithoutUserLineBreaksAFixedPoint)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeepUserLinebreaks = false;
    CheckFixedPoint(s, Seed(2), true);
}

// Texts and settings records on which a second run once changed the output,
// each a row: one run must be final on them.
TEST(EngineRandom, FoundTextsAreAFixedPoint)
{
    // Defaults with KeepUserLinebreaks off and NewLineBetweenElseAndIf at lfYes. The two arguments
    // set NewLineAfterSemicolon and NewLineBeforeSimpleInstruction, which is all that differs
    // between the first two rows.
    auto breaksOff = [](TLfCase AAfterSemicolon, TLfCase AAfterControl) {
        TFormatterSettings s = TFormatterSettings::Default();
        s.KeepUserLinebreaks = false;
        s.NewLineBetweenElseAndIf = lfYes;
        s.NewLineAfterSemicolon = AAfterSemicolon;
        s.NewLineBeforeSimpleInstruction = AAfterControl;
        return s;
    };
    TFormatterSettings directives = TFormatterSettings::Default();
    directives.ApplyBlankLineSeparators = true;
    directives.BlankLinesAroundDirectives = 2;
    TFormatterSettings columns = TFormatterSettings::Default();
    columns.ResolveSpaceConflictAs = scNoSpace;
    columns.CommentBracesSpaces = ioNone;
    columns.PreserveManualColumns = true;
    columns.AlignTypeColon = true;
    columns.AlignMaxColumn = 1;
    // The shared opening of the two else-if texts, an empty unit up to the begin of procedure P.
    // Each text then ends P and the unit.
    const std::u16string routine = u"unit U;\n\ninterface\n\nimplementation\n\nprocedure P;\nbegin\n";
    const std::u16string caseElseIf = routine +
        u"  case k of\n    1:\n      a := 1;\n  else if b then\n    c := 2\n  else\n    d := 3;\n  end;\nend;\n\nend.\n";
    const std::u16string thenElseIf = routine + u"  if a then\n  else if b then\n    c := 2;\nend;\n\nend.\n";
    const struct {
        const char* Name;
        TFormatterSettings Settings;
        std::u16string Text;
    } rows[] = {
        {"case else if, statements joined after semicolons", breaksOff(lfNo, lfAsIs), caseElseIf},
        {"then else if, statements joined after control words", breaksOff(lfAsIs, lfNo), thenElseIf},
        {"directive inside an attribute's brackets, separators around directives", directives,
         u"unit U;\n\ninterface\n\ntype\n  TC = class\n  public\n    [MVCProduces(\n"
         u"      {$IFDEF CPUX64} TMVCMediaType.TEXT_HTML {$ENDIF})]\n    procedure Index;\n  end;\n\n"
         u"implementation\n\nend.\n"},
        {"hand-set gap after a variant label before a comment, colons aligned to column 1", columns,
         u"unit U;\n\ninterface\n\ntype\n  TAttachData = record\n    case Integer of\n"
         u"      0, 1:                {Flag = 0.}\n        (Count: Word;\n         Data: TCharArray);\n"
         u"      2:                  {Flag = 2.}\n        (PipeHandle: THandle);\n  end;\n\nimplementation\n\nend.\n"},
    };
    // EXPECT_EQ against an empty text prints the problem with the row's name and goes on to the
    // next row.
    for (const auto& row : rows) {
        const TFormatResult r = TFormatterEngine::Format(row.Text, row.Settings);
        std::string problem = CheckFormat(row.Text, row.Settings, r);
        if (problem.empty()) problem = CheckIdempotent(r, row.Settings);
        EXPECT_EQ(problem, "") << row.Name;
    }
}

// Every settings record users can give (values the readers accept), a new
// one each round: Format and a window over part of the text are final in
// one run. On the generated units the window is whole lines that end on a
// blank line, as the IDE selects them.
TEST(EngineRandom, ReaderSettingsAreAFixedPoint)
{
    const uint32_t seed = Seed(3);
    std::mt19937 rng(seed);
    auto next = [&] { return uint32_t(rng()); };
    size_t failed = 0;
    for (int round = 0; round < 3000 && failed < CMaxReported; ++round) {
        const std::u16string text = round % 2 == 1 ? RandomText(rng) : TUnitWriter(rng).Unit();
        const TFormatterSettings s = RandomReaderSettings(next);
        const TFormatResult r = TFormatterEngine::Format(text, s);
        std::string problem = CheckFormat(text, s, r);
        if (problem.empty()) problem = CheckIdempotent(r, s);
        const int32_t len = int32_t(text.size());
        // Both numbers are drawn in every round, whichever branch then uses them.
        const uint32_t a = rng(), b = rng();
        // Even rounds, whose text is a generated unit, take whole lines ending on a blank line.
        // Odd rounds take a start from 1 to len+1 and a length from 0 to len/2, so with len 10 a
        // caret after the last character or a selection of up to 5 units.
        const TSelection sel = round % 2 == 0 ? LinesEndingOnABlankLine(text, a, b % 8)
                                              : TSelection{int32_t(a % uint32_t(len + 1)) + 1,
                                                           int32_t(b % uint32_t(len / 2 + 1))};
        const int32_t selStart = sel.Start, selLen = sel.Len;
        if (problem.empty()) {
            const TFragmentResult w = TFormatterEngine::FormatFragment(text, selStart, selLen, s);
            problem = CheckFragment(text, selStart, selLen, s, w);
            // The window is formatted again only once its first result keeps every property.
            if (problem.empty()) problem = CheckFragmentIdempotent(w, s);
        }
        if (!problem.empty()) {
            ++failed;
            ADD_FAILURE() << Describe(seed, round, text) << ", selection " << selStart << "+" << selLen << ": "
                          << problem;
        }
    }
}

} // namespace
