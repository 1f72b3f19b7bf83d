#pragma once
// Writes a settings record as an IDE formatter profile: an XML declaration,
// the TgConfig root and one Option element per line, CR LF after every line.

#include "engine/ConfigTypes.h"

#include <string>
#include <string_view>

namespace kavo::formatter {

// Number of Option lines that ToConfigXml writes.
inline constexpr int CTogetherExportOptionCount = 100;

class TTogetherExport {
public:
    // The profile text without a byte-order mark. Depends on the field values
    // only; enumeration values outside their range are written as an empty
    // word.
    static std::u16string ToConfigXml(const TFormatterSettings& ASettings);
    // Writes ToConfigXml in UTF-8 with a byte-order mark, replacing the file
    // atomically. File errors pass to the caller.
    static void ExportToFile(const TFormatterSettings& ASettings, std::u16string_view APath);
};

// "&", "<", ">" and the double quote as entities, in that order.
std::u16string XmlEscape(std::u16string_view text);

// Words of the values as profiles write them.
std::u16string_view BoolText(bool value);
std::u16string_view CapitalizationText(TCapitalization value);
std::u16string_view UseSpaceText(TUseSpace value);
std::u16string_view InnerOuterText(TInnerOuterSpace value);
std::u16string_view SpaceConflictText(TSpaceConflict value);
std::u16string_view IndentCommentsText(TIndentComments value);
std::u16string_view UnindentText(TUnindent value);
std::u16string_view LfCaseText(TLfCase value);
std::u16string_view LfCaseExText(TLfCaseEx value);
std::u16string_view LineEndingText(TLineEnding value);

// Appends one "DelphiFormatter." option line, ended with CR LF; the value
// is escaped.
void WriteOption(std::u16string& out, std::u16string_view name, std::u16string_view optType,
                 std::u16string_view value);

} // namespace kavo::formatter
