#pragma once
// .editorconfig files: finding and merging the files above a source file,
// and the keys the formatter understands (apply, validate, write).

#include "engine/ConfigTypes.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter {

// Raw key/value pairs of the sections that apply to one file. Keys are
// trimmed and ASCII lower-cased, values trimmed with their case kept; the
// nearest file's value wins.
using TEcProperties = std::map<std::u16string, std::u16string, std::less<>>;

// The kind of value a key takes.
enum class TEcKind : uint8_t {
    ekBool, ekPosInt, ekNonNegInt, ekInt, ekMaxLen, ekUseSpace, ekLfCase, ekLfCaseEx, ekCap,
    ekIdentCap, ekIndentComments, ekUnindent, ekSpaceConflict, ekInnerOuter, ekIndentStyle,
    ekEol, ekBeginStyle, ekSingleThen
};
inline constexpr int CEcKindCount = 18;

// One key: the settings field it sets (by the field table's name) and the
// heading under which the writer lists it.
struct TEcKeyDef {
    std::u16string_view Key;
    TEcKind Kind;
    std::u16string_view FieldName;
    std::u16string_view Group;
};

// Every key, in the order of applying, reporting and writing.
extern const std::array<TEcKeyDef, 92> CEcKeys;

// The value words of a kind, indexed by the ordinal of the field's type; an
// empty entry is an ordinal no file can set. Empty for the integer kinds.
std::vector<std::u16string> EcKindValues(TEcKind Kind);

// Ordinal of a value word (current words first, then older ones), compared
// without ASCII case; -1 when the word is unknown or empty.
int32_t EcParseOrd(TEcKind Kind, std::u16string_view Value);

// Text of a section glob translated into a regular expression.
std::u16string GlobToRegex(std::u16string_view AGlob);

class TEditorConfig {
public:
    TEditorConfig() = delete;

    // The merged properties of every .editorconfig file from the file's
    // directory up to "/" or the first one declaring root = true. Raises
    // the file layer's errors for a file that cannot be read or decoded,
    // and ERegularExpressionError for a section glob that cannot be used.
    static TEcProperties ResolveForFile(std::u16string_view AFilePath);

    // True when the preamble (the lines before the first section) says
    // root = true.
    static bool IsRoot(std::u16string_view AContent);

    // Adds every key of every section of AContent whose glob matches
    // AForPath, replacing earlier values. ABaseDir is the directory of the
    // .editorconfig file; a glob that cannot be used raises
    // ERegularExpressionError naming that file and the glob.
    static void ApplyContent(std::u16string_view AContent, std::u16string_view ABaseDir,
                             std::u16string_view AForPath, TEcProperties& ATarget);

    // Whether a section glob matches a path, ignoring ASCII case. A glob
    // with a "/" is anchored at ABaseDir; one without matches the path's
    // tail at a component boundary.
    static bool MatchGlob(std::u16string_view APattern, std::u16string_view ABaseDir,
                          std::u16string_view APath);

    // Sets the field of every known key whose value is valid; everything
    // else is left as it is.
    static void ApplyToSettings(TFormatterSettings& ASettings, const TEcProperties& AProps);

    // One line per known key with an invalid value, in table order:
    // key = "value" (hint).
    static std::vector<std::u16string> CollectErrors(const TEcProperties& AProps);

    // The settings as a complete .editorconfig text with LF line ends.
    static std::u16string EmitFromSettings(const TFormatterSettings& ASettings);
};

// Resolves like TEditorConfig::ResolveForFile, but reads and parses each
// directory's .editorconfig (or learns that it has none) only once for the
// cache's lifetime, so a run over a large tree does not re-read the same
// files for every source. A file that cannot be read or used fails every
// resolve that reaches it, as an uncached read would. Safe to use from
// several threads at once.
class TEditorConfigCache {
public:
    TEditorConfigCache();
    ~TEditorConfigCache();
    TEditorConfigCache(const TEditorConfigCache&) = delete;
    TEditorConfigCache& operator=(const TEditorConfigCache&) = delete;

    TEcProperties ResolveForFile(std::u16string_view AFilePath);

    // How many .editorconfig files have been read so far.
    std::size_t FilesRead() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace kavo::formatter
