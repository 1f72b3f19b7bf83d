#pragma once
// The "Profiles and Status" page's frame: it edits no option itself but acts
// on the settings as a whole. Reset shows the defaults on every open page
// (carried out at OK); import reads an IDE formatter profile and applies and
// stores it at once; the two exports write the values now shown in the
// dialog, saved or not, as a profile or as an .editorconfig file.

#include "ide/BaseFrame.h"
#include "host/vcl/StdCtrls.h"

namespace kavo::ide {

class TFmtProfileStatusFrame : public TFmtBaseFrame {
public:
    using TFmtBaseFrame::TFmtBaseFrame;
    String ClassName() const override { return u"TFmtProfileStatusFrame"; }

    // ---- the page's own form, in sbContent
    host::vcl::TButton* btnReset = nullptr;
    host::vcl::TLabel* lblResetInfo = nullptr;
    host::vcl::TButton* btnLoadConfig = nullptr;
    host::vcl::TLabel* lblLoadInfo = nullptr;
    host::vcl::TButton* btnExport = nullptr;
    host::vcl::TLabel* lblExportInfo = nullptr;
    host::vcl::TButton* btnExportEc = nullptr;
    host::vcl::TLabel* lblExportEcInfo = nullptr;

    // The page holds no values: loading, reading and resetting do nothing,
    // and it is always valid.
    void LoadFromSettings(const formatter::TFormatterSettings& ASettings) override;
    void ReadIntoSettings(formatter::TFormatterSettings& ASettings) override;
    bool ValidateContents(String& AError) override;
    void ResetToDefaults() override;
    // No before-and-after preview on this page.
    bool PreviewEnabled() override { return false; }

    // ---- event handlers
    // Every open page shows the defaults; nothing is written before OK.
    void btnResetClick(host::vcl::TObject* Sender);
    // Import: the chosen profile on top of the built-in defaults becomes the
    // base settings and is stored at once; the open pages show it. Errors
    // reading the file are left to the IDE.
    void btnLoadConfigClick(host::vcl::TObject* Sender);
    // Export of the dialog's current values as a profile.
    void btnExportClick(host::vcl::TObject* Sender);
    // Export of the dialog's current values as an .editorconfig (UTF-8, no
    // byte-order mark).
    void btnExportEcClick(host::vcl::TObject* Sender);

protected:
    void LoadForm() override;
};

} // namespace kavo::ide
