#pragma once
// A temporary directory tree for .editorconfig tests. Its top holds an
// .editorconfig with root = true, so no file outside the test takes part.

#include "ConfigTempDir.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace kavo::formatter::testing {

class EditorConfigTempDir : public samples::ConfigTempDir {
protected:
    void SetUp() override
    {
        ConfigTempDir::SetUp();
        Write(".editorconfig", "root = true\n");
    }

    // Native path below the top directory ("" for the top itself).
    std::string N(const std::string& rel) const { return rel.empty() ? root_ : root_ + "/" + rel; }
    // The same path as the formatter sees it.
    std::u16string P(const std::string& rel) const { return Path(rel); }

    // Writes the file, creating its directories.
    void Write(const std::string& rel, const std::string& bytes) const
    {
        const std::filesystem::path p(N(rel));
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

} // namespace kavo::formatter::testing
