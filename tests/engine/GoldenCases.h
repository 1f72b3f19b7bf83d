#pragma once
// The golden cases under tests/engine/golden, shared by the engine's test
// and the command-line program's: finding the cases and their companion
// files, and reporting a difference by line.

#include "testing/EngineProperties.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter::golden {

namespace fs = std::filesystem;
using properties::Escaped;

inline const fs::path CGoldenDir = fs::path(KAVO_SOURCE_DIR) / "tests" / "engine" / "golden";

inline bool IsSourceExtension(const std::string& ext)
{
    return ext == ".pas" || ext == ".dpr" || ext == ".dpk" || ext == ".inc";
}

// "name.pas" -> "name.expected.pas"; the extension is kept so that editors
// and the lexer see the same kind of file.
inline fs::path ExpectedFileOf(const fs::path& AInput)
{
    return AInput.parent_path() / (AInput.stem().string() + ".expected" + AInput.extension().string());
}

inline fs::path SettingsFileOf(const fs::path& AInput)
{
    return AInput.parent_path() / (AInput.stem().string() + ".editorconfig");
}

// A case "name@variant.pas" formats the source "name.pas" with the settings
// of "name@variant.editorconfig", so one source serves several settings.
inline fs::path SourceFileOf(const fs::path& ACase)
{
    const std::string stem = ACase.stem().string();
    const size_t at = stem.find('@');
    if (at == std::string::npos) return ACase;
    return ACase.parent_path() / (stem.substr(0, at) + ACase.extension().string());
}

// The cases: source files that are not themselves expected outputs, and a
// variant for each "name@variant.editorconfig" whose source is there; sorted
// so that the order of the cases does not depend on the file system.
inline std::vector<std::string> CaseFiles()
{
    std::vector<std::string> names, variants;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(CGoldenDir, ec)) {
        if (!entry.is_regular_file()) continue;
        const fs::path& p = entry.path();
        const std::string stem = p.stem().string();
        if (p.extension() == ".editorconfig" && stem.find('@') != std::string::npos) variants.push_back(stem);
        if (!IsSourceExtension(p.extension().string())) continue;
        if (p.stem().extension() == ".expected" || stem.find('@') != std::string::npos) continue;
        names.push_back(p.filename().string());
    }
    const std::vector<std::string> sources = names;
    for (const std::string& v : variants) {
        const std::string base = v.substr(0, v.find('@'));
        for (const std::string& source : sources)
            if (fs::path(source).stem() == base) names.push_back(v + fs::path(source).extension().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Files of a golden folder that belong to no case, each with what it lacks:
// a settings or expected file whose source (or variant settings) is gone
// would otherwise be skipped in silence, and its expectation never checked.
inline std::vector<std::string> OrphanFiles(const fs::path& ADir = CGoldenDir)
{
    auto exists = [&](const std::string& AName) { return fs::is_regular_file(ADir / AName); };
    auto hasSource = [&](const std::string& AStem) {
        for (const char* ext : {".pas", ".dpr", ".dpk", ".inc"})
            if (exists(AStem + ext)) return true;
        return false;
    };
    std::vector<std::string> orphans;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ADir, ec)) {
        if (!entry.is_regular_file()) continue;
        const fs::path& p = entry.path();
        const std::string name = p.filename().string(), ext = p.extension().string(), stem = p.stem().string();
        if (name.rfind("README", 0) == 0) continue;
        const std::string base = stem.substr(0, stem.find('@'));
        if (ext == ".editorconfig") {
            if (!hasSource(base)) orphans.push_back(name + ": settings without a source " + base + ".pas (.dpr, .dpk, .inc)");
        } else if (IsSourceExtension(ext) && fs::path(stem).extension() == ".expected") {
            const std::string caseStem = fs::path(stem).stem().string();
            const std::string caseBase = caseStem.substr(0, caseStem.find('@'));
            if (!exists(caseBase + ext))
                orphans.push_back(name + ": expected output without a source " + caseBase + ext);
            else if (caseStem != caseBase && !exists(caseStem + ".editorconfig"))
                orphans.push_back(name + ": expected output without its settings " + caseStem + ".editorconfig");
        } else if (IsSourceExtension(ext)) {
            if (stem != base) orphans.push_back(name + ": a source named like a variant, which only settings files are");
        } else {
            orphans.push_back(name + ": neither a source, an expected output nor a settings file");
        }
    }
    std::sort(orphans.begin(), orphans.end());
    return orphans;
}

inline std::string ReadBytes(const fs::path& APath)
{
    std::ifstream in(APath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// KAVO_UPDATE_GOLDEN=1: the engine's test rewrites the expected files.
inline bool UpdateRequested()
{
    const char* v = std::getenv("KAVO_UPDATE_GOLDEN");
    return v != nullptr && std::string(v) == "1";
}

// The text of a case's settings file as an .editorconfig section: key lines
// without a section header apply to every file. Empty without the file.
inline std::string SettingsSection(const fs::path& AInput)
{
    const fs::path file = SettingsFileOf(AInput);
    if (!fs::exists(file)) return {};
    const std::string content = ReadBytes(file);
    return content.find('[') == std::string::npos ? "[*]\n" + content : content;
}

// Where two texts first differ, by line: "file:line" with both lines, or the
// line breaks when only those differ.
inline std::string LineDifference(const std::string& AFile, std::u16string_view AExpected, std::u16string_view AActual)
{
    const auto e = platform::SplitLines(AExpected), a = platform::SplitLines(AActual);
    const size_t n = std::min(e.size(), a.size());
    for (size_t i = 0; i < n; ++i)
        if (e[i] != a[i])
            return AFile + ":" + std::to_string(i + 1) + ": first difference\n  expected: \"" + Escaped(e[i]) +
                   "\"\n  actual:   \"" + Escaped(a[i]) + "\"";
    if (e.size() != a.size()) {
        const size_t line = n + 1;
        const auto& longer = e.size() > a.size() ? e : a;
        return AFile + ":" + std::to_string(line) + ": " + (e.size() > a.size() ? "expected" : "actual") +
               " has more lines, from \"" + Escaped(longer[n]) + "\" (expected " + std::to_string(e.size()) +
               " lines, actual " + std::to_string(a.size()) + ")";
    }
    return AFile + ": the same lines with different line breaks\n  expected: \"" + Escaped(AExpected) +
           "\"\n  actual:   \"" + Escaped(AActual) + "\"";
}

inline std::string CaseName(const ::testing::TestParamInfo<std::string>& info)
{
    fs::path p(info.param);
    std::string name = p.stem().string();
    if (p.extension() != ".pas") name += "_" + p.extension().string().substr(1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

} // namespace kavo::formatter::golden
