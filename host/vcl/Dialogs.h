#pragma once
// Message dialogs and file dialogs, answered by a scripted responder instead
// of a person, and recorded so tests and the scenario host can show what was
// asked. An unscripted modal form or message dialog is closed with its close
// button (mrCancel); an unscripted file dialog is cancelled.

#include "host/vcl/Forms.h"

#include <deque>
#include <string>
#include <vector>

namespace kavo::host::vcl {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,
    mbClose };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// The modal result of a dialog button.
TModalResult ModalResultOf(TMsgDlgBtn button);

// The form the library builds for a message: caption by type ("Warning",
// "Error", "Information", "Confirm", the application title for mtCustom).
class TMessageForm : public TForm {
public:
    TMessageForm(const String& message, TMsgDlgType dlgType, TMsgDlgButtons buttons);
    String ClassName() const override { return u"TMessageForm"; }
    const String& Message() const { return FMessage; }
    TMsgDlgType DlgType() const { return FDlgType; }
    TMsgDlgButtons Buttons() const { return FButtons; }

private:
    String FMessage;
    TMsgDlgType FDlgType;
    TMsgDlgButtons FButtons;
};

// A new message dialog without owner; the caller shows it with ShowModal and frees it.
TForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);

enum TOpenOption { ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
    ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
    ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
    ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden };
using TOpenOptions = TSet<TOpenOption>;

// Choosing a file. Execute asks the responder; a chosen name without an
// extension gets "." + DefaultExt. The dialog itself refuses a name whose
// folder is missing (ofPathMustExist) or, when opening, a file that does not
// exist (ofFileMustExist), and when saving over an existing file with
// ofOverwritePrompt asks a Yes/No question first; a refusal or a No goes back
// to the dialog, which takes the next scripted answer.
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner);
    String ClassName() const override { return u"TOpenDialog"; }

    String Filter;
    int FilterIndex = 1;
    String DefaultExt;
    String FileName;
    String InitialDir;
    String Title;
    TOpenOptions Options{ofHideReadOnly, ofEnableSizing};

    // True with FileName set when the user chose a file; false when cancelled.
    virtual bool Execute();

protected:
    virtual bool IsSaveDialog() const { return false; }
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
    String ClassName() const override { return u"TSaveDialog"; }

protected:
    bool IsSaveDialog() const override { return true; }
};

// One scripted answer.
struct TDialogAnswer {
    enum TKind { akButton, akCloseButton, akFileName, akCancel };
    TKind Kind = akCloseButton;
    TModalResult Result = mrNone;
    std::string FileName;  // UTF-8 path for akFileName

    static TDialogAnswer Button(TModalResult result) { return {akButton, result, {}}; }
    static TDialogAnswer CloseButton() { return {akCloseButton, mrCancel, {}}; }
    static TDialogAnswer File(std::string fileName) { return {akFileName, mrOk, std::move(fileName)}; }
    static TDialogAnswer Cancel() { return {akCancel, mrCancel, {}}; }
};

enum class TDialogKind { dkMessage, dkForm, dkOpenFile, dkSaveFile };

// One dialog as it was shown and answered.
struct TDialogRecord {
    TDialogKind Kind = TDialogKind::dkMessage;
    String Caption;              // form caption or file-dialog title
    String Text;                 // message text (message dialogs)
    TMsgDlgType DlgType = mtCustom;
    TMsgDlgButtons Buttons;
    String Filter;               // file dialogs
    String DefaultExt;
    String InitialFileName;
    TOpenOptions Options;
    bool Scripted = false;       // false: no answer was queued
    TDialogAnswer Answer;
    TModalResult ModalResult = mrNone;  // message dialogs and forms
    String FileName;             // file dialogs: the name the answer led to
    bool Accepted = false;       // file dialogs: the dialog closed with this name
    String Refusal;              // file dialogs: why the dialog refused the name
};

class TDialogResponder {
public:
    void Answer(TDialogAnswer answer) { FAnswers.push_back(std::move(answer)); }
    size_t PendingAnswers() const { return FAnswers.size(); }
    const std::vector<TDialogRecord>& Records() const { return FRecords; }
    void Reset();

    // For the library: the next answer (none when the script is empty).
    bool TakeAnswer(TDialogAnswer& answer);
    void Record(TDialogRecord record) { FRecords.push_back(std::move(record)); }
    TDialogRecord& RecordAt(size_t index) { return FRecords.at(index); }

private:
    std::deque<TDialogAnswer> FAnswers;
    std::vector<TDialogRecord> FRecords;
};

TDialogResponder& DialogResponder();
void ResetDialogs();

// Shows a form modally through the responder (TCustomForm::ShowModal uses it).
TModalResult RunModalForm(TCustomForm* form);

} // namespace kavo::host::vcl
