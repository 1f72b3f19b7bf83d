/*
 * Simulates modal dialogs without showing any window, using a single process-wide responder. The
 * responder hands out queued scripted answers oldest first and keeps a log of dialog records.
 * RunModalForm turns a form, or a message form with its text, type and buttons, into one record
 * and returns the modal result of the answer. TOpenDialog::Execute makes one record per attempt
 * and checks the answered path against its options. It loops on refusals, so the order of queued
 * answers decides the outcome.
 */
#include "host/vcl/Dialogs.h"

#include "platform/Text.h"

#include <filesystem>

namespace kavo::host::vcl {

namespace fs = std::filesystem;

// Any button value not listed falls through to mrNone.
TModalResult ModalResultOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrHelp;
    case mbClose: return mrClose;
    }
    return mrNone;
}

namespace {

// mtCustom, and any type not listed, falls back to the application title.
String CaptionOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return u"Warning";
    case mtError: return u"Error";
    case mtInformation: return u"Information";
    case mtConfirmation: return u"Confirm";
    case mtCustom: break;
    }
    return Application().Title;
}

} // namespace

// The caption is fixed from the dialog type here, before the form is shown.
TMessageForm::TMessageForm(const String& message, TMsgDlgType dlgType, TMsgDlgButtons buttons)
    : TForm(nullptr), FMessage(message), FDlgType(dlgType), FButtons(buttons)
{
    SetCaption(CaptionOf(dlgType));
}

TForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    return new TMessageForm(Msg, DlgType, Buttons);
}

// The function-local static is built on first call, and every dialog shares its answer queue and
// record log.
TDialogResponder& DialogResponder()
{
    static TDialogResponder responder;
    return responder;
}

void TDialogResponder::Reset()
{
    FAnswers.clear();
    FRecords.clear();
}

// Answers are consumed first in, first out; on an empty queue the answer argument is left
// unchanged.
bool TDialogResponder::TakeAnswer(TDialogAnswer& answer)
{
    if (FAnswers.empty())
        return false;
    answer = std::move(FAnswers.front());
    FAnswers.pop_front();
    return true;
}

void ResetDialogs() { DialogResponder().Reset(); }

// Plain forms are logged as dkForm; a TMessageForm is upgraded to dkMessage with its own details.
TModalResult RunModalForm(TCustomForm* form)
{
    TDialogRecord record;
    record.Kind = TDialogKind::dkForm;
    record.Caption = form->Caption();
    if (auto* message = dynamic_cast<TMessageForm*>(form)) {
        record.Kind = TDialogKind::dkMessage;
        record.Text = message->Message();
        record.DlgType = message->DlgType();
        record.Buttons = message->Buttons();
    }
    record.Scripted = DialogResponder().TakeAnswer(record.Answer);
    // A file name or a cancel answer does not fit a form: it closes it.
    record.ModalResult = record.Answer.Kind == TDialogAnswer::akButton ? record.Answer.Result : mrCancel;
    // The result is copied out because the record is moved into the log next.
    const TModalResult result = record.ModalResult;
    DialogResponder().Record(std::move(record));
    return result;
}

// ---------------------------------------------------------- file dialogs

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

namespace {

// The bytes are reinterpreted as char8_t so the path is decoded as UTF-8, not in the native narrow
// encoding.
fs::path PathFromUtf8(const std::string& s)
{
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(s.data()), s.size()));
}

String PathToString(const fs::path& p)
{
    const std::u8string s = p.u8string();
    return platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(s.data()), s.size()));
}

// Only mrYes allows the replace; any other modal result keeps the existing file.
bool AskOverwrite(const String& fileName)
{
    TMessageForm question(fileName + u" already exists.\r\nDo you want to replace it?", mtWarning, {mbYes, mbNo});
    return question.ShowModal() == mrYes;
}

} // namespace

// Each pass consumes at most one answer and logs one record, and a refusal goes round again with
// the next answer.
bool TOpenDialog::Execute()
{
    for (;;) {
        TDialogRecord record;
        record.Kind = IsSaveDialog() ? TDialogKind::dkSaveFile : TDialogKind::dkOpenFile;
        record.Caption = Title;
        record.Filter = Filter;
        record.DefaultExt = DefaultExt;
        record.InitialFileName = FileName;
        record.Options = Options;
        record.Scripted = DialogResponder().TakeAnswer(record.Answer);
        // With nothing queued the dialog cancels instead of waiting.
        if (!record.Scripted)
            record.Answer = TDialogAnswer::Cancel();
        if (record.Answer.Kind != TDialogAnswer::akFileName) {
            DialogResponder().Record(std::move(record));
            return false;
        }
        fs::path path = PathFromUtf8(record.Answer.FileName);
        // For example, an answer of "out" with DefaultExt "txt" becomes "out.txt", while "out.csv"
        // is kept.
        if (!path.has_extension() && !DefaultExt.empty())
            path += PathFromUtf8("." + platform::ToUtf8(DefaultExt));
        const String name = PathToString(path);
        record.FileName = name;
        std::error_code ec;
        // A bare name such as "a.txt" has no parent, so the current directory is checked.
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        // The error_code overloads report failures as false instead of throwing.
        if (Options.Contains(ofPathMustExist) && !fs::is_directory(folder, ec))
            record.Refusal = u"The folder does not exist.";
        else if (!IsSaveDialog() && Options.Contains(ofFileMustExist) && !fs::is_regular_file(path, ec))
            record.Refusal = u"The file does not exist.";
        if (!record.Refusal.empty()) {
            DialogResponder().Record(std::move(record));
            continue;
        }
        const bool ask = IsSaveDialog() && Options.Contains(ofOverwritePrompt) && fs::exists(path, ec);
        record.Accepted = true;
        // The index is kept because the record is moved, and later records may follow it before it
        // is revised.
        const size_t index = DialogResponder().Records().size();
        DialogResponder().Record(std::move(record));
        // Declining the replace turns the accepted record into a refusal, and the loop retries.
        if (ask && !AskOverwrite(name)) {
            TDialogRecord& refused = DialogResponder().RecordAt(index);
            refused.Accepted = false;
            refused.Refusal = u"The file was not replaced.";
            continue;
        }
        // FileName changes only on success, so every retry starts from the same initial name.
        FileName = name;
        return true;
    }
}

} // namespace kavo::host::vcl
