/*
 * Tests the in-process registry through TRegistry and the current-user hive. It covers
 * case-insensitive key and value names, paths relative to the open key, typed values and access
 * rights. It also covers recursive key deletion, injected read and write failures, and the text
 * dump that a hive is parsed from and saved to. Every test starts and ends with ResetRegistry, so
 * keys and injected failures from one test do not reach the next. RegistryFile adds a temporary
 * directory for a backing file, so a test can simulate a restart by resetting and attaching that
 * file again.
 */
#include "host/win/Registry.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace kavo::platform;
using namespace kavo::host::win;

namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override { ResetRegistry(); }
    void TearDown() override { ResetRegistry(); }

    // Opens the key, creating any missing parts, and writes one integer value. ASSERT_TRUE in a
    // void helper returns only from the helper, so a failed open skips the write but the calling
    // test goes on.
    static void Put(const String& key, const String& name, int32_t value)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteInteger(name, value);
    }
};

// The first write creates the value with its spelling. The second write, whose name differs only
// in ASCII case, updates that same value instead of adding another.
TEST_F(Registry, KeyAndValueNamesIgnoreAsciiCaseAndKeepTheirFirstSpelling)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"Software\\Kavo\\DelphiFormatter", true));
    reg.WriteInteger(u"IndentSize", 2);
    reg.WriteInteger(u"INDENTSIZE", 4);  // same value, name kept as first written
    reg.CloseKey();

    // Every path segment is spelled differently here, and the same key is still found.
    ASSERT_TRUE(reg.OpenKeyReadOnly(u"SOFTWARE\\kavo\\delphiformatter"));
    EXPECT_EQ(reg.ReadInteger(u"indentsize"), 4);
    EXPECT_EQ(reg.GetValueNames(), std::vector<String>{u"IndentSize"});
    EXPECT_TRUE(reg.ValueExists(u"INDENTsize"));
    reg.CloseKey();

    // After CloseKey the path is taken from the root, and GetKeyNames reports the subkey with the
    // spelling it was created with.
    ASSERT_TRUE(reg.OpenKey(u"software", false));
    EXPECT_EQ(reg.GetKeyNames(), std::vector<String>{u"Kavo"});
    // Only ASCII letters fold: a German sharp s and its capital are different names.
    // (OpenKeyReadOnly left the access at KEY_READ.)
    EXPECT_FALSE(reg.OpenKey(u"Software\\Other", true));
    // A fresh TRegistry has the default access and can create the key; reg itself is limited to
    // KEY_READ.
    ASSERT_TRUE(TRegistry().CreateKey(u"Software\\Stra\u00DFe"));
    EXPECT_FALSE(reg.KeyExists(u"\\Software\\STRA\u1E9EE"));
    // ß matches ß even beside folded ASCII letters. The leading backslash makes the path start at
    // the root although reg has Software open.
    EXPECT_TRUE(reg.KeyExists(u"\\SOFTWARE\\stra\u00DFE"));
}

TEST_F(Registry, PathsAreRelativeToTheOpenKeyUnlessTheyStartWithABackslash)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"\\A\\B", true));
    // CurrentPath carries no leading backslash.
    EXPECT_EQ(reg.CurrentPath(), u"A\\B");
    ASSERT_TRUE(reg.OpenKey(u"C", true));
    EXPECT_EQ(reg.CurrentPath(), u"A\\B\\C");
    ASSERT_TRUE(reg.OpenKey(u"\\A", false));
    EXPECT_EQ(reg.CurrentPath(), u"A");
    EXPECT_TRUE(reg.KeyExists(u"B\\C"));
    // Doubled and trailing backslashes add no empty segments, so this names the same key as A\B.
    EXPECT_TRUE(reg.KeyExists(u"\\A\\\\B\\"));
}

