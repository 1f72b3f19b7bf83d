/*
 * Builds the General options frame and moves its values between the controls and a formatter
 * settings object. LoadForm creates and positions every control through a TFormBuilder that shares
 * FBindings, so controls given a settings field (sfIndentStyle, sfTabWidth and so on) can later be
 * filled by FBindings.Load and read back by FBindings.Read. The confirmation and format-on-save
 * switches get no field and go through TFormatterIDESettingsStore instead. LoadForm must run
 * before the other methods, because they dereference the controls it creates. UpdateGating hides
 * two behaviour switches when the native formatter is not active.
 */
#include "ide/GeneralFrame.h"

#include "ide/Loc.h"
#include "ide/OTAFormatter.h"
#include "ide/SettingsStore.h"

namespace kavo::ide {

using namespace host::vcl;
using namespace formatter;

namespace {

// Setting alNone and turning off margins first keeps the builder's alignment from overriding these
// explicit bounds.
void Place(TControl* AControl, int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    AControl->SetAlign(alNone);
    AControl->SetAlignWithMargins(false);
    AControl->SetBounds(ALeft, ATop, AWidth, AHeight);
}

} // namespace

void TFmtGeneralFrame::LoadForm()
{
    // The builder is handed FBindings, so each control created with a settings field is tied to
    // that field for Load and Read.
    TFormBuilder build(this, FBindings);
    // field is both the label column width and the left edge of the inputs. Labels are field - 16
    // wide, so with x = 8 a label ends at field - 8, leaving an 8-pixel gap before its edit.
    constexpr int32_t x = 8, field = TFormBuilder::CLabelWidth, width = 460;

    rgIndentStyle = build.Radio(sbContent, u"rgIndentStyle", sfIndentStyle, TItemMap::Listed({idtSpace, idtTab}, 0,
                                idtSpace));
    rgIndentStyle->SetBounds(x, 8, 220, 62);
    lblIndentSize = build.Label(sbContent, u"lblIndentSize");
    // Labels sit 4 pixels below their 23-high edits so that the 15-high text is centred: 76 + (23
    // - 15) / 2 = 80.
    lblIndentSize->SetBounds(x, 80, field - 16, 15);
    edtIndentSize = build.Edit(sbContent, u"edtIndentSize", sfIndentSize);
    edtIndentSize->SetBounds(field, 76, 80, 23);
    lblTabWidth = build.Label(sbContent, u"lblTabWidth");
    lblTabWidth->SetBounds(x, 108, field - 16, 15);
    edtTabWidth = build.Edit(sbContent, u"edtTabWidth", sfTabWidth);
    edtTabWidth->SetBounds(field, 104, 80, 23);
    chkTrim = build.Check(sbContent, u"chkTrim", sfTrimTrailingWhitespace);
    Place(chkTrim, x, 134, width, TFormBuilder::CCheckHeight);
    chkFinalNewline =
        build.Check(sbContent, u"chkFinalNewline", sfInsertFinalNewline);
    Place(chkFinalNewline, x, 158, width, TFormBuilder::CCheckHeight);
    lblLineEnding = build.Label(sbContent, u"lblLineEnding");
    lblLineEnding->SetBounds(x, 190, field - 16, 15);
    // The combo gets one item per TLineEnding value, and an item's index is the enum ordinal.
    cmbLineEnding = build.Combo(sbContent, u"cmbLineEnding", sfLineEnding,
                                TItemMap::ByOrdinal(CEnumCount<TLineEnding>));
    cmbLineEnding->SetBounds(field, 186, TFormBuilder::CControlWidth, 23);

    gbBehaviour = build.Group(sbContent, u"gbBehaviour");
    // The 140 height is only a starting value; FitToAlignedChildren resizes the group once its
    // children exist.
    Place(gbBehaviour, x, 220, width, 140);
    chkFormatEnabled =
        build.Check(gbBehaviour, u"chkFormatEnabled", sfFormatEnabled);
    // A Switch gets no settings field, so this box and chkFormatOnSave are loaded and stored only
    // through the IDE settings store.
    chkConfirmation = build.Switch(gbBehaviour, u"chkConfirmation");
    chkFormatOnType = build.Check(gbBehaviour, u"chkFormatOnType", sfFormatOnType);
    lblSwitchInfo = build.Note(gbBehaviour, u"lblSwitchInfo");
    chkFormatOnSave =
        build.Switch(gbBehaviour, u"chkFormatOnSave");
    FitToAlignedChildren(gbBehaviour);

    // The unindented sample unit with nested if/else gives the before-and-after preview something
    // to indent and break.
    mBefore->Lines()->SetText(u"unit Demo;\r\ninterface\r\ntype\r\nTThing = class\r\nprocedure Run;\r\nend;\r\n"
                              u"implementation\r\nprocedure TThing.Run;\r\nbegin\r\nif Active then\r\n"
                              u"if Ready then\r\nStart\r\nelse\r\nWait;\r\nend;\r\nend.");
}

void TFmtGeneralFrame::LoadFromSettings(const TFormatterSettings& ASettings)
{
    FBindings.Load(ASettings);
    // These two values come from the IDE store, not from ASettings.
    chkConfirmation->SetChecked(TFormatterIDESettingsStore::GetConfirmation());
    chkFormatOnSave->SetChecked(TFormatterIDESettingsStore::GetFormatOnSave());
    // This runs last, so visibility and the group's height match the current formatter state.
    UpdateGating();
}

void TFmtGeneralFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

void TFmtGeneralFrame::ApplyIdeSettings()
{
    // Both values are written even when UpdateGating has hidden their boxes.
    TFormatterIDESettingsStore::SetConfirmation(chkConfirmation->Checked());
    TFormatterIDESettingsStore::SetFormatOnSave(chkFormatOnSave->Checked());
}

bool TFmtGeneralFrame::ValidateContents(String& AError)
{
    // Each row pairs an edit with its settings field, a message key for a bad number and a message
    // key for an out-of-range number. The message ends up in AError when the result is false.
    return ValidateNumbers(
        {
            {edtIndentSize, sfIndentSize, u"val.general.indentsize", u"val.general.indentsize.range"},
            {edtTabWidth, sfTabWidth, u"val.indent.tabwidth", u"val.indent.tabwidth.range"},
        },
        AError);
}

void TFmtGeneralFrame::ResetToDefaults()
{
    LoadFromSettings(TFormatterSettings::Default());
    // LoadFromSettings has just copied the stored IDE values into these boxes, so they are
    // overwritten here. The store itself stays unchanged.
    chkConfirmation->SetChecked(true);
    chkFormatOnSave->SetChecked(false);
}

void TFmtGeneralFrame::UpdateGating()
{
    const bool native = NativeFormatterActive();
    chkFormatOnType->SetVisible(native);
    // Only visibility changes: the checked state is kept, and ApplyIdeSettings still saves it.
    chkFormatOnSave->SetVisible(native);
    // Hiding or showing children changes the space they need, so the group is refitted.
    FitToAlignedChildren(gbBehaviour);
}

host::ota::TCustomFrameClass TGeneralOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtGeneralFrame>();
}

std::u16string TGeneralOptionsPage::PageLeafCaption() { return Tr(u"page.general"); }

} // namespace kavo::ide
