// The Profiles and Status page in the simulated IDE's options dialog, next
// to two pages that edit one value each (IndentSize and RightMargin).

#include "BaseFrameTestSupport.h"

#include "config/EditorConfig.h"
#include "ide/ProfileStatus.h"
#include "ide/ProfileStatusFrame.h"
#include "platform/Files.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::ide::testing;

namespace {

using formatter::sfIndentSize;
using formatter::sfRightMargin;
using TIndentFrame = TDummyFrame<sfIndentSize>;
using TMarginFrame = TDummyFrame<sfRightMargin>;

const char* COneOption = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TgConfig Version=\"1\">\n"
                         "  <Option Name=\"DelphiFormatter.IndentSize\" Type=\"Integer\" Value=\"4\" />\n"
                         "</TgConfig>\n";

class ProfileStatus : public OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        // The process id in the name keeps concurrent test processes apart, and remove_all first
        // clears whatever an earlier run left at that path before the directory is made again.
        FDir = std::filesystem::temp_directory_path() / ("kavo_profiles_" + std::to_string(::getpid()));
        std::filesystem::remove_all(FDir);
        std::filesystem::create_directories(FDir);
        Ide();
        AddPage<TDummyPage<sfIndentSize>>(u"Indent");
        AddPage<TDummyPage<sfRightMargin>>(u"Margin");
        // Added last, so the pages sit at indexes 0 (Indent), 1 (Margin) and 2 (profile), the
        // indexes every test passes to OpenPage.
        AddPage<TProfileStatusOptionsPage>();
    }
    void TearDown() override
    {
        // The temporary directory goes before the base fixture tears down, so no file written by a
        // test outlives it.
        std::filesystem::remove_all(FDir);
        OptionsFixture::TearDown();
    }

    // Opens the dialog with all three pages visited; the profile page is shown.
    TFmtProfileStatusFrame* OpenAll()
    {
        // The indent and margin frames are kept so tests can check that an import or a reset on
        // the profile page reaches the other open pages' edits.
        FIndent = OpenPage<TIndentFrame>(0);
        FMargin = OpenPage<TMarginFrame>(1);
        return OpenPage<TFmtProfileStatusFrame>(2);
    }

    String File(const std::string& name, const std::string& content)
    {
        // Binary mode writes the bytes exactly as given, with no newline translation, so encoding
        // tests control every byte of the file.
        std::ofstream(FDir / name, std::ios::binary) << content;
        return Path(name);
    }
    String Path(const std::string& name) const { return platform::FromUtf8((FDir / name).string()); }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(FDir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Queues the path as the answer to the next file dialog the page opens; it must be queued
    // before the click that opens that dialog.
    static void AnswerFile(const String& path) { DialogResponder().Answer(TDialogAnswer::File(platform::ToUtf8(path))); }
    // Filters the responder's records down to message boxes, in the order shown, so file dialogs
    // recorded between them do not appear in the comparison.
    static std::vector<String> Messages()
    {
        std::vector<String> texts;
        for (const TDialogRecord& r : DialogResponder().Records())
            if (r.Kind == TDialogKind::dkMessage)
                texts.push_back(r.Text);
        return texts;
    }
    // Everything else keeps its default, so only the two values the dummy pages show differ.
    static TFormatterSettings WithValues(int32_t indent, int32_t margin)
    {
        TFormatterSettings s;
        s.IndentSize = indent;
        s.RightMargin = margin;
        return s;
    }
    // Stores the settings and makes them the base settings, as a start-up would find them.
    static void Stored(const TFormatterSettings& settings)
    {
        // Save fills the store that Load reads back, and SetGlobalSettings makes BaseSettings
        // report the same values.
        TFormatterIDESettingsStore::Save(settings);
        TEditorConfigProvider::SetGlobalSettings(settings);
    }

    std::filesystem::path FDir;
    TIndentFrame* FIndent = nullptr;
    TMarginFrame* FMargin = nullptr;
};

