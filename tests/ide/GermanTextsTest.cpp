#include "ide/GermanTexts.h"
#include "ide/Loc.h"
#include "ide/PluginModule.h"

#include "TextsFixture.h"

#include "engine/EngineLoc.h"
#include "platform/Regex.h"
#include "platform/Text.h"
#include "platform/win/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace kavo::ide;
using kavo::platform::Regex;

namespace {

std::string Narrow(std::u16string_view s) { return kavo::platform::ToUtf8(s); }

// The text keys that a source text passes as literals: the first argument of
// every Tr, TrFmt and TryTr call, and every other literal that has the shape
// of a message, page, dialog, validation or preview key.
std::set<std::u16string> KeysUsedIn(const std::u16string& source)
{
    static const Regex call(u"\\b(?:Tr|TrFmt|TryTr)\\s*\\(\\s*u\"([^\"\\\\]*)\"");
    static const Regex literal(u"u\"((?:dlg|profile|page|val|preview)\\.[A-Za-z0-9_.]+)\"");
    std::set<std::u16string> keys;
    for (const Regex* re : {&call, &literal})
        for (const auto& m : re->MatchAll(source))
            keys.insert(m.Groups[1].Value);
    return keys;
}

using GermanTexts = kavo::ide::fake::TextsFixture;

TEST_F(GermanTexts, KeyScannerFindsCallsAndKeyShapedLiterals)
{
    const std::u16string sample = uR"(
        ThemedInfo(Tr(u"dlg.format.noActiveModule", u"Kavo Formatter: no active module."));
        auto s = TrFmt(
            u"profile.import.skippedUnmapped", u"%d option(s) ...", {n});
        if (TryTr (u"engine.custom.key", text)) {}
        Tr(u"TFmtFoo.someCaption", u"x");
        const auto key = u"val.general.indentsize";
        LoadResText(u"DE.NOT.A.CALL", text);
        StrTr(u"not.ours", u"x");
        u"https://example.org/page.html";
    )";
    const std::set<std::u16string> expected = {
        u"dlg.format.noActiveModule", u"profile.import.skippedUnmapped", u"engine.custom.key",
        u"TFmtFoo.someCaption",       u"val.general.indentsize",
    };
    EXPECT_EQ(KeysUsedIn(sample), expected);
}

// Every key the plug-in's sources translate has its German text, whoever
// added the call.
TEST_F(GermanTexts, EveryKeyUsedInThePlugInHasAGermanText)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(KAVO_SOURCE_DIR) / "ide";
    ASSERT_TRUE(fs::is_directory(dir));
    SetLanguage(CLanguageGerman);
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const fs::path& path = entry.path();
        const std::string name = path.filename().string();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h") ||
            name.starts_with("GermanTexts"))
            continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (const std::u16string& key : KeysUsedIn(kavo::platform::FromUtf8(text.str()))) {
            std::u16string german;
            EXPECT_TRUE(TryTr(key, german)) << "no German text for \"" << Narrow(key) << "\" used in " << name;
        }
    }
}

TEST_F(GermanTexts, EveryEngineKeyHasAGermanText)
{
    SetLanguage(CLanguageGerman);
    for (std::u16string_view key : kavo::formatter::CEngineLocKeys) {
        std::u16string german;
        EXPECT_TRUE(TryTr(key, german)) << Narrow(key);
        EXPECT_TRUE(german.starts_with(u"(erwartet: ") && german.ends_with(u")")) << Narrow(german);
    }
}

// Keys are unique without regard to case (the resource lookup ignores it, so
// a second entry would silently replace the first); texts are ASCII with the
// transliterations, LF line breaks only.
TEST_F(GermanTexts, TablesAreWellFormed)
{
    std::map<std::u16string, std::string> seen;  // upper-cased key -> first spelling
    for (const TGermanTextTable& table : GermanTextTables()) {
        for (const TGermanText& entry : table) {
            const std::string key = Narrow(entry.Key);
            EXPECT_FALSE(entry.Key.empty());
            for (char16_t c : entry.Key)
                EXPECT_TRUE(c > u' ' && c < 0x7F) << "key \"" << key << "\" holds a blank or a non-ASCII unit";
            const auto [it, fresh] = seen.emplace(kavo::platform::AsciiUpperCase(entry.Key), key);
            EXPECT_TRUE(fresh) << "key \"" << key << "\" also appears as \"" << it->second << "\"";

            EXPECT_FALSE(entry.Text.empty()) << key;
            for (char16_t c : entry.Text)
                EXPECT_TRUE(c == u'\n' || (c >= u' ' && c < 0x7F))
                    << "text of \"" << key << "\" holds U+" << std::hex << int(c);
        }
    }
}

TEST_F(GermanTexts, ResourcesAreNamedByTheKeyInCapitals)
{
    EXPECT_EQ(GermanResourceName(u"TFmtProfileStatusFrame.btnReset"), u"DE.TFMTPROFILESTATUSFRAME.BTNRESET");
    using namespace kavo::platform::win;
    EXPECT_NE(FindResource(HInstance(), u"DE.DLG.FORMAT.CONFIRMPROMPT", RT_RCDATA), nullptr);
    // The text itself keeps its LF line breaks in the resource.
    HRSRC res = FindResource(HInstance(), u"DE.TFMTALIGNFRAME.LBLNOTE", RT_RCDATA);
    ASSERT_NE(res, nullptr);
    const auto* data = static_cast<const char16_t*>(LockResource(LoadResource(HInstance(), res)));
    const std::u16string stored(data, SizeofResource(HInstance(), res) / 2);
    EXPECT_EQ(stored.find(u'\r'), std::u16string::npos);
    EXPECT_NE(stored.find(u"aus.\n\nBeim"), std::u16string::npos);
}

} // namespace
