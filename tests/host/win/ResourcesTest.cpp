/*
 * Tests the module resources: RCDATA texts and bitmaps found by case-insensitive name and type,
 * module file names copied into fixed buffers, version blocks read through the file name, bitmap
 * handles that must be deleted, and shell opens that are recorded. Each test resets all resources
 * and registers one module under a fixed path, whose handle module_ keeps.
 */
#include "host/win/Resources.h"
#include "host/win/Shell.h"
#include "VersionText.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kavo::platform;
using namespace kavo::host::win;
using kavo::host::win::testing::VersionText;

namespace {

class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetResources();
        module_ = RegisterModule(u"/opt/kavo/libKavoFormatter.so");
    }
    void TearDown() override { ResetResources(); }

    // Reads an RCDATA text the way the plug-in does: find, size, load, lock.
    static bool ReadText(HMODULE module, const String& name, String& text)
    {
        HRSRC res = FindResource(module, name, RT_RCDATA);
        if (!res)
            return false;
        // The size is in bytes. Halving it gives the character count, so 22 bytes become 11 UTF-16
        // units and an odd trailing byte would be dropped.
        const DWORD size = SizeofResource(module, res);
        const auto* data = static_cast<const char16_t*>(LockResource(LoadResource(module, res)));
        if (!data)
            return false;
        text.assign(size / 2, u'\0');
        std::memcpy(text.data(), data, size / 2 * 2);
        return true;
    }

    HMODULE module_ = nullptr;
};

TEST_F(Resources, RcDataTextsAreFoundWithoutRegardToCase)
{
    AddRcDataText(module_, u"DE.DLG.FORMAT.CONFIRMPROMPT", u"Quelltext jetzt formatieren?");
    AddRcDataText(module_, u"DE.PAGE.GENERAL", u"Allgemein\n\u00FC");

    for (const char16_t* name : {u"DE.DLG.FORMAT.CONFIRMPROMPT", u"de.dlg.format.confirmPrompt", u"De.Dlg.Format.ConfirmPrompt"}) {
        String text;
        ASSERT_TRUE(ReadText(module_, name, text)) << ToUtf8(name);
        EXPECT_EQ(text, u"Quelltext jetzt formatieren?");
    }
    String text;
    ASSERT_TRUE(ReadText(module_, u"de.page.general", text));
    EXPECT_EQ(text, u"Allgemein\n\u00FC");
    // The text is 11 UTF-16 units, so 22 bytes, and no terminator is counted.
    EXPECT_EQ(SizeofResource(module_, FindResource(module_, u"DE.PAGE.GENERAL", RT_RCDATA)), 22u);

    EXPECT_FALSE(FindResource(module_, u"DE.PAGE.MISSING", RT_RCDATA));
    EXPECT_FALSE(FindResource(module_, u"DE.PAGE.GENERAL", RT_BITMAP));  // the type must match too
    // Adding under another spelling replaces the entry.
    AddRcDataText(module_, u"de.page.general", u"Neu");
    ASSERT_TRUE(ReadText(module_, u"DE.PAGE.GENERAL", text));
    EXPECT_EQ(text, u"Neu");
    // An empty text exists with size 0.
    AddRcDataText(module_, u"DE.EMPTY", u"");
    EXPECT_EQ(SizeofResource(module_, FindResource(module_, u"DE.EMPTY", RT_RCDATA)), 0u);
}

TEST_F(Resources, ResourcesBelongToTheirModule)
{
    HMODULE other = RegisterModule(u"/opt/kavo/other.so");
    AddRcDataText(module_, u"A", u"mine");
    EXPECT_FALSE(FindResource(other, u"A", RT_RCDATA));
    // Unregistering makes the handle invalid, so both the resource lookup and the file name query
    // fail.
    UnregisterModule(module_);
    EXPECT_FALSE(FindResource(module_, u"A", RT_RCDATA));
    char16_t buffer[8];
    EXPECT_EQ(GetModuleFileName(module_, buffer, 8), 0u);
    // A null module resolves to no module.
    EXPECT_FALSE(FindResource(nullptr, u"A", RT_RCDATA));
}

TEST_F(Resources, ModuleFileNameIsCutToTheBuffer)
{
    char16_t buffer[261];
    const String name = u"/opt/kavo/libKavoFormatter.so";
    // When the name fits, the result is its length without the terminator.
    ASSERT_EQ(GetModuleFileName(module_, buffer, 261), name.size());
    EXPECT_EQ(String(buffer), name);
    char16_t small[5];
    // A five-unit buffer gets four characters plus the terminator, "/opt", and the call returns 5,
    // the full buffer size.
    EXPECT_EQ(GetModuleFileName(module_, small, 5), 5u);
    EXPECT_EQ(String(small), u"/opt");
}