TEST_F(ProfileStatus, PageAndFrameAsTheDialogShowsThem)
{
    struct Control {
        const char16_t* Name;
        int32_t Left, Top, Width, Height;
        int TabOrder;  // -1: a label
    };
    // Each button is followed by its info label. Buttons are 52 pixels apart (16, 68, 120, 172)
    // with tab orders 0 to 3 from top to bottom. Each label starts 2 pixels lower than its button,
    // at 258, which is 12 pixels right of the button's edge (16 + 230 = 246).
    const Control controls[] = {
        {u"btnReset", 16, 16, 230, 41, 0},
        {u"lblResetInfo", 258, 18, 214, 46, -1},
        {u"btnLoadConfig", 16, 68, 230, 41, 1},
        {u"lblLoadInfo", 258, 70, 214, 46, -1},
        {u"btnExport", 16, 120, 230, 41, 2},
        {u"lblExportInfo", 258, 122, 214, 46, -1},
        {u"btnExportEc", 16, 172, 230, 41, 3},
        {u"lblExportEcInfo", 258, 174, 214, 46, -1},
    };
    for (uint8_t language : {CLanguageEnglish, CLanguageGerman}) {
        SCOPED_TRACE(int(language));
        SetLanguage(language);
        auto* frame = OpenPage<TFmtProfileStatusFrame>(2);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(Ide().Options().PageCaption(2), language == CLanguageGerman ? u"Duziza Rezevovaz.Profile und Status"
                                                                                : u"Duziza Rezevovaz.Profiles and Status");
        // The page's components follow the base form's, in this order.
        const int first = frame->ComponentCount() - int(std::size(controls));
        for (size_t i = 0; i < std::size(controls); ++i) {
            const Control& c = controls[i];
            SCOPED_TRACE(platform::ToUtf8(c.Name));
            auto* control = dynamic_cast<TControl*>(frame->Components(first + int(i)));
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->Name(), c.Name);
            EXPECT_EQ(control->Parent(), frame->sbContent);
            EXPECT_EQ(control->BoundsRect(), TRect(c.Left, c.Top, c.Left + c.Width, c.Top + c.Height));
            // Captions come from the shown text for "TFmtProfileStatusFrame." plus the control
            // name, in whichever language is set for this pass.
            EXPECT_EQ(control->Caption(), ShownText(u"TFmtProfileStatusFrame." + String(c.Name)));
            if (auto* button = dynamic_cast<TButton*>(control)) {
                EXPECT_EQ(button->TabOrder(), c.TabOrder);
            } else {
                auto* label = dynamic_cast<TLabel*>(control);
                ASSERT_NE(label, nullptr);
                // Labels keep their fixed 214 x 46 box and wrap long texts inside it instead of
                // growing.
                EXPECT_FALSE(label->AutoSize());
                EXPECT_TRUE(label->WordWrap());
            }
        }
        // No preview on this page: nothing is wired.
        EXPECT_FALSE(frame->PreviewEnabled());
        EXPECT_EQ(frame->PreviewTimer(), nullptr);
        EXPECT_EQ(frame->mAfter->Lines()->Text(), u"coming soon...\r\n");
        // Closing the dialog lets the next pass reopen the page under the other language.
        Dialog().Cancel();
    }
}

TEST_F(ProfileStatus, ImportAppliesAndStoresAtOnceFromTheDefaults)
{
    // 5 and 77 differ both from the file's 4 and from the default margin, so it is visible which
    // value each field ends up with.
    Stored(WithValues(5, 77));
    OpenAll();
    AnswerFile(File("one.config", COneOption));
    ASSERT_TRUE(Dialog().Click(u"btnLoadConfig"));

    // Every option the file does not set is back at its default, on every open page.
    const TFormatterSettings expected = WithValues(4, TFormatterSettings::Default().RightMargin);
    EXPECT_EQ(FIndent->Edit->Text(), u"4");
    EXPECT_EQ(FMargin->Edit->Text(), platform::IntToStr(expected.RightMargin));
    EXPECT_EQ(BaseSettings(), expected);
    // Stored at once, before any OK, which is why the Cancel below leaves it in place.
    EXPECT_EQ(TFormatterIDESettingsStore::Load(), expected);
    EXPECT_EQ(Messages(), (std::vector<String>{u"Configuration imported and applied."}));

    // Cancel does not take the import back.
    Dialog().Cancel();
    EXPECT_EQ(BaseSettings(), expected);
    EXPECT_EQ(TFormatterIDESettingsStore::Load(), expected);
}

