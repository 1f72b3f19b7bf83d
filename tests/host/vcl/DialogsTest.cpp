/*
 * Tests the scripted message and file dialogs. Each test queues answers on the shared
 * DialogResponder, runs a dialog, then checks both the returned result and the records the
 * responder kept of every dialog shown. Answers are used in queue order, one per dialog shown, and
 * that includes the overwrite question a save dialog asks. A dialog shown while the queue is empty
 * is recorded as unscripted and behaves as cancelled. ResetDialogs clears answers and records
 * between table cases, and the file tests work in a per-test temporary folder that holds one
 * existing file.
 */
#include "VclFixture.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "host/vcl/Dialogs.h"

#include <filesystem>
#include <fstream>

using namespace kavo::host::vcl;
using kavo::platform::FromUtf8;
using kavo::host::vcl::testing::VclTest;

using DialogsTest = VclTest;

namespace {

// Builds a message dialog with fixed text and the given type and buttons, shows it modally, and
// returns whatever answer the responder supplied; TFreeDeleter frees the dialog when it goes out
// of scope.
TModalResult Ask(TMsgDlgType type, TMsgDlgButtons buttons)
{
    std::unique_ptr<TForm, TFreeDeleter> dialog(CreateMessageDialog(u"Format the source now?", type, buttons));
    return dialog->ShowModal();
}

} // namespace

TEST_F(DialogsTest, MessageDialogsAreAnsweredAndRecorded)
{
    struct Case {
        const char* what;
        std::optional<TDialogAnswer> answer;
        TModalResult expected;
        bool scripted;
    } cases[] = {
        {"yes", TDialogAnswer::Button(mrYes), mrYes, true},
        {"no", TDialogAnswer::Button(mrNo), mrNo, true},
        {"close button", TDialogAnswer::CloseButton(), mrCancel, true},
        {"no answer queued", std::nullopt, mrCancel, false},
    };
    // Each case starts from ResetDialogs, so records and any leftover answer from the previous
    // case cannot shift the index-0 record checked below.
    for (const Case& c : cases) {
        ResetDialogs();
        if (c.answer)
            DialogResponder().Answer(*c.answer);
        EXPECT_EQ(Ask(mtConfirmation, {mbYes, mbNo}), c.expected) << c.what;
        // There is exactly one record per shown dialog, whether or not an answer was queued.
        ASSERT_EQ(DialogResponder().Records().size(), 1u) << c.what;
        const TDialogRecord& r = DialogResponder().Records()[0];
        EXPECT_EQ(r.Kind, TDialogKind::dkMessage);
        // The caption comes from the dialog type, not from the text: mtConfirmation gives
        // "Confirm".
        EXPECT_EQ(r.Caption, u"Confirm");
        EXPECT_EQ(r.Text, u"Format the source now?");
        EXPECT_EQ(r.DlgType, mtConfirmation);
        EXPECT_EQ(r.Buttons, (TMsgDlgButtons{mbYes, mbNo}));
        // Only the last case, with nothing queued, is unscripted; its result, mrCancel, is also
        // what the close-button answer produces.
        EXPECT_EQ(r.Scripted, c.scripted);
        EXPECT_EQ(r.ModalResult, c.expected);
    }
}

TEST_F(DialogsTest, CaptionsByTypeAndAnswersInOrder)
{
    // There are two answers for four dialogs: the first two dialogs use them and return mrOk, and
    // the last two run with the queue empty, which is why their results are not checked.
    DialogResponder().Answer(TDialogAnswer::Button(mrOk));
    DialogResponder().Answer(TDialogAnswer::Button(mrOk));
    Application().Title = u"Kavo Host";
    EXPECT_EQ(Ask(mtInformation, {mbOK}), mrOk);
    EXPECT_EQ(Ask(mtError, {mbOK}), mrOk);
    Ask(mtWarning, {mbOK});
    // mtCustom has no caption of its own, so the record takes the application title set above.
    Ask(mtCustom, {mbOK});
    const auto& r = DialogResponder().Records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].Caption, u"Information");
    EXPECT_EQ(r[1].Caption, u"Error");
    EXPECT_EQ(r[2].Caption, u"Warning");
    EXPECT_EQ(r[3].Caption, u"Kavo Host");
    // ModalResultOf maps a button to the result that button returns, for example mbClose to
    // mrClose.
    EXPECT_EQ(ModalResultOf(mbYes), mrYes);
    EXPECT_EQ(ModalResultOf(mbClose), mrClose);
}

class FileDialogsTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // Per test: ctest runs the tests of this fixture in parallel.
        dir = ::testing::TempDir() + "vcl-dialogs-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        // Removes anything already at this path so the folder starts empty.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // This is the one pre-existing file that the open and overwrite cases rely on; its content
        // does not matter.
        std::ofstream(dir + "existing.config") << "x";
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        DialogsTest::TearDown();
    }
    std::string dir;
};

