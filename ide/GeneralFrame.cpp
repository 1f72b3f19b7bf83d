#include "ide/GeneralFrame.h"

#include "ide/Loc.h"
#include "ide/OTAFormatter.h"
#include "ide/SettingsStore.h"

namespace kavo::ide {

using namespace platform::vcl;
using namespace formatter;

namespace {

constexpr std::u16string_view CHintIndentSize = uR"md(### Indent width

Columns per indentation level. Every nesting step - block contents, case branches, class members - is a multiple of this value, so this one number decides how wide the whole file reads.

```pascal
// Indent width 2           // Indent width 4
begin                       begin
  if X then                     if X then
    DoSomething;                  DoSomething;
end;                        end;
```

> Default: 2.)md";

constexpr std::u16string_view CHintTabWidth = uR"md(### Tab width

How many columns one tab character stands for. The formatter measures indentation that is already written with tabs by it, writes indentation with tabs when *Indentation* is set to *Tab* (as many whole tabs as fit, then blanks for the rest), and counts tabs with it when it computes alignment columns. The preview shows tabs with this width.

With *Indentation* set to *Tab*, a line indented by 6 columns is written as:

| Value | Effect |
|---|---|
| 2 | three tabs |
| 4 | one tab and two blanks |
| 8 | six blanks |

> Default: 2.)md";

constexpr std::u16string_view CHintTrim = uR"md(### Remove trailing whitespace

Removes the blanks and tabs at the end of every line, so a line that holds only whitespace becomes empty. The lines inside a multi-line comment or string are left exactly as written.

| Value | Effect |
|---|---|
| On | `X := 1;` followed by blanks becomes `X := 1;` |
| Off | blanks and tabs at the ends of lines stay |

> Default: On.)md";

constexpr std::u16string_view CHintFinalNewline = uR"md(### Ensure final newline

Ends the formatted text with a line break when its last line has none, using the file's own kind of line break or the one chosen under *Line ending*. A text that already ends with a line break gets nothing more; blank lines at the end are only folded by the blank-line limit. When the IDE formats an open file, the editor keeps the end of the file as it is; the switch acts where whole files are written, such as by the command-line formatter.

| Value | Effect |
|---|---|
| On | a file whose last line `end.` has no line break gets one |
| Off | the end of the file stays as it is |

> Default: On.)md";

constexpr std::u16string_view CHintLineEnding = uR"md(### Line ending

The line break written at the end of every line. Line breaks inside multi-line comments and strings stay as they are. When the IDE formats an open file, every line keeps the line break it has; the choice acts where whole files are written, such as by the command-line formatter.

| Value | Effect |
|---|---|
| System (keep) | every line keeps its own line break; inserted blank lines and the final line break use the file's first line break (CR LF when it has none) |
| CRLF (Windows) | every line ends with CR LF |
| LF (Unix) | every line ends with LF |
| CR (classic Mac) | every line ends with CR |

> Default: System (keep).)md";

constexpr std::u16string_view CHintFormatEnabled = uR"md(### Enable formatting

The master switch. While it is off, formatting gives every file back unchanged: the IDE's format commands leave the source as it is, and the command-line formatter skips the file. An `.editorconfig` file can switch it for one folder with `delphi_format = false`. The preview on these pages formats all the same, so the options still show their effect.

| Value | Effect |
|---|---|
| On | sources are formatted |
| Off | sources stay exactly as they are |

> Default: On.)md";

constexpr std::u16string_view CHintFormatOnType = uR"md(### Format line on Enter

When you press Enter, the line you have just finished is formatted on its own - its indentation, spacing and casing, with the code around it taken into account. The result is applied only when the whole source is balanced and the line really changes; otherwise the line stays as typed, without a message. Offered only while the plug-in is the IDE's code formatter.

```pascal
// as typed                 // after Enter
  IF x>0 THEN               if x > 0 then
```

> Default: Off.)md";

constexpr std::u16string_view CHintFormatOnSave = uR"md(### Format when the file is saved

Formats the whole file each time the IDE saves it. This runs silently: a file with a lexical error or an unbalanced block structure is saved as it is, without a message. The switch is kept with the IDE's own settings, not in `.editorconfig` files or profiles. Offered only while the plug-in is the IDE's code formatter.

| Value | Effect |
|---|---|
| On | every save formats the file first |
| Off | saving leaves the file as it is |

> Default: Off.)md";

void Place(TControl* AControl, int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    AControl->SetAlign(alNone);
    AControl->SetAlignWithMargins(false);
    AControl->SetBounds(ALeft, ATop, AWidth, AHeight);
}

} // namespace

