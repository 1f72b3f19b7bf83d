#pragma once
// The plug-in's user-interface texts are kept in one data file per language
// (ide/texts/<language>.texts), written so that a translator can edit them:
//
//     # a comment line; blank lines are ignored
//     page.casing = Casing
//     profile.export.failed = "Kavo Formatter: export failed - "
//     TFmtCasingFrame.cmbKeywords.Hint <<<
//     ### Reserved words
//
//     The letter case of ...
//     >>>
//
// A one-line value runs from the first "=" to the end of the line, without
// the blanks around it; a value written between double quotes loses the
// quotes, which keeps blanks at its ends (and a value that itself starts and
// ends with a quote is written quoted). A backslash followed by "n" stands
// for a line break as the plug-in shows it. A value after "<<<" is every
// following line, verbatim and joined by LF, up to a line that holds only
// ">>>"; nothing else ends it, so a line of code that looks like an entry
// stays text; "key = <<<" is a fault, not a block (the text "<<<" itself is
// written quoted). The file is UTF-8, with or without a byte-order mark; lines
// end in LF or CR LF (a CR alone is a fault). It holds no control character
// but the tab (a NUL would cut a text short) and no second byte-order mark;
// such a character, and a byte that is not UTF-8, is named with its line and
// column ("de.texts:65:12: ..."), as an editor shows neither.
//
// Keys consist of letters, digits, "_" and "." and hold at least one "."; a
// key appears once in a file, also when letter case is ignored (the plug-in
// finds its German texts without regard to case). Values are not empty, and
// a value that opens a quote closes it. A file holds at least one entry.
//
// A block that is not closed swallows the entries after it up to the next
// ">>>"; the other language's file then holds keys that this one lacks, and
// the fault says which block swallowed them. A ">>>" with blanks around it is
// a fault, and so is a ">>>" outside a block. Blanks are spaces, tabs and
// no-break spaces (which an editor may slip in unseen).
//
// The two languages' files hold the same keys, and each text has as many
// "%d" placeholders as its counterpart (CompareLanguages).

#include <string>
#include <string_view>
#include <vector>

namespace kavo::tools {

struct TTextEntry {
    std::u16string Key;
    std::u16string Text;
    int Line = 0;  // 1-based line of the key
};

// The entries in file order; false with AError ("line N: ...") at the first
// fault, and then AEntries holds what was read before it.
bool ParseTexts(std::u16string_view AContent, std::vector<TTextEntry>& AEntries, std::string& AError);

// One read file: its name as faults should name it, and its entries.
struct TTextsFile {
    std::string Name;
    std::vector<TTextEntry> Entries;
};

// What keeps two languages' files from matching, each fault as
// "file:line: ...": a key of one file missing from the other, a text whose
// number of "%d" placeholders differs from its counterpart's. Empty when they
// match.
std::vector<std::string> CompareLanguages(const TTextsFile& AFirst, const TTextsFile& ASecond);

// A text key that a source asks for, and the 1-based line where it does.
struct TAskedKey {
    std::u16string Key;
    int Line = 0;
    // Key is the first item of a list ("....Item0"): the list also asks for
    // every item after it up to the last one that the files hold.
    bool Items = false;
    bool operator==(const TAskedKey&) const = default;
};

// The text keys that a source names: the first argument of every Tr, TrFmt,
// TryTr and EnglishText call written as a literal, every other literal with
// the shape of a message, page, dialog, validation, preview or engine key,
// and the keys that an option frame builds at run time from its class name
// and the names of its controls. Those are read from the frame's class (a
// class derived from TFmtBaseFrame): each control declared there as a
// pointer to one of the kinds below asks, under "<ClassName()>.<control>",
//   TLabel, TGroupBox, TButton: its caption;
//   TCheckBox: its caption and ".Hint";
//   TRadioGroup: its caption, ".Hint" and its items ".Item0" ...;
//   TComboBox: ".Hint" and its items;
//   TEdit: ".Hint";
// as TFormBuilder gives them; a control declared with the comment
// "// no hint" behind it asks for no hint. The line is the declaration's.
std::vector<TAskedKey> KeysAskedFor(std::u16string_view ASource);

// A file as the generator is given it: its name as faults name it, its bytes.
struct TNamedBytes {
    std::string Name;
    std::string Bytes;
};

// Everything the generator checks before it writes the tables: each texts
// file is UTF-8 and reads cleanly, the two languages match, every line of
// code (in a fenced block) fits the 48 characters of a hint's code box, and
// every key that the sources ask for has a text. The faults, each "file:line: ...";
// empty when the tables may be written from AEnglish and AGerman.
std::vector<std::string> ReadTextsFiles(const TNamedBytes& AEnglishFile, const TNamedBytes& AGermanFile,
    const std::vector<TNamedBytes>& ASources, TTextsFile& AEnglish, TTextsFile& AGerman);

// A list of an option page - a drop-down list or a radio group: the key of
// its texts ("<class>.<control>", its items under ".Item0", ".Item1" ...)
// and how many items it has, one for each value its item map offers.
struct TListSize {
    std::u16string Key;
    int Items = 0;
};

// Each list's items in AFile against the number the list has, each fault as
// "file:line: ...": a file that holds fewer is a fault at the last item it
// holds (a value would be left that no one can choose), one that holds more
// a fault at the first item too many (a choice with no value behind it). A
// list of which the file holds no item is left to the check of the keys
// that the sources ask for.
std::vector<std::string> ListItemFaults(const TTextsFile& AFile, const std::vector<TListSize>& ALists);

// Reads the file at APath (a path in UTF-8) into AFile, named by its path;
// false with AError ("path: what failed") when it cannot be read.
bool ReadNamedFile(const char* APath, TNamedBytes& AFile, std::string& AError);

// The entry written back in the file's syntax (the one-line form where the
// text has no line break), so that ParseTexts reads it back unchanged.
std::u16string FormatTextEntry(const TTextEntry& AEntry);

// AText as the body of a C++ u"..." literal.
std::string CppUtf16Literal(std::u16string_view AText);

} // namespace kavo::tools