TEST_F(Registry, ValueTypesAreChecked)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"K", true));
    reg.WriteInteger(u"Int", -5);
    reg.WriteString(u"Str", u"7");
    reg.WriteExpandString(u"Exp", u"%HOME%");
    reg.WriteBool(u"Flag", true);

    // WriteBool stores an integer, so Flag reports rdInteger. A missing value reports rdUnknown
    // instead of throwing.
    struct Case {
        const char16_t* Name;
        TRegDataType Type;
    } cases[] = {{u"Int", rdInteger}, {u"Str", rdString}, {u"Exp", rdExpandString}, {u"Flag", rdInteger},
                 {u"Missing", rdUnknown}};
    for (const Case& c : cases)
        EXPECT_EQ(reg.GetDataType(c.Name), c.Type) << ToUtf8(c.Name);

    EXPECT_EQ(reg.ReadInteger(u"Int"), -5);
    EXPECT_TRUE(reg.ReadBool(u"Flag"));
    EXPECT_EQ(reg.ReadString(u"Str"), u"7");
    // An expand string reads as a plain string and comes back unexpanded.
    EXPECT_EQ(reg.ReadString(u"Exp"), u"%HOME%");
    // ReadString of a missing value gives empty text, while ReadInteger of a missing value throws.
    EXPECT_EQ(reg.ReadString(u"Missing"), u"");
    EXPECT_THROW(reg.ReadInteger(u"Str"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger(u"Missing"), ERegistryException);
    EXPECT_THROW(reg.ReadString(u"Int"), ERegistryException);

    // Rewriting a value with another type replaces its type.
    reg.WriteString(u"Int", u"now text");
    // Lookup by a lowercase spelling still finds the value and sees its new type.
    EXPECT_EQ(reg.GetDataType(u"int"), rdString);
}

TEST_F(Registry, ReadOnlyKeysAndMissingKeysRefuseWrites)
{
    Put(u"K", u"V", 1);
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKeyReadOnly(u"Absent"));
    EXPECT_FALSE(reg.OpenKey(u"Absent", false));
    EXPECT_FALSE(reg.KeyExists(u"Absent"));
    EXPECT_THROW(reg.WriteInteger(u"V", 2), ERegistryException);  // nothing open

    ASSERT_TRUE(reg.OpenKeyReadOnly(u"K"));
    EXPECT_EQ(reg.Access(), KEY_READ);
    EXPECT_THROW(reg.WriteInteger(u"V", 2), ERegistryException);
    // On a read-only key, DeleteValue reports failure instead of throwing, and the value stays 1.
    EXPECT_FALSE(reg.DeleteValue(u"V"));
    EXPECT_EQ(reg.ReadInteger(u"V"), 1);

    // Access given at construction applies to every open, so create fails and leaves no key
    // behind.
    TRegistry reader(KEY_READ);
    EXPECT_FALSE(reader.OpenKey(u"New", true));  // read access cannot create
    EXPECT_FALSE(reader.KeyExists(u"New"));

    TRegistry other;
    // Keys under the current-user root are not seen under HKEY_LOCAL_MACHINE, and creating them
    // there fails.
    other.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(other.OpenKey(u"K", true));
    EXPECT_FALSE(other.KeyExists(u"K"));
}

TEST_F(Registry, DeleteKeyRemovesEverythingBelowIt)
{
    // Put creates each missing intermediate key, so Root, A and B exist before C.
    Put(u"Root\\A\\B\\C", u"Deep", 1);
    Put(u"Root\\A", u"Top", 2);
    Put(u"Root\\Other", u"Kept", 3);

    TRegistry reg;
    EXPECT_TRUE(reg.DeleteKey(u"ROOT\\a"));
    EXPECT_FALSE(reg.KeyExists(u"Root\\A"));
    EXPECT_FALSE(reg.KeyExists(u"Root\\A\\B\\C"));
    EXPECT_TRUE(reg.KeyExists(u"Root\\Other"));
    // A second delete of the same key reports false.
    EXPECT_FALSE(reg.DeleteKey(u"Root\\A"));
    EXPECT_FALSE(reg.DeleteKey(u""));  // the root itself stays

    // A key opened before it was deleted no longer reads or writes.
    ASSERT_TRUE(reg.OpenKey(u"Root\\Other", false));
    // The key is removed through another TRegistry while reg still has it open.
    TRegistry().DeleteKey(u"Root");
    EXPECT_FALSE(reg.ValueExists(u"Kept"));
    EXPECT_THROW(reg.ReadInteger(u"Kept"), ERegistryException);
    EXPECT_THROW(reg.WriteInteger(u"Kept", 1), ERegistryException);
    // Recreating a deleted key starts it empty.
    Put(u"Root\\A", u"Fresh", 1);
    // The earlier value Top and subkey B do not come back with the recreated key.
    ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Root\\A"));
    EXPECT_EQ(reg.GetValueNames(), std::vector<String>{u"Fresh"});
    EXPECT_FALSE(reg.HasSubKeys());
}