TEST_F(ProfileStatus, ImportCountsSkippedAndInvalidOptions)
{
    struct Case {
        const char* Name;
        std::string Options;
        // The message's lines: keys of the text files, each with its number (-1: none).
        std::vector<std::pair<const char16_t*, int64_t>> Lines;
    } cases[] = {
        {"two unmapped, one invalid",
         "<Option Name=\"DelphiFormatter.Unknown1\" Type=\"Boolean\" Value=\"True\" />"
         "<Option Name=\"DelphiFormatter.IndentSize\" Type=\"Integer\" Value=\"wide\" />"
         "<Option Name=\"DelphiFormatter.Unknown2\" Type=\"Boolean\" Value=\"True\" />",
         {{u"profile.import.appliedBase", -1}, {u"profile.import.skippedUnmapped", 2},
          {u"profile.import.ignoredInvalid", 1}}},
        {"invalid only", "<Option Name=\"DelphiFormatter.TabSize\" Type=\"Integer\" Value=\"-\" />",
         {{u"profile.import.appliedBase", -1}, {u"profile.import.ignoredInvalid", 1}}},
        {"no options", "", {{u"profile.import.noOptionsFound", -1}}},
    };
    // Each case runs once per language. Resetting the responder keeps Messages() to this import
    // alone, and re-storing 5 and 77 undoes the previous pass's import.
    for (const Case& c : cases)
        for (uint8_t language : {CLanguageEnglish, CLanguageGerman}) {
            SCOPED_TRACE(std::string(c.Name) + (language ? " (German)" : ""));
            SetLanguage(language);
            DialogResponder().Reset();
            Stored(WithValues(5, 77));
            OpenPage<TFmtProfileStatusFrame>(2);
            AnswerFile(File("p.config", "<TgConfig>" + c.Options + "</TgConfig>"));
            ASSERT_TRUE(Dialog().Click(u"btnLoadConfig"));
            // Lines are joined by CRLF, and a number is passed only when it is not negative. For
            // the first case that is appliedBase, skippedUnmapped with 2 and ignoredInvalid with
            // 1: three lines and two CRLFs. The non-numeric IndentSize counts as invalid, not as
            // unmapped.
            String expected;
            for (const auto& [key, number] : c.Lines)
                expected += (expected.empty() ? String() : String(u"\r\n")) +
                            (number < 0 ? FileText(language, key) : FileText(language, key, {number}));
            EXPECT_EQ(Messages(), (std::vector<String>{expected}));
            Dialog().Cancel();
            // A file without options changes nothing.
            if (c.Options.empty()) {
                EXPECT_EQ(BaseSettings(), WithValues(5, 77));
            }
        }
}

