/*
 * Tests the themed message helpers: the kind, dialog type and buttons that ThemedInfo, ThemedError
 * and ThemedConfirm record, what ThemedConfirm and ShowThemedDialog return for scripted answers,
 * and when the IDE theme is applied. Each test starts with cleared dialog records and the fake IDE
 * installed as the process's IDE. TearDown resets the tools API and the records. DialogResponder
 * both records every dialog shown and supplies any answers queued ahead of it.
 */
#include "ide/Dialogs.h"

#include "FakeIde.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kavo::ide;
using namespace kavo::host::vcl;
using kavo::ide::fake::TFakeIde;

namespace {

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDialogs();
        ide_->Install();
    }
    void TearDown() override
    {
        kavo::host::ota::ResetToolsApi();
        ResetDialogs();
    }
    // Reads the newest record, so at least one dialog must have been shown before calling it.
    static const TDialogRecord& Last() { return DialogResponder().Records().back(); }

    kavo::host::ota::IPtr<TFakeIde> ide_{new TFakeIde};
};

TEST_F(Dialogs, KindsAndButtons)
{
    ThemedInfo(u"Configuration imported and applied.");
    EXPECT_EQ(Last().Kind, TDialogKind::dkMessage);
    EXPECT_EQ(Last().Text, u"Configuration imported and applied.");
    EXPECT_EQ(Last().DlgType, mtInformation);
    EXPECT_EQ(Last().Buttons, TMsgDlgButtons{mbOK});

    ThemedError(u"The indent size must be a positive integer.");
    EXPECT_EQ(Last().DlgType, mtError);
    EXPECT_EQ(Last().Buttons, TMsgDlgButtons{mbOK});

    // The answer is queued before the dialog that will consume it is shown.
    DialogResponder().Answer(TDialogAnswer::Button(mrYes));
    ThemedConfirm(u"Format the source now?");
    EXPECT_EQ(Last().DlgType, mtConfirmation);
    EXPECT_EQ((Last().Buttons), (TMsgDlgButtons{mbYes, mbNo}));
    // Each of the three calls added exactly one record.
    EXPECT_EQ(DialogResponder().Records().size(), 3u);
}

TEST_F(Dialogs, ConfirmIsTrueOnlyForYes)
{
    struct Case {
        const char* name;
        std::function<void()> script;
        bool expected;
    } cases[] = {
        {"Yes", [] { DialogResponder().Answer(TDialogAnswer::Button(mrYes)); }, true},
        {"No", [] { DialogResponder().Answer(TDialogAnswer::Button(mrNo)); }, false},
        {"close button", [] { DialogResponder().Answer(TDialogAnswer::CloseButton()); }, false},
        {"nobody answers", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script queues its answer, if any, before the question. With nothing queued the
        // result is the same as for No.
        c.script();
        EXPECT_EQ(ThemedConfirm(u"Format the source now?"), c.expected);
    }
}

// The dialog gets the IDE theme only when the IDE has theming switched on;
// it is shown and freed in every case.
TEST_F(Dialogs, ThemedOnlyWhenThemingIsOn)
{
    struct Case {
        const char* name;
        // themed is the expected outcome: true only when the IDE is installed, offers theming
        // services and has theming enabled.
        bool ide, theming, enabled, themed;
    } cases[] = {
        {"theming on", true, true, true, true},
        {"theming off", true, true, false, false},
        {"no theming services", true, false, true, false},
        {"no IDE", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ide_->Themed.clear();
        ide_->HasTheming = c.theming;
        ide_->ThemingEnabled = c.enabled;
        if (c.ide)
            ide_->Install();
        else
            kavo::host::ota::ResetToolsApi();
        // The live component count is taken before the dialog; the same count afterwards shows the
        // message form was freed.
        const int64_t live = TComponent::LiveCount();
        const size_t shown = DialogResponder().Records().size();

        ThemedInfo(u"Kavo Formatter: no active module.");

        EXPECT_EQ(DialogResponder().Records().size(), shown + 1);
        ASSERT_EQ(ide_->Themed.size(), c.themed ? 1u : 0u);
        if (c.themed) {
            // The fake records the class name of each component it themes, so this shows the
            // message form itself got the theme.
            EXPECT_EQ(ide_->Themed[0], u"TMessageForm");
        }
        EXPECT_EQ(TComponent::LiveCount(), live);
    }
}

TEST_F(Dialogs, ShowThemedDialogReturnsTheModalResult)
{
    DialogResponder().Answer(TDialogAnswer::Button(mrRetry));
    // The answered button comes back as the modal result, here mrRetry.
    EXPECT_EQ(ShowThemedDialog(u"Try again?", mtWarning, {mbRetry, mbCancel}), mrRetry);
    EXPECT_EQ(Last().DlgType, mtWarning);
}

} // namespace
