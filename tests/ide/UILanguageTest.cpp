/*
 * Tests how the plug-in picks its UI language: tag normalising, converting POSIX locales to tags,
 * detection that asks the IDE first and then LC_ALL, LC_MESSAGES and LANG, and a decision that is
 * kept until ResetUILanguage. The fixture installs a fake IDE whose services, language and failure
 * can be set per case. LocaleEnvironment clears the three locale variables for each test and puts
 * them back afterwards.
 */
#include "ide/Loc.h"
#include "ide/UILanguage.h"

#include "FakeIde.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace kavo::ide;
using kavo::ide::fake::TFakeIde;

namespace {

// Keeps only the low byte of each unit; used for the ASCII tags in failure messages.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// The locale variables of the process, set for one test and put back after.
class LocaleEnvironment {
public:
    LocaleEnvironment()
    {
        // Saves each variable, nullopt when unset, then unsets it so no test sees the process's
        // own locale.
        for (const char* name : CNames) {
            const char* value = std::getenv(name);
            FSaved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    ~LocaleEnvironment()
    {
        // FSaved was filled in CNames order, so index i restores the same variable.
        for (size_t i = 0; i < std::size(CNames); ++i) {
            if (FSaved[i])
                setenv(CNames[i], FSaved[i]->c_str(), 1);
            else
                unsetenv(CNames[i]);
        }
    }
    // A null argument unsets its variable, so a case can leave any of the three out.
    static void Set(const char* lcAll, const char* lcMessages, const char* lang)
    {
        const char* values[] = {lcAll, lcMessages, lang};
        for (size_t i = 0; i < std::size(CNames); ++i) {
            if (values[i])
                setenv(CNames[i], values[i], 1);
            else
                unsetenv(CNames[i]);
        }
    }

private:
    // The order matches the argument order of Set and the slots of FSaved.
    static constexpr const char* CNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> FSaved;
};

class UILanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetUILanguage();
        SetLanguage(CLanguageEnglish);
        ide_->Install();
    }
    void TearDown() override
    {
        kavo::host::ota::ResetToolsApi();
        ResetUILanguage();
        SetLanguage(CLanguageEnglish);
    }

    // Declared before ide_, so the locale variables are already cleared when SetUp runs.
    LocaleEnvironment env_;
    kavo::host::ota::IPtr<TFakeIde> ide_{new TFakeIde};
};

TEST_F(UILanguage, NormalizeLanguageTag)
{
    struct Case {
        std::u16string tag, expected;
    } cases[] = {
        {u"de-DE,en-US", u"de"}, {u"  DE  ", u"de"},   {u"en", u"en"},         {u",de", u""},
        {u"", u""},              {u" \t ", u""},       {u"de-AT", u"de"},      {u" fr-CA , de", u"fr"},
        {u"EN-us", u"en"},       {u"-DE", u""},        {u"de_DE", u"de_de"},   // a POSIX value needs converting first
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeLanguageTag(c.tag), c.expected) << Narrow(c.tag);
}

TEST_F(UILanguage, PosixLocaleToTag)
{
    struct Case {
        std::u16string locale, expected;
    } cases[] = {
        {u"de_DE.UTF-8", u"de-DE"}, {u"de_AT@euro", u"de-AT"}, {u"de", u"de"},   {u"C.UTF-8", u"C"},
        {u"POSIX", u"POSIX"},       {u"", u""},                {u"de-DE", u"de-DE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PosixLocaleToTag(c.locale), c.expected) << Narrow(c.locale);
}

// Where the language comes from, and what the plug-in makes of it.
TEST_F(UILanguage, DetectionFollowsTheIdeThenTheLocale)
{
    struct Case {
        const char* name;
        bool services;
        std::u16string ideLanguage;
        const char *lcAll, *lcMessages, *lang;
        std::u16string tag;
        uint8_t language;
    } cases[] = {
        {"IDE de-DE", true, u"de-DE", nullptr, nullptr, nullptr, u"de", CLanguageGerman},
        {"IDE DE", true, u"DE", nullptr, nullptr, nullptr, u"de", CLanguageGerman},
        {"IDE en-US", true, u"en-US", nullptr, nullptr, "de_DE.UTF-8", u"en", CLanguageEnglish},
        {"IDE fr", true, u"fr", nullptr, nullptr, nullptr, u"fr", CLanguageEnglish},
        {"IDE de-AT,en", true, u"de-AT,en", nullptr, nullptr, nullptr, u"de", CLanguageGerman},
        {"empty IDE language, locale de", true, u"", nullptr, nullptr, "de", u"de", CLanguageGerman},
        {"empty IDE language, POSIX locale", true, u"", nullptr, nullptr, "de_DE.UTF-8", u"de", CLanguageGerman},
        {"no IDE services, LC_ALL first", false, u"en", "de_AT@euro", "en_US", "en_GB", u"de", CLanguageGerman},
        {"LC_MESSAGES before LANG", false, u"", nullptr, "de_CH.UTF-8", "en_US", u"de", CLanguageGerman},
        {"C locale", true, u"  ", "C", nullptr, "de_DE", u"c", CLanguageEnglish},
        {"nothing anywhere", true, u"", nullptr, nullptr, nullptr, u"", CLanguageEnglish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ide_->HasServices = c.services;
        ide_->Language = c.ideLanguage;
        LocaleEnvironment::Set(c.lcAll, c.lcMessages, c.lang);
        // The decision is kept once made, so each case clears it first.
        ResetUILanguage();
        EXPECT_EQ(DetectUILanguageTag(), c.tag);
        EXPECT_EQ(CurrentUILanguage(), c.language);
    }
}

TEST_F(UILanguage, NoIdeAtAllFallsToTheLocale)
{
    kavo::host::ota::ResetToolsApi();
    LocaleEnvironment::Set(nullptr, nullptr, "de_DE.UTF-8");
    std::u16string tag = u"stale";
    // With no IDE the query fails and also empties the tag, so a caller never sees the old "stale"
    // value.
    EXPECT_FALSE(TryIdeUILanguage(tag));
    EXPECT_EQ(tag, u"");
    EXPECT_EQ(CurrentUILanguage(), CLanguageGerman);
}

TEST_F(UILanguage, AFailingIdeMeansEnglish)
{
    ide_->LanguageFails = true;
    LocaleEnvironment::Set(nullptr, nullptr, "de_DE.UTF-8");
    // A failing IDE gives English even though LANG is German.
    EXPECT_EQ(CurrentUILanguage(), CLanguageEnglish);
}

TEST_F(UILanguage, DecidedOnceAndHandedToTheTexts)
{
    ide_->Language = u"de-DE";
    ApplyIdeUILanguage();
    EXPECT_EQ(GetLanguage(), CLanguageGerman);

    ide_->Language = u"en-US";  // the IDE's language changes: the plug-in follows only after a restart
    EXPECT_EQ(CurrentUILanguage(), CLanguageGerman);
    ApplyIdeUILanguage();
    EXPECT_EQ(GetLanguage(), CLanguageGerman);

    // Only clearing the decision makes the next call look at the IDE again, which now gives en-US
    // and so English.
    ResetUILanguage();
    ApplyIdeUILanguage();
    EXPECT_EQ(GetLanguage(), CLanguageEnglish);
}

} // namespace