TEST_F(Resources, ModuleFileNameFromAddressNamesTheImage)
{
    // The address lies inside the running image, and the name returned is an absolute path.
    const String name = ModuleFileNameFromAddress(reinterpret_cast<const void*>(&ModuleFileNameFromAddress));
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.front(), u'/');
}

TEST_F(Resources, VersionBlockIsReadThroughTheFileName)
{
    EXPECT_EQ(VersionText(module_), u"");  // no version block yet
    // The four parts are 16-bit halves of two 32-bit fields, so 65535 is the largest value each
    // part can hold.
    SetVersionInfo(module_, 1, 3, 27, 146);
    EXPECT_EQ(VersionText(module_), u"1.3.27.146");
    SetVersionInfo(module_, 65535, 0, 1, 65535);
    EXPECT_EQ(VersionText(module_), u"65535.0.1.65535");

    DWORD handle;
    const DWORD size = GetFileVersionInfoSize(u"/opt/kavo/libKavoFormatter.so", &handle);
    std::vector<uint8_t> data(size);
    // A buffer one byte smaller than the reported size is refused.
    EXPECT_FALSE(GetFileVersionInfo(u"/opt/kavo/libKavoFormatter.so", 0, size - 1, data.data()));
    ASSERT_TRUE(GetFileVersionInfo(u"/opt/kavo/libKavoFormatter.so", 0, size, data.data()));
    void* value;
    UINT len;
    // A StringFileInfo query is refused; the root query "\\" is what VersionText uses.
    EXPECT_FALSE(VerQueryValue(data.data(), u"\\StringFileInfo", &value, &len));
    data[6] = 'X';  // a block without the version key is not read
    EXPECT_FALSE(VerQueryValue(data.data(), u"\\", &value, &len));
    // An unknown file reports size 0, which VersionText turns into empty text.
    EXPECT_EQ(GetFileVersionInfoSize(u"/opt/kavo/unknown.so", &handle), 0u);
}

TEST_F(Resources, BitmapsLoadIntoHandlesThatMustBeDeleted)
{
    // A 5 × 2 image at 3 bytes per pixel takes 30 bytes, filled with the values 0 to 29.
    std::vector<uint8_t> pixels(5 * 2 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i);
    AddBitmapResource(module_, u"FormatterLogo", 5, 2, pixels);  // rows of 15 bytes, padded to 16

    // Each load returns a new handle even for the same resource, and LiveBitmapCount counts both.
    const HBITMAP a = LoadBitmap(module_, u"FORMATTERLOGO");
    const HBITMAP b = LoadBitmap(module_, u"formatterlogo");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(LiveBitmapCount(), 2u);
    TBitmapInfo info;
    ASSERT_TRUE(GetBitmapInfo(a, info));
    EXPECT_EQ(info.Width, 5);
    EXPECT_EQ(info.Height, 2);
    EXPECT_EQ(info.BitsPerPixel, 24);
    // Pixels comes back without the row padding.
    EXPECT_EQ(info.Pixels, pixels);
    // A 40-byte header plus two rows padded to 16 bytes gives 72 bytes.
    EXPECT_EQ(SizeofResource(module_, FindResource(module_, u"FORMATTERLOGO", RT_BITMAP)), 40u + 2 * 16);

    EXPECT_TRUE(DeleteObject(a));
    // A second delete of the same handle fails, and so does deleting handle 0.
    EXPECT_FALSE(DeleteObject(a));
    EXPECT_FALSE(GetBitmapInfo(a, info));
    EXPECT_FALSE(DeleteObject(0));
    // A loaded bitmap outlives its module.
    UnregisterModule(module_);
    EXPECT_TRUE(GetBitmapInfo(b, info));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(LiveBitmapCount(), 0u);
    // After unregistering, the module can load no new bitmaps.
    EXPECT_EQ(LoadBitmap(module_, u"FORMATTERLOGO"), 0u);
}

TEST(Shell, OpenIsRecordedNotRun)
{
    ResetShell();
    // By the Win32 convention, a result above 32 means success.
    EXPECT_GT(ShellExecute(0, u"open", u"https://example.invalid/", u"", u"", SW_SHOWNORMAL), 32);
    ASSERT_EQ(ShellRecords().size(), 1u);
    EXPECT_EQ(ShellRecords()[0].Operation, u"open");
    EXPECT_EQ(ShellRecords()[0].File, u"https://example.invalid/");
    EXPECT_EQ(ShellRecords()[0].ShowCmd, SW_SHOWNORMAL);
    ResetShell();
    EXPECT_TRUE(ShellRecords().empty());
}

} // namespace