TEST_F(FileDialogsTest, OpenDialogRequiresAnExistingFile)
{
    std::unique_ptr<TOpenDialog, TFreeDeleter> dialog(new TOpenDialog(nullptr));
    dialog->Filter = u"Together configuration (*.config)|*.config|All files (*.*)|*.*";
    dialog->Options = dialog->Options + TOpenOptions{ofFileMustExist};
    // The first answer names a file that does not exist, so with ofFileMustExist it is refused
    // (record 0 is not accepted and carries a refusal text) and the dialog asks again, taking the
    // second answer.
    DialogResponder().Answer(TDialogAnswer::File(dir + "missing.config"));
    DialogResponder().Answer(TDialogAnswer::File(dir + "existing.config"));
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName, FromUtf8(dir + "existing.config"));
    const auto& r = DialogResponder().Records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Kind, TDialogKind::dkOpenFile);
    EXPECT_FALSE(r[0].Accepted);
    EXPECT_FALSE(r[0].Refusal.empty());
    EXPECT_TRUE(r[1].Accepted);
    // The record keeps the filter the dialog was shown with.
    EXPECT_EQ(r[1].Filter, dialog->Filter);

    // After Cancel, Execute returns false; the next Execute finds the queue empty and is cancelled
    // as well.
    DialogResponder().Answer(TDialogAnswer::Cancel());
    EXPECT_FALSE(dialog->Execute());
    EXPECT_FALSE(dialog->Execute()) << "no answer queued: cancelled";
}

TEST_F(FileDialogsTest, SaveDialogAddsTheExtensionAndChecksFolderAndOverwrite)
{
    std::unique_ptr<TSaveDialog, TFreeDeleter> dialog(new TSaveDialog(nullptr));
    dialog->DefaultExt = u"config";
    dialog->Options = dialog->Options + TOpenOptions{ofOverwritePrompt, ofPathMustExist};

    // In the cases below, a name without an extension gets DefaultExt, so "existing" becomes
    // existing.config. That file exists, so the overwrite question is asked and its answer is
    // queued right after the file answer. mrNo sends the dialog back for another name, while
    // closing the question ends Execute with false.
    struct Case {
        const char* what;
        std::vector<TDialogAnswer> answers;
        bool executed;
        std::string fileName;
    } cases[] = {
        {"new file gets the default extension", {TDialogAnswer::File(dir + "profile")}, true, dir + "profile.config"},
        {"extension given", {TDialogAnswer::File(dir + "p.xml")}, true, dir + "p.xml"},
        {"missing folder refused, then cancel",
            {TDialogAnswer::File(dir + "nowhere/p.config"), TDialogAnswer::Cancel()}, false, ""},
        {"overwrite confirmed", {TDialogAnswer::File(dir + "existing"), TDialogAnswer::Button(mrYes)}, true,
            dir + "existing.config"},
        {"overwrite declined, then another name",
            {TDialogAnswer::File(dir + "existing.config"), TDialogAnswer::Button(mrNo), TDialogAnswer::File(dir + "other")},
            true, dir + "other.config"},
        {"overwrite question closed", {TDialogAnswer::File(dir + "existing.config"), TDialogAnswer::CloseButton()},
            false, ""},
    };
    for (const Case& c : cases) {
        ResetDialogs();
        // FileName is cleared for each case because the refused and cancelled cases expect it to
        // stay empty rather than keep the previous case's name.
        dialog->FileName.clear();
        for (const TDialogAnswer& a : c.answers)
            DialogResponder().Answer(a);
        EXPECT_EQ(dialog->Execute(), c.executed) << c.what;
        EXPECT_EQ(dialog->FileName, FromUtf8(c.fileName)) << c.what;
        // Every queued answer, including the overwrite replies, must be used up; a leftover would
        // mean a question was skipped.
        EXPECT_EQ(DialogResponder().PendingAnswers(), 0u) << c.what;
    }
}

TEST_F(FileDialogsTest, DeclinedOverwriteIsRecordedAsNotAccepted)
{
    std::unique_ptr<TSaveDialog, TFreeDeleter> dialog(new TSaveDialog(nullptr));
    dialog->Options = dialog->Options + TOpenOptions{ofOverwritePrompt};
    // The preset name shows up as the InitialFileName of the first record.
    dialog->FileName = u".editorconfig";
    DialogResponder().Answer(TDialogAnswer::File(dir + "existing.config"));
    DialogResponder().Answer(TDialogAnswer::Button(mrNo));
    // After the declined overwrite the dialog asks for a file again with the queue empty, which
    // cancels it; hence the false result and a third, unscripted record.
    EXPECT_FALSE(dialog->Execute());
    const auto& r = DialogResponder().Records();
    ASSERT_EQ(r.size(), 3u);  // the file, the question, the final cancel
    EXPECT_EQ(r[0].Kind, TDialogKind::dkSaveFile);
    EXPECT_EQ(r[0].InitialFileName, u".editorconfig");
    EXPECT_FALSE(r[0].Accepted);
    EXPECT_EQ(r[1].Kind, TDialogKind::dkMessage);
    EXPECT_EQ(r[1].Buttons, (TMsgDlgButtons{mbYes, mbNo}));
    EXPECT_EQ(r[2].Scripted, false);
}
