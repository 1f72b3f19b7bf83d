#pragma once
// Scenario fixture for the formatting roads of the plug-in in the simulated
// IDE: a fresh IDE per test, English texts, nothing stored in the registry,
// no base settings, and a directory of the test's own for source files and
// .editorconfig files (with a root file, so nothing above it counts).

#include "FileTexts.h"

#include "config/Provider.h"
#include "ide/Loc.h"
#include "ide/OTAFormatter.h"
#include "ide/PluginModule.h"
#include "ide/SettingsStore.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "host/idesim/SimIde.h"
#include "host/vcl/Dialogs.h"
#include "host/vcl/Forms.h"
#include "host/win/Registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kavo::ide::testing {

using host::idesim::TSimConfig;
using host::idesim::TSimIde;

class TPluginScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProcessState();
        // The module with the German texts, as the loader maps it.
        RegisterPluginModule();
        static std::atomic<int> counter{0};
        FDir = std::filesystem::temp_directory_path() /
               ("kavo_ide_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(FDir);
        std::filesystem::create_directories(FDir);
        WriteFile(".editorconfig", "root = true\n");
    }

    void TearDown() override
    {
        FIde.reset();
        ResetProcessState();
        std::error_code ignored;
        std::filesystem::remove_all(FDir, ignored);
    }

    // Everything process-wide that a test may have changed.
    static void ResetProcessState()
    {
        host::vcl::ResetVcl();
        host::win::ResetRegistry();
        TFormatterIDESettingsStore::ResetState();
        formatter::TEditorConfigProvider::ClearGlobalSettings();
        SetLanguage(CLanguageEnglish);
        UnregisterPluginModule();
    }

    TSimIde& Start(TSimConfig config = {})
    {
        FIde.reset();
        FIde = std::make_unique<TSimIde>(std::move(config));
        return *FIde;
    }
    TSimIde& Ide() { return *FIde; }

    // An IDE with the formatter registered, confirmation off, and one file open.
    host::idesim::TSimBuffer& OpenWithFormatter(const std::string& name, const std::string& content,
                                                    TSimConfig config = {})
    {
        Start(std::move(config));
        EXPECT_TRUE(InstallOTAFormatter());
        TFormatterIDESettingsStore::SetConfirmation(false);
        return *Ide().Open(PathOf(name), content).Buffer;
    }

    // A file in the test's directory; returns its full path.
    std::u16string WriteFile(const std::string& name, const std::string& content)
    {
        std::ofstream(FDir / name, std::ios::binary) << content;
        return PathOf(name);
    }
    std::u16string PathOf(const std::string& name) const { return platform::FromUtf8((FDir / name).string()); }
    // An .editorconfig for the test's files with an invalid indent size.
    void WriteInvalidEditorConfig() { WriteFile(".editorconfig", "root = true\n[*]\nindent_size = x\n"); }
    // An .editorconfig whose section glob cannot be used: reading it raises.
    void WriteBrokenEditorConfig() { WriteFile(".editorconfig", "root = true\n[[]x]\nindent_size = 2\n"); }

    // Texts of the message boxes shown so far.
    static std::vector<std::u16string> Messages()
    {
        std::vector<std::u16string> texts;
        for (const host::vcl::TDialogRecord& r : host::vcl::DialogResponder().Records())
            if (r.Kind == host::vcl::TDialogKind::dkMessage)
                texts.push_back(r.Text);
        return texts;
    }
    static std::vector<host::vcl::TMsgDlgType> MessageTypes()
    {
        std::vector<host::vcl::TMsgDlgType> types;
        for (const host::vcl::TDialogRecord& r : host::vcl::DialogResponder().Records())
            if (r.Kind == host::vcl::TDialogKind::dkMessage)
                types.push_back(r.DlgType);
        return types;
    }
    static void Answer(host::vcl::TModalResult result)
    {
        host::vcl::DialogResponder().Answer(host::vcl::TDialogAnswer::Button(result));
    }
    static void ClearRecords() { host::vcl::DialogResponder().Reset(); }
    // Errors that reached the IDE's error handling.
    static size_t IdeErrors() { return host::vcl::Application().Errors().size(); }

    bool Logged(const std::u16string& line) const
    {
        const auto& log = FIde->Log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    bool LoggedStart(const std::u16string& prefix) const
    {
        const auto& log = FIde->Log();
        return std::any_of(log.begin(), log.end(), [&](const std::u16string& l) { return l.starts_with(prefix); });
    }

    std::filesystem::path FDir;
    std::unique_ptr<TSimIde> FIde;
};

// The three gates and their messages in both languages.
struct TGateCase {
    const char* Name;
    const char* Source;
    const char16_t* Key;  // of the message
    // The message in the language (its wording is the text files').
    std::u16string Message(bool AGerman) const { return FileText(AGerman ? CLanguageGerman : CLanguageEnglish, Key); }
};

inline const std::vector<TGateCase>& GateCases()
{
    static const std::vector<TGateCase> cases = {
        {"lexical error", "unit A;\nimplementation\nprocedure P;\nbegin\nx:='abc;\nend;\nend.\n",
         u"dlg.format.abortedLexicalError"},
        {"unbalanced brackets", "unit A;\nimplementation\nprocedure P;\nbegin\nx:=(1;\nend;\nend.\n",
         u"dlg.format.abortedUnbalancedBrackets"},
        {"unbalanced blocks", "unit A;\nimplementation\nprocedure P;\nbegin\nif x then\nbegin\nx:=1;\nend.\n",
         u"dlg.format.abortedUnbalanced"},
    };
    return cases;
}

// A unit whose only unformatted line is "x:=1;", and the same unit formatted.
constexpr const char* CUnformatted = "unit A;\nimplementation\nprocedure P;\nbegin\nx:=1;\nend;\nend.\n";
constexpr const char* CFormatted = "unit A;\nimplementation\nprocedure P;\nbegin\n  x := 1;\nend;\nend.\n";

} // namespace kavo::ide::testing