TEST_F(ProfileStatus, CancelledOrFailedImportChangesNothing)
{
    Stored(WithValues(5, 77));
    OpenAll();
    // A cancelled open dialog ends the import with no message at all.
    DialogResponder().Answer(TDialogAnswer::Cancel());
    ASSERT_TRUE(Dialog().Click(u"btnLoadConfig"));
    EXPECT_TRUE(Messages().empty());

    // A file that cannot be read: the error is the IDE's to report.
    AnswerFile(File("utf32.config", std::string("\xFF\xFE\x00\x00", 4)));
    ASSERT_TRUE(Dialog().Click(u"btnLoadConfig"));
    // The exception reaches the application's error list rather than a message box, as exactly one
    // EEncodingError.
    ASSERT_EQ(Application().Errors().size(), 1u);
    EXPECT_EQ(Application().Errors()[0].ClassName, u"EEncodingError");
    Application().ClearErrors();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(BaseSettings(), WithValues(5, 77));
    // The indent page still shows the stored 5, so nothing from the failed file was applied.
    EXPECT_EQ(FIndent->Edit->Text(), u"5");
    Dialog().Cancel();

    // The open dialog's options: filter, and the file must exist.
    const TDialogRecord& open = DialogResponder().Records().back();
    EXPECT_EQ(open.Kind, TDialogKind::dkOpenFile);
    // English, because this test never changes the language.
    EXPECT_EQ(open.Filter, FileText(CLanguageEnglish, u"profile.dlg.configFilter"));
    EXPECT_TRUE(open.Options.Contains(ofFileMustExist));
}