void TFmtGeneralFrame::LoadForm()
{
    TFormBuilder build(this, FBindings);
    constexpr int32_t x = 8, field = TFormBuilder::CLabelWidth, width = 460;

    rgIndentStyle = build.Radio(sbContent, u"rgIndentStyle", u"Indentation", u"Spaces\r\nTab", u"", sfIndentStyle,
                                TItemMap::Listed({idtSpace, idtTab}, 0, idtSpace));
    rgIndentStyle->SetBounds(x, 8, 220, 62);
    lblIndentSize = build.Label(sbContent, u"lblIndentSize", u"Indent width (columns):");
    lblIndentSize->SetBounds(x, 80, field - 16, 15);
    edtIndentSize = build.Edit(sbContent, u"edtIndentSize", CHintIndentSize, sfIndentSize);
    edtIndentSize->SetBounds(field, 76, 80, 23);
    lblTabWidth = build.Label(sbContent, u"lblTabWidth", u"Tab width (columns):");
    lblTabWidth->SetBounds(x, 108, field - 16, 15);
    edtTabWidth = build.Edit(sbContent, u"edtTabWidth", CHintTabWidth, sfTabWidth);
    edtTabWidth->SetBounds(field, 104, 80, 23);
    chkTrim = build.Check(sbContent, u"chkTrim", u"Remove trailing whitespace at end of line", CHintTrim,
                          sfTrimTrailingWhitespace);
    Place(chkTrim, x, 134, width, TFormBuilder::CCheckHeight);
    chkFinalNewline =
        build.Check(sbContent, u"chkFinalNewline", u"Ensure final newline", CHintFinalNewline, sfInsertFinalNewline);
    Place(chkFinalNewline, x, 158, width, TFormBuilder::CCheckHeight);
    lblLineEnding = build.Label(sbContent, u"lblLineEnding", u"Line ending:");
    lblLineEnding->SetBounds(x, 190, field - 16, 15);
    cmbLineEnding = build.Combo(sbContent, u"cmbLineEnding",
                                u"System (keep)\r\nCRLF (Windows)\r\nLF (Unix)\r\nCR (classic Mac)", CHintLineEnding,
                                sfLineEnding, TItemMap::ByOrdinal(CEnumCount<TLineEnding>));
    cmbLineEnding->SetBounds(field, 186, TFormBuilder::CControlWidth, 23);

    gbBehaviour = build.Group(sbContent, u"gbBehaviour", u"Formatter behaviour");
    Place(gbBehaviour, x, 220, width, 140);
    chkFormatEnabled =
        build.Check(gbBehaviour, u"chkFormatEnabled", u"Enable formatting", CHintFormatEnabled, sfFormatEnabled);
    chkConfirmation = build.Switch(gbBehaviour, u"chkConfirmation", u"Show confirmation", u"");
    chkFormatOnType = build.Check(gbBehaviour, u"chkFormatOnType", u"Format line on Enter (format while typing)",
                                  CHintFormatOnType, sfFormatOnType);
    lblSwitchInfo = build.Note(gbBehaviour, u"lblSwitchInfo",
                               u"\"Enable formatting\" turns the formatter on/off globally (Ctrl+D / Edit menu / "
                               u"context menu); \"Show confirmation\" prompts before formatting.");
    chkFormatOnSave =
        build.Switch(gbBehaviour, u"chkFormatOnSave", u"Format when the file is saved", CHintFormatOnSave);
    FitToAlignedChildren(gbBehaviour);

    mBefore->Lines()->SetText(u"unit Demo;\r\ninterface\r\ntype\r\nTThing = class\r\nprocedure Run;\r\nend;\r\n"
                              u"implementation\r\nprocedure TThing.Run;\r\nbegin\r\nif Active then\r\n"
                              u"if Ready then\r\nStart\r\nelse\r\nWait;\r\nend;\r\nend.");
}

void TFmtGeneralFrame::LoadFromSettings(const TFormatterSettings& ASettings)
{
    FBindings.Load(ASettings);
    chkConfirmation->SetChecked(TFormatterIDESettingsStore::GetConfirmation());
    chkFormatOnSave->SetChecked(TFormatterIDESettingsStore::GetFormatOnSave());
    UpdateGating();
}

void TFmtGeneralFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

void TFmtGeneralFrame::ApplyIdeSettings()
{
    TFormatterIDESettingsStore::SetConfirmation(chkConfirmation->Checked());
    TFormatterIDESettingsStore::SetFormatOnSave(chkFormatOnSave->Checked());
}

bool TFmtGeneralFrame::ValidateContents(String& AError)
{
    return ValidateNumbers(
        {
            {edtIndentSize, sfIndentSize, u"val.general.indentsize", u"The indent size must be a positive integer."},
            {edtTabWidth, sfTabWidth, u"val.indent.tabwidth", u"The tab width must be a positive integer."},
        },
        AError);
}

void TFmtGeneralFrame::ResetToDefaults()
{
    LoadFromSettings(TFormatterSettings::Default());
    chkConfirmation->SetChecked(true);
    chkFormatOnSave->SetChecked(false);
}

void TFmtGeneralFrame::UpdateGating()
{
    const bool native = NativeFormatterActive();
    chkFormatOnType->SetVisible(native);
    chkFormatOnSave->SetVisible(native);
    FitToAlignedChildren(gbBehaviour);
}

platform::ota::TCustomFrameClass TGeneralOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtGeneralFrame>();
}

std::u16string TGeneralOptionsPage::PageLeafCaption() { return Tr(u"page.general", u"General"); }

} // namespace kavo::ide
