#pragma once
// Shared helpers of the markdown parser tests.

#include "MarkdownTreeDump.h"
#include "components/MarkdownParser.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace kavo::complib::testing {

// One row of a (markdown, expected tree) table; both ASCII.
struct TMdCase {
    const char* Markdown;
    const char* Expected;
};

inline std::string ParseToDump(TMdParser& parser, std::u16string_view markdown)
{
    std::unique_ptr<TMdNode> root = parser.Parse(markdown);
    return MdDump(*root);
}

inline void ExpectTrees(const std::vector<TMdCase>& cases)
{
    TMdParser parser;
    for (const TMdCase& c : cases)
        EXPECT_EQ(ParseToDump(parser, platform::U(c.Markdown)), c.Expected) << "markdown: " << c.Markdown;
}

} // namespace kavo::complib::testing