TEST_F(Registry, InjectedReadFailures)
{
    Put(u"K", u"V", 7);
    // With no count given, both the open and the later KeyExists fail.
    CurrentUserHive().InjectReadFailure();
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKeyReadOnly(u"K"));
    EXPECT_FALSE(reg.KeyExists(u"K"));
    CurrentUserHive().ClearFailures();

    // The first two reads pass (open, value list); the third raises.
    CurrentUserHive().InjectReadFailure(2);
    ASSERT_TRUE(reg.OpenKeyReadOnly(u"K"));
    EXPECT_EQ(reg.GetValueNames().size(), 1u);
    EXPECT_THROW(reg.ReadInteger(u"V"), ERegistryException);
    // Once reads fail, GetDataType and ValueExists report unknown and false rather than throwing.
    EXPECT_EQ(reg.GetDataType(u"V"), rdUnknown);
    EXPECT_FALSE(reg.ValueExists(u"V"));
    CurrentUserHive().ClearFailures();
    EXPECT_EQ(reg.ReadInteger(u"V"), 7);
}

TEST_F(Registry, InjectedWriteFailuresKeepWhatWasWrittenBefore)
{
    CurrentUserHive().InjectWriteFailure();
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(u"K", true));
    EXPECT_FALSE(reg.CreateKey(u"K"));
    // A fresh TRegistry confirms that the failed open and CreateKey left no key.
    EXPECT_FALSE(TRegistry().KeyExists(u"K"));
    CurrentUserHive().ClearFailures();

    // Open (1) and two values (2, 3) pass; the third value fails.
    CurrentUserHive().InjectWriteFailure(3);
    ASSERT_TRUE(reg.OpenKey(u"K", true));
    reg.WriteInteger(u"A", 1);
    reg.WriteInteger(u"B", 2);
    EXPECT_THROW(reg.WriteInteger(u"C", 3), ERegistryException);
    // Deletes also count as writes: they return false instead of throwing, and A stays.
    EXPECT_FALSE(reg.DeleteValue(u"A"));
    EXPECT_FALSE(reg.DeleteKey(u"\\K"));
    // Only the failed value C is missing.
    EXPECT_EQ(reg.GetValueNames(), (std::vector<String>{u"A", u"B"}));
    // Reads are not affected by write failures.
    EXPECT_EQ(reg.ReadInteger(u"B"), 2);
}

