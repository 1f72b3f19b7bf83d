/*
 * Tests the store that keeps formatter settings and two switches, Confirmation and FormatOnSave,
 * in the simulated current-user registry under the base key of a fake IDE. Every test starts from
 * an empty hive, a reset store and an installed fake IDE; Put writes values as another program
 * would, and Key inspects the raw key. The cases cover round trips, which stored values a load
 * accepts, caching of the switches until Clear, registry failures that must stay silent, saves cut
 * short at any write, and errors of other kinds that must still come through.
 */
#include "ide/SettingsStore.h"

#include "FakeIde.h"
#include "config/ConfigStore.h"
#include "platform/Text.h"
#include "host/win/Registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include <unistd.h>

using namespace kavo::ide;
using namespace kavo::host::win;
using kavo::formatter::TFormatterSettings;
using kavo::ide::fake::TFakeIde;
using Store = TFormatterIDESettingsStore;

namespace {

// The key the store has to derive from the fake IDE's base branch "Software\Test\IDE\1.0".
const String CKey = u"Software\\Test\\IDE\\1.0\\Kavo\\DelphiFormatter";

// Every field away from its default, within the bounds readers accept.
TFormatterSettings Unusual()
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.IndentSize = 3;
    s.TabWidth = 5;
    s.RightMargin = 99;
    s.MaxConsecutiveBlankLines = 4;
    s.IndentStyle = kavo::formatter::idtTab;
    // Flipped rather than set, so the value differs from the default whatever that default is.
    s.FormatEnabled = !s.FormatEnabled;
    s.AlignAssignments = !s.AlignAssignments;
    s.AlignMaxColumn = 77;
    return s;
}

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRegistry();
        Store::ResetState();
        // The fake IDE is installed only after registry and store are reset, so it starts against
        // empty state.
        ide_->Install();
    }
    void TearDown() override
    {
        // Removes the installed fake IDE again.
        kavo::host::ota::ResetToolsApi();
        ResetRegistry();
        Store::ResetState();
    }

    // Writes values into the settings key directly, as another program could.
    static void Put(const std::function<void(TRegistry&)>& write)
    {
        TRegistry reg;
        // Creates the key when it is missing. A failure ends only this helper, not the calling
        // test.
        ASSERT_TRUE(reg.OpenKey(CKey, true));
        write(reg);
    }
    // Null when the key does not exist.
    static const TRegKey* Key() { return CurrentUserHive().FindKey(CKey); }

    kavo::host::ota::IPtr<TFakeIde> ide_{new TFakeIde};
};

TEST_F(SettingsStore, KeyPathBelowTheIdesBranch)
{
    EXPECT_EQ(Store::SettingsKeyPath(), CKey);
}

TEST_F(SettingsStore, FirstStartHasNothingAndWritesNothing)
{
    EXPECT_FALSE(Store::HasPersisted());
    EXPECT_EQ(Store::Load(), TFormatterSettings::Default());
    EXPECT_TRUE(Store::GetConfirmation());
    EXPECT_FALSE(Store::GetFormatOnSave());
    // Reading must not create the key: the hive dumps like an empty tree.
    EXPECT_EQ(CurrentUserHive().Dump(), TRegistryHive::DumpTree(TRegKey{}));
}

TEST_F(SettingsStore, SaveThenLoadGivesTheSettingsBack)
{
    Store::Save(Unusual());
    EXPECT_TRUE(Store::HasPersisted());
    EXPECT_EQ(Store::Load(), Unusual());
    ASSERT_NE(Key(), nullptr);
    EXPECT_EQ(Key()->Values.back().Name, u"SchemaVersion");  // written last
    // Every value, marker included, is stored as a DWORD.
    for (const TRegValue& v : Key()->Values)
        EXPECT_EQ(v.Type, REG_DWORD);
}

