/*
 * Supplies the shared base for the simulated-IDE tests together with the fake code formatter that
 * they register. Every test starts from reset VCL, registry and resource state. Each test ends by
 * checking that the count of live interfaced objects is back to its value at the start, so
 * anything the IDE or a test hands over must be released by then. The formatter has tuning flags
 * that tests set before a command and recording fields that they read after it. Its three
 * formatting entry points all funnel into one Format method.
 */
#pragma once
// A small fixture for tests of the simulated IDE, and a code formatter that
// stands in for the plug-in's: it upper-cases the buffer, drops one final
// line break, and moves the markers through the IDE's code-formatter
// services as the plug-in does.

#include "host/idesim/SimIde.h"
#include "host/vcl/Dialogs.h"
#include "host/vcl/Forms.h"
#include "host/win/Registry.h"
#include "host/win/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kavo::host::idesim::testing {

using namespace ota;

class SimFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        vcl::ResetVcl();
        win::ResetRegistry();
        win::ResetResources();
        // Taken after the resets, so only objects made during the test are counted.
        FLive = TInterfacedObject::LiveCount();
    }
    void TearDown() override
    {
        // The IDE goes first, so its objects are released before the count is compared.
        FIde.reset();
        vcl::ResetVcl();
        // Nothing the IDE created outlives it.
        EXPECT_EQ(TInterfacedObject::LiveCount(), FLive);
    }
    TSimIde& Make(TSimConfig config = {})
    {
        // The previous IDE is destroyed before the new one is built, so two never exist together;
        // the returned reference lasts until the next Make or the teardown.
        FIde.reset();
        FIde = std::make_unique<TSimIde>(std::move(config));
        return *FIde;
    }
    bool Logged(const String& line) const
    {
        // Requires an IDE made by Make; a line matches only when the whole log line is equal.
        const auto& log = FIde->Log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    std::unique_ptr<TSimIde> FIde;
    int64_t FLive = 0;
};

class TFakeFormatter : public TInterfacedObject, public IOTACodeFormatter {
public:
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        return QueryInterfaceOf<IOTACodeFormatter>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
    }
    // Only .pas files are handled, which is how the commands test sees a file that no formatter
    // accepts.
    bool HandleFile(const String& AFileName) override { return AFileName.ends_with(u".pas"); }
    bool FormatSelected(const IPtr<IOTAModule>& AModule, const UTF8String& AContent, int32_t ASelectedOffset,
                        int32_t ASelectedLen, int32_t& ACursorOffset, UTF8String& AFormattedText) override
    {
        Selected = {ASelectedOffset, ASelectedLen};
        return Format(AModule, AContent, ACursorOffset, AFormattedText);
    }
    bool FormatFile(const IPtr<IOTAModule>& AModule, const UTF8String& AContent, int32_t& ACursorOffset,
                    UTF8String& AFormattedText) override
    {
        return Format(AModule, AContent, ACursorOffset, AFormattedText);
    }
    bool FormatLine(const IPtr<IOTAModule>& AModule, const IPtr<IOTAEditorContent>& AEditorContent,
                    const UTF8String& AContent, int32_t ASelectedOffset, int32_t ASelectedLen, int32_t& ACursorOffset,
                    UTF8String& AFormattedText) override
    {
        Line = {ASelectedOffset, ASelectedLen};
        HadEditorContent = bool(AEditorContent);
        return Format(AModule, AContent, ACursorOffset, AFormattedText);
    }
    bool CanFormatLine(const IPtr<IOTAModule>&, const TOTAEditPos& AEdPos, int32_t) override
    {
        LinePos = AEdPos;
        return LineFormatting;
    }
    bool SupportsOffsetRemapping() override { return true; }
    bool CanFormatOnSave() override { return OnSave; }
    bool GetConfirmDlg() override { return Confirm; }
    void SetConfirmDlg(bool AValue) override { Confirm = AValue; }
    String GetConfirmDlgHintText() override { return u"Format the source now?"; }

    // Returns false and leaves the output equal to the input when upper-casing changes nothing;
    // otherwise it returns the upper-cased text with one final line break removed.
    bool Format(const IPtr<IOTAModule>& module, const UTF8String& content, int32_t& cursor, UTF8String& out)
    {
        ++Calls;
        // Set before the throw, so the output still equals the input when Raise makes the call
        // fail.
        out = content;
        if (Raise)
            throw std::runtime_error("formatter failed");
        ModuleName = module ? module->GetFileName() : String();
        UTF8String upper = content;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
            // ASCII only: 'a' (97) becomes 'A' (65); every other byte, including UTF-8 sequences,
            // passes unchanged.
            return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
        });
        if (upper == content)
            return false;
        // "\r\n" counts as one break and is checked first, so "A\r\n" loses both bytes, not just
        // the '\n'.
        if (upper.ends_with("\r\n"))
            upper.resize(upper.size() - 2);
        else if (upper.ends_with('\n') || upper.ends_with('\r'))
            upper.pop_back();
        out = upper;
        // Clamped to the new length: caret 5 with shift 2 on a 13-byte result gives 7, while caret
        // 12 would give 13.
        cursor = std::min<int32_t>(cursor + CursorShift, int32_t(out.size()));
        IPtr<IOTACodeFormatterServices> services;
        // Tries the primary IID first and falls back to the secondary, so markers move under
        // whichever one the IDE answers; with neither, the markers stay as they were.
        if (Supports(BorlandIDEServices(), IID_IOTACodeFormatterServices, services) ||
            Supports(BorlandIDEServices(), IID_IOTACodeFormatterServicesSecondary, services)) {
            TOTAMarkerOffsets markers = services->GetMarkerOffsets(this);
            // Writes only when the IDE gave markers for this formatter.
            if (!markers.empty()) {
                for (int32_t& m : markers)
                    m += 1;
                services->SetMarkerOffsets(this, markers);
            }
        }
        return true;
    }

    int Calls = 0;
    bool Raise = false;
    bool Confirm = false;
    bool OnSave = false;
    bool LineFormatting = true;
    int32_t CursorShift = 0;
    String ModuleName;
    // A pair of -1 means the matching call was not made.
    std::pair<int32_t, int32_t> Selected{-1, -1};
    std::pair<int32_t, int32_t> Line{-1, -1};
    TOTAEditPos LinePos;
    bool HadEditorContent = false;
};

// Adds a fake formatter to the IDE's services; the IDE holds it.
inline TFakeFormatter* AddFakeFormatter()
{
    // The IDE's services hold it after AddFormatter; the raw pointer stays usable by the test only
    // while the IDE keeps it.
    auto* f = new TFakeFormatter;
    IPtr<IOTACodeFormatterServices> services;
    EXPECT_TRUE(Supports(BorlandIDEServices(), IID_IOTACodeFormatterServices, services) ||
                Supports(BorlandIDEServices(), IID_IOTACodeFormatterServicesSecondary, services));
    services->AddFormatter(f);
    return f;
}

} // namespace kavo::host::idesim::testing
