/*
 * Tests TStringList: splitting and joining Text, change notifications, index errors and lookups,
 * and loading UTF-8 files. ChangeCounter hooks OnChanging and OnChange to count how many
 * notifications one operation fires. TempFile writes raw bytes to a file in the test temp
 * directory, so each load case controls exactly what is read.
 */
#include "platform/Text.h"
#include "host/vcl/Classes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace kavo::host::vcl;
using kavo::platform::FromUtf8;

namespace {

// The handlers capture this counter's address, so the counter must stay alive while the list can
// still fire them.
struct ChangeCounter {
    int changing = 0;
    int changed = 0;
    void Attach(TStringList& list)
    {
        list.OnChanging = [this](TObject*) { ++changing; };
        list.OnChange = [this](TObject*) { ++changed; };
    }
};

std::string TempFile(const std::string& name, const std::string& bytes)
{
    const std::string path = ::testing::TempDir() + name;
    // Binary mode writes the bytes unchanged, with no newline translation, so the line-break cases
    // reach the loader as written.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST(StringList, TextUsesCrLfAfterEveryLineAndRoundTrips)
{
    // SetText accepts CR LF, LF alone or CR alone as a break. A break at the end adds no empty
    // line, and Text puts CR LF after every line, the last one included. A lone "\r\n" is a single
    // empty line.
    struct Case {
        const char16_t* text;
        std::vector<String> lines;
        const char16_t* joined;
    } cases[] = {
        {u"", {}, u""},
        {u"a", {u"a"}, u"a\r\n"},
        {u"a\r\nb\r\n", {u"a", u"b"}, u"a\r\nb\r\n"},
        {u"a\nb\rc", {u"a", u"b", u"c"}, u"a\r\nb\r\nc\r\n"},
        {u"a\r\n\r\n", {u"a", u""}, u"a\r\n\r\n"},
        {u"\r\n", {u""}, u"\r\n"},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetText(c.text);
        // On failure the length of the input is printed rather than the UTF-16 text itself.
        EXPECT_EQ(list.ToVector(), c.lines) << std::u16string(c.text).size();
        EXPECT_EQ(list.Text(), c.joined);
        TStringList again;
        again.SetText(list.Text());
        EXPECT_EQ(again.ToVector(), c.lines);
    }
}

TEST(StringList, OnChangeOncePerChangeAndOncePerBulkChange)
{
    TStringList list;
    ChangeCounter n;
    n.Attach(list);
    list.Add(u"a");
    list.Insert(0, u"b");
    list.Put(1, u"c");
    list.Delete(0);
    // Each single edit fires one OnChanging and one OnChange, four each for four edits.
    EXPECT_EQ(n.changed, 4);
    EXPECT_EQ(n.changing, 4);

    struct Bulk {
        const char* what;
        std::function<void(TStringList&)> run;
    } bulks[] = {
        {"Text", [](TStringList& l) { l.SetText(u"1\r\n2\r\n3"); }},
        {"AddStrings", [](TStringList& l) { l.AddStrings(std::vector<String>{u"x", u"y"}); }},
        {"Assign", [](TStringList& l) { TStringList other{u"p", u"q"}; l.Assign(&other); }},
        {"Clear", [](TStringList& l) { l.Clear(); }},
        {"update bracket", [](TStringList& l) { l.BeginUpdate(); l.Add(u"1"); l.BeginUpdate(); l.Add(u"2"); l.EndUpdate(); l.EndUpdate(); }},
    };
    for (const Bulk& b : bulks) {
        // The seed line makes sure Clear has something to remove, so it fires too.
        list.SetText(u"seed");
        n = {};
        n.Attach(list);
        b.run(list);
        // A bulk operation fires one pair of notifications however many lines it touches; with
        // nested BeginUpdate calls, only the outermost EndUpdate fires.
        EXPECT_EQ(n.changed, 1) << b.what;
        EXPECT_EQ(n.changing, 1) << b.what;
    }
    list.Clear();
    n = {};
    n.Attach(list);
    // Clearing a list that is already empty fires no change.
    list.Clear();  // already empty
    EXPECT_EQ(n.changed, 0);
}

TEST(StringList, IndexErrorsAndLookups)
{
    TStringList list{u"Alpha", u"beta"};
    EXPECT_THROW(list.Get(2), EStringListError);
    EXPECT_THROW(list.Delete(-1), EStringListError);
    EXPECT_THROW(list.Insert(3, u"x"), EStringListError);
    // IndexOf ignores case, and returns -1 when nothing matches.
    EXPECT_EQ(list.IndexOf(u"BETA"), 1);
    EXPECT_EQ(list.IndexOf(u"gamma"), -1);
    list.Move(0, 1);
    EXPECT_EQ(list.ToVector(), (std::vector<String>{u"beta", u"Alpha"}));
    // The two lines are added to the same list, so the count goes from 2 to 4.
    list.AddStrings(&list);  // a list can be added to itself
    EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, LoadFromFileReadsUtf8)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<String> lines;
    } cases[] = {
        {"plain.txt", "a\r\nb\n", {u"a", u"b"}},
        {"bom.txt", "\xEF\xBB\xBF\xC3\xBC" "ber\n", {u"\u00FCber"}},
        {"empty.txt", "", {}},
        {"invalid.txt", "x\xFFy", {u"x\uFFFDy"}},
    };
    // Both LF and CR LF split lines. A UTF-8 byte order mark is skipped, and an invalid byte such
    // as 0xFF becomes U+FFFD.
    for (const Case& c : cases) {
        TStringList list;
        list.LoadFromFile(FromUtf8(TempFile(c.name, c.bytes)));
        EXPECT_EQ(list.ToVector(), c.lines) << c.name;
    }
}

TEST(StringList, LoadFromMissingFileRaisesAndKeepsTheContent)
{
    TStringList list{u"kept"};
    // The directory does not exist, so opening fails with EFOpenError and the earlier lines stay.
    EXPECT_THROW(list.LoadFromFile(FromUtf8(::testing::TempDir() + "does-not-exist/x.txt")), EFOpenError);
    EXPECT_EQ(list.ToVector(), std::vector<String>{u"kept"});
}