TEST_F(SettingsStore, SavingAgainKeepsOtherValues)
{
    Store::SetConfirmation(false);
    Store::Save(Unusual());
    // Saving again rewrites the settings but leaves the Confirmation switch alone.
    Store::Save(TFormatterSettings::Default());
    EXPECT_EQ(Store::Load(), TFormatterSettings::Default());
    // Drops the cached switch, so the value is read from the registry again: still off.
    Store::ResetState();
    EXPECT_FALSE(Store::GetConfirmation());
}

// What a key holds, and what the store makes of it.
TEST_F(SettingsStore, LoadTakesOnlyAcceptableDwords)
{
    struct Case {
        const char* name;
        std::function<void(TRegistry&)> write;
        bool persisted;
        std::function<void(const TFormatterSettings&)> check;
    } cases[] = {
        {"only the confirmation switch", [](TRegistry& r) { r.WriteInteger(u"Confirmation", 0); }, false,
         [](const TFormatterSettings& s) { EXPECT_EQ(s, TFormatterSettings::Default()); }},
        {"a string where a number belongs",
         [](TRegistry& r) {
             // The marker makes the key a record; the string IndentSize is ignored and keeps its
             // default, while TabWidth is still read.
             r.WriteInteger(u"SchemaVersion", 27);
             r.WriteString(u"IndentSize", u"8");
             r.WriteInteger(u"TabWidth", 6);
         },
         true,
         [](const TFormatterSettings& s) {
             EXPECT_EQ(s.IndentSize, TFormatterSettings::Default().IndentSize);
             EXPECT_EQ(s.TabWidth, 6);
         }},
        {"values at and above the upper bounds",
         [](TRegistry& r) {
             r.WriteInteger(u"SchemaVersion", 27);
             // IndentSize 64 is accepted; TabWidth 65, RightMargin 100001 and the huge blank-line
             // count are rejected, and each rejected field falls back to its own default without
             // affecting the others.
             r.WriteInteger(u"IndentSize", 64);
             r.WriteInteger(u"TabWidth", 65);
             r.WriteInteger(u"RightMargin", 100001);
             r.WriteInteger(u"MaxConsecutiveBlankLines", 2000000000);
         },
         true,
         [](const TFormatterSettings& s) {
             const TFormatterSettings d = TFormatterSettings::Default();
             EXPECT_EQ(s.IndentSize, 64);
             EXPECT_EQ(s.TabWidth, d.TabWidth);
             EXPECT_EQ(s.RightMargin, d.RightMargin);
             EXPECT_EQ(s.MaxConsecutiveBlankLines, d.MaxConsecutiveBlankLines);
         }},
        // registry names know no letter case, so neither do the fields
        {"names in another letter case",
         [](TRegistry& r) {
             r.WriteInteger(u"schemaversion", 27);
             r.WriteInteger(u"indentsize", 7);
         },
         true, [](const TFormatterSettings& s) { EXPECT_EQ(s.IndentSize, 7); }},
        {"a marker of another type still marks the record",
         [](TRegistry& r) {
             // Only the marker's presence counts, not its type.
             r.WriteString(u"SchemaVersion", u"27");
             r.WriteInteger(u"IndentSize", 4);
         },
         true, [](const TFormatterSettings& s) { EXPECT_EQ(s.IndentSize, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty hive.
        ResetRegistry();
        Put(c.write);
        EXPECT_EQ(Store::HasPersisted(), c.persisted);
        c.check(Store::Load());
    }
}

// A value written once in another letter case keeps that spelling when it
// is overwritten; the next load must still find it.
TEST_F(SettingsStore, SaveOverValuesSpelledInAnotherCase)
{
    Put([](TRegistry& r) {
        r.WriteInteger(u"INDENTSIZE", 2);
        r.WriteInteger(u"schemaVERSION", 1);
    });
    // The save has to overwrite the values under their existing spellings, or a later load could
    // find the old value first.
    Store::Save(Unusual());
    EXPECT_EQ(Store::Load(), Unusual());
}

TEST_F(SettingsStore, SwitchesAreReadOnceUntilClear)
{
    Put([](TRegistry& r) { r.WriteInteger(u"Confirmation", 0); });
    EXPECT_FALSE(Store::GetConfirmation());
    Put([](TRegistry& r) { r.WriteInteger(u"Confirmation", 1); });
    EXPECT_FALSE(Store::GetConfirmation());  // cached

    // Deletes the key and drops the cached switches.
    Store::Clear();
    EXPECT_EQ(Key(), nullptr);
    Put([](TRegistry& r) {
        r.WriteInteger(u"Confirmation", 0);
        r.WriteInteger(u"FormatOnSave", 5);
    });
    EXPECT_FALSE(Store::GetConfirmation());  // read again after Clear
    EXPECT_TRUE(Store::GetFormatOnSave());   // any non-zero value is on

    Store::Clear();
    EXPECT_TRUE(Store::GetConfirmation());  // the key is gone: defaults
    EXPECT_FALSE(Store::GetFormatOnSave());
}

TEST_F(SettingsStore, ClearRemovesSettingsAndSwitches)
{
    Store::Save(Unusual());
    Store::SetConfirmation(false);
    Store::SetFormatOnSave(true);
    Store::Clear();
    EXPECT_FALSE(Store::HasPersisted());
    EXPECT_EQ(Store::Load(), TFormatterSettings::Default());
    EXPECT_TRUE(Store::GetConfirmation());
    EXPECT_FALSE(Store::GetFormatOnSave());
    // The IDE's own branch stays.
    EXPECT_NE(CurrentUserHive().FindKey(u"Software\\Test\\IDE\\1.0"), nullptr);
}

TEST_F(SettingsStore, SwitchOfTheWrongTypeGivesItsDefault)
{
    Put([](TRegistry& r) {
        r.WriteString(u"Confirmation", u"0");
        r.WriteString(u"FormatOnSave", u"1");
    });
    // A switch stored as a string is ignored: Confirmation falls back to on, FormatOnSave to off.
    EXPECT_TRUE(Store::GetConfirmation());
    EXPECT_FALSE(Store::GetFormatOnSave());
}

TEST_F(SettingsStore, FailuresAreSilent)
{
    struct Case {
        const char* name;
        std::function<void()> fault;
        bool readsWork;
        bool writesWork;
    } cases[] = {
        {"reads fail", [] { CurrentUserHive().InjectReadFailure(); }, false, true},
        {"writes fail", [] { CurrentUserHive().InjectWriteFailure(); }, true, false},
        {"no IDE services", [this] { ide_->HasServices = false; }, false, false},
        {"no IDE at all", [] { kavo::host::ota::ResetToolsApi(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRegistry();
        Store::ResetState();
        // The fake is restored and reinstalled after the previous case switched it off or
        // uninstalled it.
        ide_->HasServices = true;
        ide_->Install();
        // Each case begins with a full record and Confirmation stored as 0, and the hive is dumped
        // for comparison.
        Store::Save(Unusual());
        Put([](TRegistry& r) { r.WriteInteger(u"Confirmation", 0); });
        const String before = CurrentUserHive().Dump();

        c.fault();
        // When reads work the stored record and the stored 0 are seen; otherwise the store behaves
        // as if nothing were stored, so Confirmation gives its default, on.
        EXPECT_NO_THROW({
            EXPECT_EQ(Store::HasPersisted(), c.readsWork);
            EXPECT_EQ(Store::Load(), c.readsWork ? Unusual() : TFormatterSettings::Default());
            EXPECT_EQ(Store::GetConfirmation(), !c.readsWork);
            Store::Save(TFormatterSettings::Default());
            Store::SetFormatOnSave(true);
            Store::Clear();
        });
        CurrentUserHive().ClearFailures();
        // Only when writes fail must Save, SetFormatOnSave and Clear all leave the hive unchanged;
        // in the "reads fail" case the writes do happen.
        if (!c.writesWork) {
            EXPECT_EQ(CurrentUserHive().Dump(), before);  // nothing was written or deleted
        }
    }
}

TEST_F(SettingsStore, SwitchCachedEvenWhenTheWriteFails)
{
    // Every write fails, yet both switches return the values just set, and the key is never
    // created.
    CurrentUserHive().InjectWriteFailure();
    Store::SetFormatOnSave(true);
    Store::SetConfirmation(false);
    EXPECT_TRUE(Store::GetFormatOnSave());
    EXPECT_FALSE(Store::GetConfirmation());
    EXPECT_EQ(Key(), nullptr);
}

// Wherever a save stops, the key either counts as not stored or holds one
// whole record (the older one when the save could not begin), over an empty
// key and over an older record alike.
TEST_F(SettingsStore, AHalfDoneSaveNeverLeavesAMixedRecord)
{
    const TFormatterSettings older = TFormatterSettings::Default();
    const TFormatterSettings newer = Unusual();
    for (bool overOlder : {false, true}) {
        // okWrites is the number of writes allowed before the next one fails, from none up to more
        // than a whole save takes; with none allowed, an empty key stays not stored and an older
        // record stays whole.
        for (int okWrites = 0; okWrites < 120; ++okWrites) {
            SCOPED_TRACE(testing::Message() << "over an older record: " << overOlder << ", writes: " << okWrites);
            ResetRegistry();
            if (overOlder)
                Store::Save(older);
            CurrentUserHive().InjectWriteFailure(okWrites);
            Store::Save(newer);
            CurrentUserHive().ClearFailures();
            if (Store::HasPersisted()) {
                const TFormatterSettings loaded = Store::Load();
                // Whatever was loaded must be one whole record, never a mix of fields from the
                // older and the newer one.
                EXPECT_TRUE(loaded == newer || (overOlder && loaded == older));
            }
        }
    }
    // The loop reached a complete save.
    EXPECT_TRUE(Store::HasPersisted());
}

// A registry kept in a file that cannot be written (its folder is a file):
// saving and the switches stay silent, and the switch keeps its new value.
TEST_F(SettingsStore, ARegistryFileThatCannotBeWrittenIsSilent)
{
    namespace fs = std::filesystem;
    // A plain file where the registry file's folder would be, so writing the registry file fails;
    // the process id keeps parallel runs apart.
    const fs::path blocker = fs::temp_directory_path() / ("kavo-store-blocker-" + std::to_string(::getpid()));
    { std::FILE* f = std::fopen(blocker.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    CurrentUserHive().AttachFile(kavo::platform::FromUtf8((blocker / "registry.txt").string()));
    EXPECT_NO_THROW({
        Store::Save(Unusual());
        Store::SetFormatOnSave(true);
    });
    // The switch keeps its new value in the cache although it could not be written.
    EXPECT_TRUE(Store::GetFormatOnSave());
    EXPECT_NO_THROW(Store::Clear());
    // Detached before the blocker is removed, so later tests use the in-memory hive again.
    CurrentUserHive().DetachFile();
    fs::remove(blocker);
}

// Only registry failures are taken as a missing value: an error of another
// kind (here from the IDE) is not hidden.
TEST_F(SettingsStore, OtherErrorsAreNotHidden)
{
    // The fake IDE then throws std::logic_error when its base key is asked for; every public call
    // of the store must let that through.
    ide_->BaseKeyFails = true;
    EXPECT_THROW(Store::HasPersisted(), std::logic_error);
    EXPECT_THROW(Store::Load(), std::logic_error);
    EXPECT_THROW(Store::Save(Unusual()), std::logic_error);
    EXPECT_THROW(Store::GetConfirmation(), std::logic_error);
    EXPECT_THROW(Store::Clear(), std::logic_error);
    // Restored so that TearDown and later tests are unaffected.
    ide_->BaseKeyFails = false;
}

} // namespace
