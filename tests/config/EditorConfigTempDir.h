#pragma once
// A temporary directory tree for .editorconfig tests. Its top holds an
// .editorconfig with root = true, so no file outside the test takes part.

#include "platform/Files.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kavo::formatter::testing {

class EditorConfigTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kavo-ec-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        top_ = tmpl;
        Write(".editorconfig", "root = true\n");
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::permissions(top_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(top_, ec);
    }

    // Native path below the top directory ("" for the top itself).
    std::string N(const std::string& rel) const { return rel.empty() ? top_ : top_ + "/" + rel; }
    // The same path as the formatter sees it.
    std::u16string P(const std::string& rel) const { return platform::FromNativePath(N(rel)); }

    // Writes the file, creating its directories.
    void Write(const std::string& rel, const std::string& bytes) const
    {
        const std::filesystem::path p(N(rel));
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

    std::string top_;
};

} // namespace kavo::formatter::testing
