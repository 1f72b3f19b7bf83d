/*
 * Tests the two settings providers. TEditorConfigProvider starts from the process-wide base
 * settings, or from the defaults when none are set, and lays the matching .editorconfig sections
 * on top. TDefaultConfigProvider returns the defaults whatever is on disk or set globally. The
 * base settings are static and shared by every provider, so the Provider fixture clears them on
 * both sides of each test.
 */
#include "EditorConfigTempDir.h"
#include "config/Provider.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kavo::formatter;

namespace {

// A complete record that differs from the defaults.
TFormatterSettings Base()
{
    // Four fields differ from the defaults, so an equality check against Default() can tell the
    // two records apart.
    TFormatterSettings s = TFormatterSettings::Default();
    s.IndentSize = 3;
    s.TabWidth = 6;
    s.KeywordCase = capUpper;
    s.AlignAssignments = true;
    return s;
}

// Leaves the process-wide base settings unset before and after every test.
class Provider : public kavo::formatter::testing::EditorConfigTempDir {
protected:
    void SetUp() override
    {
        EditorConfigTempDir::SetUp();
        // Clearing after the base SetUp means every test starts with no base settings, whatever an
        // earlier test left behind.
        TEditorConfigProvider::ClearGlobalSettings();
    }
    void TearDown() override
    {
        // Cleared before the directory goes away, so base settings left by a failed test do not
        // reach the next one.
        TEditorConfigProvider::ClearGlobalSettings();
        EditorConfigTempDir::TearDown();
    }

    // Held through the interface, so the tests call GetSettings the same way any caller does.
    std::shared_ptr<IFormatterConfigProvider> editorConfig_ = std::make_shared<TEditorConfigProvider>();
};

TEST_F(Provider, BaseSettingsAreSetReadAndCleared)
{
    TFormatterSettings out = Base();
    // out starts as Base(), yet a false return leaves it equal to the defaults, as the next check
    // shows.
    EXPECT_FALSE(TEditorConfigProvider::TryGetGlobalSettings(out));
    EXPECT_TRUE(TFormatterSettings::Default() == out);

    TEditorConfigProvider::SetGlobalSettings(Base());
    out = TFormatterSettings::Default();
    EXPECT_TRUE(TEditorConfigProvider::TryGetGlobalSettings(out));
    EXPECT_TRUE(Base() == out);

    TEditorConfigProvider::ClearGlobalSettings();
    EXPECT_FALSE(TEditorConfigProvider::TryGetGlobalSettings(out));
    EXPECT_TRUE(TFormatterSettings::Default() == out);
}

TEST_F(Provider, EmptyFileNameGivesTheBaseUnchanged)
{
    // An empty file name reads no .editorconfig and returns the base in force: the defaults first,
    // then the record just set.
    EXPECT_TRUE(TFormatterSettings::Default() == editorConfig_->GetSettings(u""));
    TEditorConfigProvider::SetGlobalSettings(Base());
    EXPECT_TRUE(Base() == editorConfig_->GetSettings(u""));
}

TEST_F(Provider, EditorConfigGoesOnTopOfTheBase)
{
    // indent_size is valid and tab_width is not, so one key shows the overlay working and the
    // other shows a rejected value falling through.
    Write("src/.editorconfig", "[*.pas]\nindent_size = 4\ntab_width = bad\n");
    const std::u16string file = P("src/u.pas");
    struct Case {
        const char* name;
        bool withBase;
        // under is the layer the .editorconfig is laid on: the defaults, or the base settings.
        TFormatterSettings under;
    } cases[] = {
        {"without base settings", false, TFormatterSettings::Default()},
        {"with base settings", true, Base()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a base must come first. Nothing clears the base between iterations, so
        // reversing the order would leave it set.
        if (c.withBase) TEditorConfigProvider::SetGlobalSettings(c.under);
        TFormatterSettings expected = c.under;
        // Only IndentSize changes. TabWidth keeps under's value because "bad" is rejected.
        expected.IndentSize = 4;  // the invalid tab_width keeps the layer below
        EXPECT_TRUE(expected == editorConfig_->GetSettings(file));
        // A file no section matches gets the layer below untouched.
        EXPECT_TRUE(c.under == editorConfig_->GetSettings(P("src/u.inc")));
        TFormatterSettings base;
        // The stored base must come back unchanged, or stay absent, after GetSettings. In the case
        // without a base, the false return leaves base at the defaults, which equals under.
        EXPECT_EQ(c.withBase, TEditorConfigProvider::TryGetGlobalSettings(base));
        EXPECT_TRUE(c.under == base);
    }
}

TEST_F(Provider, DefaultProviderIgnoresEverything)
{
    Write("src/.editorconfig", "[*]\nindent_size = 4\n");
    TEditorConfigProvider::SetGlobalSettings(Base());
    // A matching [*] section and a set base both exist here, and neither reaches this provider.
    const std::shared_ptr<IFormatterConfigProvider> p = std::make_shared<TDefaultConfigProvider>();
    EXPECT_TRUE(TFormatterSettings::Default() == p->GetSettings(P("src/u.pas")));
    EXPECT_TRUE(TFormatterSettings::Default() == p->GetSettings(u""));
}

TEST_F(Provider, ReadingErrorsPassThrough)
{
    // The malformed section header raises ERegularExpressionError while the file is read.
    // GetSettings lets the error escape rather than falling back to the base.
    Write("src/.editorconfig", "[[]]\nindent_size = 4\n");
    EXPECT_THROW(editorConfig_->GetSettings(P("src/u.pas")), kavo::platform::ERegularExpressionError);
}

} // namespace