TEST_F(Registry, DumpAndParseRoundTripAwkwardNames)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"Software\\Odd]Name%\u00E4\\Empty", true));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(u"Software\\Odd]Name%\u00E4", false));
    // This name and text hold quotes, backslashes, CR, LF, a tab and a lone surrogate, which the
    // dump must escape.
    reg.WriteString(u"quote\"back\\slash", u"line1\r\nline2\ttab \"q\" \\ \xD800");
    // An empty value name is kept and dumped as "".
    reg.WriteExpandString(u"", u"%PATH%");
    reg.WriteInteger(u"Neg", -1);
    reg.WriteInteger(u"Big", 0x7FFFFFFF);

    const String dump = CurrentUserHive().Dump();
    EXPECT_EQ(dump, u"[Software]\n"
                    u"[Software\\Odd%005DName%0025\u00E4]\n"
                    u"\"quote\\\"back\\\\slash\"=sz:\"line1\\u000D\\u000Aline2\\u0009tab \\\"q\\\" \\\\ \\uD800\"\n"
                    u"\"\"=expand_sz:\"%PATH%\"\n"
                    u"\"Neg\"=dword:4294967295\n"
                    u"\"Big\"=dword:2147483647\n"
                    u"[Software\\Odd%005DName%0025\u00E4\\Empty]\n");
    auto parsed = TRegistryHive::Parse(dump);
    ASSERT_TRUE(parsed);
    // Dumping the parsed tree again gives back the exact same text.
    EXPECT_EQ(TRegistryHive::DumpTree(*parsed), dump);

    // Each text is rejected: an unclosed key, an empty dword, a dword above 32 bits, an unknown
    // type, an unclosed string, text after the string, an unknown escape, a bare line, two names
    // differing only in ASCII case, and a bad percent code.
    const char16_t* bad[] = {u"[Unclosed\n", u"\"v\"=dword:\n", u"\"v\"=dword:4294967296\n", u"\"v\"=qword:1\n",
                             u"\"v\"=sz:\"open\n", u"\"v\"=sz:\"x\" tail\n", u"\"v\"=sz:\"\\q\"\n",
                             u"plain text\n", u"\"v\"=dword:1\n\"V\"=dword:2\n", u"[K%ZZ]\n"};
    for (const char16_t* text : bad)
        EXPECT_FALSE(TRegistryHive::Parse(text)) << ToUtf8(text);
}

class RegistryFile : public Registry {
protected:
    void SetUp() override
    {
        Registry::SetUp();
        char tmpl[] = "/tmp/kavo-reg-XXXXXX";
        // mkdtemp replaces XXXXXX in place with a unique name and creates that directory.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        file_ = FromNativePath(dir_ + "/registry.txt");
    }
    void TearDown() override
    {
        // The hive is reset before its directory is removed.
        Registry::TearDown();
        std::filesystem::remove_all(dir_);
    }
    std::string dir_;
    String file_;
};

TEST_F(RegistryFile, ABackedHiveSurvivesARestart)
{
    CurrentUserHive().AttachFile(file_);  // no file yet: empty
    Put(u"Software\\Kavo", u"Confirmation", 0);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(u"Software\\Kavo", false));
        reg.WriteString(u"Name", u"\u00DCber");
        reg.DeleteValue(u"Confirmation");
        reg.WriteInteger(u"FormatOnSave", 1);
    }
    // The later DeleteValue and writes reach the file too, as the comparison after reattaching
    // shows.
    const String before = CurrentUserHive().Dump();

    // A restart: the process forgets everything, then attaches the same file.
    ResetRegistry();
    // After the reset the hive is empty until the file is attached again.
    EXPECT_EQ(CurrentUserHive().Dump(), u"");
    CurrentUserHive().AttachFile(file_);
    EXPECT_EQ(CurrentUserHive().Dump(), before);

    TRegistry().DeleteKey(u"Software\\Kavo");
    ResetRegistry();
    CurrentUserHive().AttachFile(file_);
    // The deletion was saved to the file, and the parent Software remains as an empty key.
    EXPECT_EQ(CurrentUserHive().Dump(), u"[Software]\n");
}

TEST_F(RegistryFile, ADamagedFileIsRefusedAndChangesNothing)
{
    Put(u"Keep", u"V", 1);
    WriteAllBytesAtomic(file_, AsBytes("[Broken\n"));
    // The malformed file makes AttachFile throw EReadError. No backing file is set, and the keys
    // already in memory stay.
    EXPECT_THROW(CurrentUserHive().AttachFile(file_), EReadError);
    EXPECT_EQ(CurrentUserHive().BackingFile(), u"");
    EXPECT_TRUE(TRegistry().KeyExists(u"Keep"));
}

} // namespace