TEST_F(ProfileStatus, ResetWaitsForOk)
{
    struct Case {
        const char* Name;
        bool Import;  // an import between Reset and the end of the dialog
        bool Ok;
    } cases[] = {
        {"reset, cancel", false, false},
        {"reset, OK", false, true},
        {"reset, import, OK", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Stored(WithValues(5, 77));
        // Cleared first so the check after the dialog shows whether OK, and only OK, set it again.
        TFormatterIDESettingsStore::SetConfirmation(false);
        OpenAll();
        ASSERT_TRUE(Dialog().Click(u"btnReset"));
        // Reset shows 2 and 120 on the other pages at once.
        EXPECT_EQ(FIndent->Edit->Text(), u"2");
        EXPECT_EQ(FMargin->Edit->Text(), u"120");
        // Still persisted after the click: the reset is held back until the dialog ends.
        EXPECT_TRUE(TFormatterIDESettingsStore::HasPersisted());
        if (c.Import) {
            AnswerFile(File("one.config", COneOption));
            ASSERT_TRUE(Dialog().Click(u"btnLoadConfig"));
            EXPECT_EQ(FIndent->Edit->Text(), u"4");
        }
        if (c.Ok)
            EXPECT_TRUE(Dialog().Ok());
        else
            Dialog().Cancel();

        TFormatterSettings base;
        // Only Cancel keeps the global settings and the store at 5 and 77; after OK both are gone,
        // even when an import came after the reset.
        EXPECT_EQ(TEditorConfigProvider::TryGetGlobalSettings(base), !c.Ok);
        EXPECT_EQ(TFormatterIDESettingsStore::HasPersisted(), !c.Ok);
        EXPECT_EQ(TFormatterIDESettingsStore::GetConfirmation(), c.Ok);
        if (!c.Ok) {
            EXPECT_EQ(base, WithValues(5, 77));
            // The next dialog shows the stored values, not the defaults.
            EXPECT_EQ(OpenPage<TIndentFrame>(0)->Edit->Text(), u"5");
            Dialog().Cancel();
        }
        // Whichever way the dialog ended, no reset is left pending for the next dialog.
        EXPECT_FALSE(ResetPending());
        // Both are cleared so the next case starts from nothing before Stored sets them again.
        TEditorConfigProvider::ClearGlobalSettings();
        TFormatterIDESettingsStore::Clear();
    }
}

TEST_F(ProfileStatus, ExportsWriteTheDialogsCurrentValues)
{
    Stored(WithValues(5, 77));
    OpenAll();
    // Changed on another page, not confirmed.
    FMargin->Edit->SetText(u"99");

    // Answered without an extension; the dialog's default extension "config" makes the written
    // file out.config.
    AnswerFile(Path("out"));
    ASSERT_TRUE(Dialog().Click(u"btnExport"));
    const std::string profile = Read("out.config");
    // The profile begins with a byte-order mark, unlike the editorconfig file checked below.
    EXPECT_TRUE(profile.starts_with("\xEF\xBB\xBF<?xml")) << profile.substr(0, 40);
    // 99 comes from the unconfirmed edit, not from the stored 77.
    EXPECT_NE(profile.find("Name=\"DelphiFormatter.RightMargin\" Type=\"System.Int32\" Category=\"DelphiFormatter\" "
                           "Value=\"99\""),
              std::string::npos);
    EXPECT_NE(profile.find("Name=\"DelphiFormatter.IndentSize\""), std::string::npos);

    AnswerFile(Path(".editorconfig"));
    ASSERT_TRUE(Dialog().Click(u"btnExportEc"));
    const std::string editorConfig = Read(".editorconfig");
    // The file must match the emitter's output for the dialog's current values (5 and 99) byte for
    // byte.
    const std::string emitted = platform::ToUtf8(formatter::TEditorConfig::EmitFromSettings(WithValues(5, 99)));
    EXPECT_EQ(editorConfig, emitted);  // no byte-order mark
    EXPECT_NE(editorConfig.find("max_line_length = 99\n"), std::string::npos);

    EXPECT_EQ(Messages(),
              (std::vector<String>{FileText(CLanguageEnglish, u"profile.export.success") + u"\r\n" + Path("out.config"),
                                   FileText(CLanguageEnglish, u"profile.exportEc.success") + u"\r\n" +
                                       Path(".editorconfig")}));
    // Nothing was stored by exporting.
    EXPECT_EQ(BaseSettings(), WithValues(5, 77));
    EXPECT_EQ(TFormatterIDESettingsStore::Load(), WithValues(5, 77));

    // Records alternate dialog and message: 0 is the profile save dialog, 1 its success message, 2
    // the editorconfig save dialog.
    const auto& records = DialogResponder().Records();
    const auto saves = std::count_if(records.begin(), records.end(),
                                     [](const TDialogRecord& r) { return r.Kind == TDialogKind::dkSaveFile; });
    ASSERT_EQ(saves, 2);
    const TDialogRecord& profileDialog = records[0];
    EXPECT_EQ(profileDialog.DefaultExt, u"config");
    EXPECT_TRUE(profileDialog.Options.Contains(ofOverwritePrompt) && profileDialog.Options.Contains(ofPathMustExist));
    const TDialogRecord& ecDialog = records[2];
    EXPECT_EQ(ecDialog.Filter, FileText(CLanguageEnglish, u"profile.dlg.editorconfigFilter"));
    EXPECT_EQ(ecDialog.InitialFileName, u".editorconfig");
    // With an empty default extension the chosen name ".editorconfig" is kept as it is, with
    // nothing appended.
    EXPECT_EQ(ecDialog.DefaultExt, u"");
    EXPECT_TRUE(ecDialog.Options.Contains(ofOverwritePrompt) && ecDialog.Options.Contains(ofPathMustExist));
    Dialog().Cancel();
}

TEST_F(ProfileStatus, ExportFailuresAreReported)
{
    // A directory with this name makes creating the file at that path fail.
    std::filesystem::create_directories(FDir / "taken.config");
    OpenPage<TFmtProfileStatusFrame>(2);
    for (const char16_t* button : {u"btnExport", u"btnExportEc"}) {
        SCOPED_TRACE(platform::ToUtf8(button));
        DialogResponder().Reset();
        AnswerFile(Path("taken.config"));
        // The second queued answer confirms the overwrite prompt. That prompt is the first of the
        // two messages, and the failure is the second.
        DialogResponder().Answer(TDialogAnswer::Button(mrYes));  // replace it
        ASSERT_TRUE(Dialog().Click(button));
        const auto messages = Messages();
        ASSERT_EQ(messages.size(), 2u);
        // The failure text is the "failed" key's text directly followed by the error text.
        EXPECT_TRUE(messages[1].starts_with(FileText(CLanguageEnglish, u"profile.export.failed") + u"Cannot create file"))
            << platform::ToUtf8(messages[1]);
        // The failed export leaves the directory in place.
        EXPECT_TRUE(std::filesystem::is_directory(FDir / "taken.config"));
    }
    Dialog().Cancel();
}

} // namespace
