#pragma once
// Checks of an option frame's markdown hints: every hinted control has a hint
// that parses, starts with "### " and a title, shows an example or a value
// table, and ends with the default line ("> Default: " / "> Standard: " and
// the control's default in its own words) - for options that act only while
// user line breaks are not kept, followed by that note.

#include "components/MarkdownParser.h"
#include "platform/Text.h"
#include "host/vcl/Controls.h"
#include "host/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavo::ide::testing {

enum class THintEnd {
    Default,                // the default line
    DefaultThenMasterNote,  // the default line, then the keep-user-line-breaks note
};

// The wording, title included, is the text files' alone (the pages show
// what the files hold, checked with the files' texts); a spec names the
// control and how its hint ends.
struct THintSpec {
    const char16_t* Control;
    THintEnd End = THintEnd::Default;
};

// The control's shown value in its own words: a check box "On" or "Off"
// ("An", "Aus"), a list its selected item, an edit its text.
inline std::u16string ShownValueWords(host::vcl::TControl* AControl, bool AGerman)
{
    using namespace host::vcl;
    if (auto* box = dynamic_cast<TCustomCheckBox*>(AControl))
        return box->Checked() ? (AGerman ? u"An" : u"On") : (AGerman ? u"Aus" : u"Off");
    if (auto* combo = dynamic_cast<TCustomComboBox*>(AControl))
        return combo->ItemIndex() >= 0 ? combo->Items()->Get(combo->ItemIndex()) : u"<no item>";
    return AControl->Text();
}

// The controls under ARoot (owned components) that carry a hint.
inline std::vector<host::vcl::TControl*> HintedControls(host::vcl::TComponent* ARoot)
{
    std::vector<host::vcl::TControl*> result;
    for (int i = 0; i < ARoot->ComponentCount(); ++i)
        if (auto* control = dynamic_cast<host::vcl::TControl*>(ARoot->Components(i)))
            if (!control->Hint().empty())
                result.push_back(control);
    return result;
}

inline std::u16string PlainText(const complib::TMdNode* ANode)
{
    std::u16string text = ANode->NodeType == complib::ntText ? ANode->Text : std::u16string();
    for (const auto& child : ANode->Children())
        text += PlainText(child.get());
    return text;
}

inline bool HasNode(const complib::TMdNode* ANode, complib::TMdNodeType AType, const std::u16string& ALanguage = {})
{
    if (ANode->NodeType == AType && (ALanguage.empty() || ANode->Language == ALanguage))
        return true;
    for (const auto& child : ANode->Children())
        if (HasNode(child.get(), AType, ALanguage))
            return true;
    return false;
}

// The value tables of the document: their header rows' cells.
inline void CollectTableHeaders(const complib::TMdNode* ANode, std::vector<std::vector<std::u16string>>& AHeaders)
{
    if (ANode->NodeType == complib::ntTable && ANode->ChildCount() > 0) {
        std::vector<std::u16string> cells;
        for (const auto& cell : ANode->Child(0)->Children())
            cells.push_back(PlainText(cell.get()));
        AHeaders.push_back(cells);
    }
    for (const auto& child : ANode->Children())
        CollectTableHeaders(child.get(), AHeaders);
}

// Checks one hint as the control holds it; ADefaultWords is the control's
// default in its own words.
inline void CheckHint(std::u16string AHint, const THintSpec& ASpec, const std::u16string& ADefaultWords, bool AGerman)
{
    // Attached markdown hints keep "|" encoded, so the toolkit does not split them.
    for (char16_t& ch : AHint)
        if (ch == u'\uE000')
            ch = u'|';
    SCOPED_TRACE(platform::ToUtf8(std::u16string(ASpec.Control) + (AGerman ? u" (German)" : u" (English)")));
    ASSERT_FALSE(AHint.empty());

    // The form's texts break lines with CR LF, the German resources with LF.
    for (size_t i = 0; i < AHint.size(); ++i) {
        if (AHint[i] == u'\n') {
            ASSERT_EQ(i > 0 && AHint[i - 1] == u'\r', !AGerman) << "line break at " << i;
        } else if (AHint[i] == u'\r') {
            ASSERT_TRUE(!AGerman && i + 1 < AHint.size() && AHint[i + 1] == u'\n') << "CR at " << i;
        }
    }
    std::vector<std::u16string> lines;
    for (const std::u16string& line : platform::SplitLines(AHint))
        lines.push_back(line);
    ASSERT_GE(lines.size(), 4u);
    ASSERT_TRUE(lines.front().starts_with(u"### ") && lines.front().size() > 4) << platform::ToUtf8(lines.front());
    const std::u16string title = lines.front().substr(4);

    const std::u16string note = AGerman ? u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."
                                        : u"> Only acts while *Keep user line breaks* is off.";
    const std::u16string defaultPrefix = AGerman ? u"> Standard: " : u"> Default: ";
    const std::u16string defaultLine = defaultPrefix + ADefaultWords + u".";
    const size_t n = lines.size();
    switch (ASpec.End) {
    case THintEnd::Default:
        EXPECT_EQ(lines[n - 1], defaultLine);
        break;
    case THintEnd::DefaultThenMasterNote:
        EXPECT_EQ(lines[n - 3], defaultLine);
        EXPECT_EQ(lines[n - 2], u">");
        EXPECT_EQ(lines[n - 1], note);
        break;
    }

    complib::TMdParser parser;
    const auto doc = parser.Parse(AHint);
    ASSERT_GE(doc->ChildCount(), 3);
    const complib::TMdNode* heading = doc->Child(0);
    EXPECT_EQ(heading->NodeType, complib::ntHeading);
    EXPECT_EQ(heading->HeadingLevel, 3);
    EXPECT_EQ(PlainText(heading), title);
    EXPECT_EQ(doc->Child(1)->NodeType, complib::ntParagraph);
    std::vector<std::vector<std::u16string>> headers;
    CollectTableHeaders(doc.get(), headers);
    EXPECT_TRUE(HasNode(doc.get(), complib::ntCodeBlock, u"pascal") || !headers.empty())
        << "neither an example nor a value table";
    for (const auto& header : headers)
        EXPECT_EQ(header, (AGerman ? std::vector<std::u16string>{u"Wert", u"Wirkung"}
                                   : std::vector<std::u16string>{u"Value", u"Effect"}));
    EXPECT_EQ(doc->Child(doc->ChildCount() - 1)->NodeType, complib::ntBlockquote);
}

} // namespace kavo::ide::testing
