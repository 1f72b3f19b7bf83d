#pragma once
// A fresh temporary directory per test, removed afterwards.

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>
#include <string>

namespace kavo::formatter::samples {

class ConfigTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kavo-config-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // UTF-16 path of a name below the directory ("" for the directory).
    std::u16string Path(const std::string& rel) const
    {
        return platform::FromNativePath(rel.empty() ? root_ : root_ + "/" + rel);
    }

    std::string root_;
};

} // namespace kavo::formatter::samples
