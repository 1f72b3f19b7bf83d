/*
 * Implements the control-to-field bindings and the form builder. A TItemMap wraps two functions:
 * value to item index, and item index to an optional value. TFieldBindings keeps one record per
 * bound control and walks them in binding order in Load and Read, using the settings field table's
 * ordinal getters and setters. TFormBuilder creates controls for the owner, looks up their texts
 * by owner class and control name, binds input controls and records each list in a process-wide
 * map. ValidateNumbers works on the edits directly, apart from the bindings.
 */
#include "ide/FrameBinding.h"

#include "ide/Loc.h"
#include "ide/UiTexts.h"
#include "platform/Text.h"

#include <algorithm>

namespace kavo::ide {

using namespace host::vcl;
using formatter::TFormatterSettings;
using formatter::TSettingsFieldId;

// ------------------------------------------------------------------ TItemMap

TItemMap TItemMap::ByOrdinal(int AReadCount)
{
    // A negative value selects nothing and other values pass through as the index. With AReadCount
    // 3, index 2 reads 2, while -1 or 3 read empty and keep the field.
    return TItemMap(AReadCount, [](int32_t v) { return v >= 0 ? int(v) : -1; },
                    [AReadCount](int i) -> std::optional<int32_t> {
                        if (i >= 0 && i < AReadCount) return i;
                        return std::nullopt;
                    });
}

TItemMap TItemMap::ByOrdinalOr(int ACount, int32_t AOther)
{
    // Unlike ByOrdinal, an index outside 0 .. ACount - 1 writes AOther instead of keeping the
    // field.
    return TItemMap(ACount, [](int32_t v) { return v >= 0 ? int(v) : -1; },
                    [ACount, AOther](int i) -> std::optional<int32_t> { return i >= 0 && i < ACount ? i : AOther; });
}

TItemMap TItemMap::Listed(std::initializer_list<int32_t> AOrdinals, int AUnlistedItem, int32_t AOther)
{
    // Copied into a vector because the lambdas outlive the initializer list's array.
    std::vector<int32_t> ordinals(AOrdinals);
    return TItemMap(
        int(ordinals.size()),
        [ordinals, AUnlistedItem](int32_t v) {
            // The first matching position wins, so a duplicated ordinal always shows its first
            // item.
            const auto it = std::find(ordinals.begin(), ordinals.end(), v);
            return it == ordinals.end() ? AUnlistedItem : int(it - ordinals.begin());
        },
        [ordinals, AOther](int i) -> std::optional<int32_t> {
            // Listed({2, 5}, 0, 9): index 1 reads 5, index -1 or 2 reads 9.
            return i >= 0 && i < int(ordinals.size()) ? ordinals[size_t(i)] : AOther;
        });
}

TItemMap TItemMap::Through(int ACount, std::function<int(int32_t)> AItemOf, std::function<int32_t(int)> AOrdinalOf)
{
    // The wrapped function always yields a value, so a Through list never leaves its field
    // unchanged.
    return TItemMap(ACount, std::move(AItemOf),
                    [f = std::move(AOrdinalOf)](int i) -> std::optional<int32_t> { return f(i); });
}

TItemMap TItemMap::Casing(bool AUnifyFirst)
{
    using namespace formatter;
    // Without AUnifyFirst, capUnifyFirst is not listed: it loads as item 0 and reads back as
    // capAsIs.
    if (AUnifyFirst) return Listed({capAsIs, capUpper, capLower, capFirstUp, capUnifyFirst}, 0, capAsIs);
    return Listed({capAsIs, capUpper, capLower, capFirstUp}, 0, capAsIs);
}

// ------------------------------------------------------------ TFieldBindings

void TFieldBindings::Check(TCustomCheckBox* ABox, TSettingsFieldId AField)
{
    // Only combo and radio bindings carry a map; Load and Read dereference it just for those
    // kinds.
    FBindings.push_back({bkCheck, ABox, AField, std::nullopt});
}

void TFieldBindings::Number(TCustomEdit* AEdit, TSettingsFieldId AField)
{
    // The numbers-only flag is set here, at binding time.
    AEdit->SetNumbersOnly(true);
    FBindings.push_back({bkNumber, AEdit, AField, std::nullopt});
}

void TFieldBindings::Items(TCustomComboBox* ACombo, TSettingsFieldId AField, TItemMap AMap)
{
    FBindings.push_back({bkCombo, ACombo, AField, std::move(AMap)});
}

void TFieldBindings::Items(TCustomRadioGroup* AGroup, TSettingsFieldId AField, TItemMap AMap)
{
    FBindings.push_back({bkRadio, AGroup, AField, std::move(AMap)});
}

void TFieldBindings::Load(const TFormatterSettings& ASettings) const
{
    for (const TBinding& b : FBindings) {
        // Every field is read as an ordinal; Boolean fields come as 0 or 1.
        const int32_t value = formatter::GetFieldOrdinal(ASettings, b.Field);
        switch (b.Kind) {
        case bkCheck:
            // Any nonzero value checks the box.
            static_cast<TCustomCheckBox*>(b.Control)->SetChecked(value != 0);
            break;
        case bkNumber:
            b.Control->SetText(platform::IntToStr(value));
            break;
        case bkCombo:
            // ItemOf may give -1, which clears the selection.
            static_cast<TCustomComboBox*>(b.Control)->SetItemIndex(b.Map->ItemOf(value));
            break;
        case bkRadio:
            static_cast<TCustomRadioGroup*>(b.Control)->SetItemIndex(b.Map->ItemOf(value));
            break;
        }
    }
}

void TFieldBindings::Read(TFormatterSettings& ASettings) const
{
    for (const TBinding& b : FBindings) {
        std::optional<int32_t> value;
        switch (b.Kind) {
        case bkCheck:
            value = static_cast<TCustomCheckBox*>(b.Control)->Checked() ? 1 : 0;
            break;
        case bkNumber:
            // An empty or non-numeric text gives no value, so the field keeps its value.
            value = platform::ParseInt(platform::Trim(b.Control->Text()));
            break;
        case bkCombo:
            value = b.Map->OrdinalOf(static_cast<TCustomComboBox*>(b.Control)->ItemIndex());
            break;
        case bkRadio:
            value = b.Map->OrdinalOf(static_cast<TCustomRadioGroup*>(b.Control)->ItemIndex());
            break;
        }
        // Numbers go in as typed (the engine clamps; validation reports them).
        if (value) formatter::SetFieldOrdinal(ASettings, b.Field, *value, formatter::frRecord);
    }
}

std::vector<TSettingsFieldId> TFieldBindings::Fields() const
{
    std::vector<TSettingsFieldId> fields;
    // Binding order is kept and a field bound twice appears twice.
    for (const TBinding& b : FBindings) fields.push_back(b.Field);
    return fields;
}

TControl* TFieldBindings::ControlOf(TSettingsFieldId AField) const
{
    // When a field is bound more than once, its first control is returned.
    for (const TBinding& b : FBindings)
        if (b.Field == AField) return b.Control;
    return nullptr;
}

// ---------------------------------------------------------------- validation

int32_t EditNumber(const TCustomEdit* AEdit, int32_t AFallback)
{
    // The same trimmed parse that Read uses, with AFallback when the text holds no number.
    return platform::ParseInt(platform::Trim(AEdit->Text())).value_or(AFallback);
}

bool ValidateNumbers(std::initializer_list<TNumberCheck> AChecks, std::u16string& AError)
{
    AError.clear();
    // Checks run in list order and stop at the first failure.
    for (const TNumberCheck& c : AChecks) {
        const std::u16string text = platform::Trim(c.Edit->Text());
        const std::optional<int32_t> typed = platform::ParseInt(text);
        // A number too large for 32 bits is still a number the user typed:
        // it is out of range, not missing.
        const bool number = typed || platform::IsIntegerText(text);
        // A parsed value is checked itself. Digits too long for 32 bits count as a number and fail
        // with the range message. Text with no number passes only when Fallback lies in range:
        // "abc" with an accepted Fallback passes.
        const bool accepted = typed ? formatter::FieldAccepts(c.Field, *typed, formatter::frReader)
                                    : !number && formatter::FieldAccepts(c.Field, c.Fallback, formatter::frReader);
        if (!accepted) {
            // The field table is indexed by the field id to fetch the bounds named in the message.
            const formatter::TSettingsField& field = formatter::SettingsFields()[size_t(c.Field)];
            AError = number ? TrFmt(c.RangeKey, {field.Min, field.Max}) : Tr(c.Key);
            return false;
        }
    }
    return true;
}

// -------------------------------------------------------------- TFormBuilder

template <class T>
T* TFormBuilder::Make(TWinControl* AParent, std::u16string_view AName)
{
    // The control is owned by FOwner and parented to AParent before it is returned.
    T* control = new T(FOwner);
    control->SetName(String(AName));
    control->SetParent(AParent);
    return control;
}

void TFormBuilder::TopAligned(TControl* AControl)
{
    AControl->SetAlign(alTop);
    AControl->SetAlignWithMargins(true);
    // Margins of 8 at left and right and 2 at top and bottom.
    AControl->Margins()->SetMargins(8, 2, 8, 2);
}

TFormBuilder::TFormBuilder(TComponent* AOwner, TFieldBindings& ABindings, TTextLookup ATexts)
    : FOwner(AOwner), FBindings(ABindings), FTexts(ATexts ? ATexts : &FindEnglishText)
{
}

TFormBuilder::String TFormBuilder::Key(std::u16string_view AName) const
{
    // Owner class TFmtCasingFrame and name cmbKeywords give "TFmtCasingFrame.cmbKeywords".
    return FOwner->ClassName() + u"." + String(AName);
}

TFormBuilder::String TFormBuilder::CaptionOf(std::u16string_view AName) const
{
    const String key = Key(AName);
    std::u16string_view caption;
    // A missing caption shows its key and is noted.
    return String(FTexts(key, caption) ? caption : EnglishText(key));
}

TFormBuilder::String TFormBuilder::HintOf(std::u16string_view AName) const
{
    std::u16string_view hint;
    // A missing hint gives an empty string; a found hint has its LF breaks turned into CR LF.
    return FTexts(Key(AName) + u".Hint", hint) ? FormText(hint) : String();
}

namespace {

std::map<std::u16string, int>& GBuiltLists()
{
    // A function-local static, built on first use and shared by every builder in the process.
    static std::map<std::u16string, int> lists;
    return lists;
}

} // namespace

const std::map<std::u16string, int>& BuiltLists() { return GBuiltLists(); }

TFormBuilder::String TFormBuilder::ItemsOf(std::u16string_view AName, const TItemMap& AMap) const
{
    // The count is recorded even when no item texts exist; building the same list again overwrites
    // its entry.
    GBuiltLists()[Key(AName)] = AMap.Count();
    const String key = Key(AName) + u".Item";
    String items;
    std::u16string_view item;
    // Lookup stops at the first gap: with Item0, Item1 and Item3 present, only two items are
    // shown.
    for (int i = 0; FTexts(key + platform::IntToStr(i), item); ++i)
        items += (i ? u"\r\n" : u"") + String(item);
    // The call is made only to note the missing first item; its result is discarded.
    if (items.empty())
        EnglishText(key + u"0");  // noted as missing
    return items;
}

TGroupBox* TFormBuilder::Group(TWinControl* AParent, std::u16string_view AName)
{
    auto* group = Make<TGroupBox>(AParent, AName);
    group->SetCaption(CaptionOf(AName));
    TopAligned(group);
    return group;
}

TFormBuilder::String TFormBuilder::FormText(std::u16string_view AText)
{
    String text;
    text.reserve(AText.size() + AText.size() / 16);
    for (size_t i = 0; i < AText.size(); ++i) {
        // "a\nb\r\nc" becomes "a\r\nb\r\nc": the LF that already follows a CR is left alone.
        if (AText[i] == u'\n' && (i == 0 || AText[i - 1] != u'\r'))
            text += u'\r';
        text += AText[i];
    }
    return text;
}

TCheckBox* TFormBuilder::Switch(TWinControl* AParent, std::u16string_view AName, bool AWordWrap)
{
    auto* box = Make<TCheckBox>(AParent, AName);
    box->SetCaption(CaptionOf(AName));
    box->SetHint(HintOf(AName));
    box->SetWordWrap(AWordWrap);
    // A wrapped check box gets the taller height so its second line fits.
    box->SetHeight(AWordWrap ? CWrappedCheckHeight : CCheckHeight);
    TopAligned(box);
    return box;
}

TCheckBox* TFormBuilder::Check(TWinControl* AParent, std::u16string_view AName, TSettingsFieldId AField, bool AWordWrap)
{
    // Built as a plain switch first, then bound, so both share their look.
    TCheckBox* box = Switch(AParent, AName, AWordWrap);
    FBindings.Check(box, AField);
    return box;
}

TLabel* TFormBuilder::Note(TWinControl* AParent, std::u16string_view AName, bool AWordWrap)
{
    auto* label = Make<TLabel>(AParent, AName);
    TopAligned(label);
    label->SetWordWrap(AWordWrap);
    label->SetCaption(CaptionOf(AName));
    return label;
}

TLabel* TFormBuilder::Label(TWinControl* AParent, std::u16string_view AName)
{
    auto* label = Make<TLabel>(AParent, AName);
    label->SetCaption(CaptionOf(AName));
    return label;
}

TComboBox* TFormBuilder::Combo(TWinControl* AParent, std::u16string_view AName, TSettingsFieldId AField, TItemMap AMap)
{
    auto* combo = Make<TComboBox>(AParent, AName);
    // The drop-down-list style lets the user pick only listed items, never type.
    combo->SetStyle(csDropDownList);
    // The CR LF-joined texts become one item per line.
    combo->Items()->SetText(ItemsOf(AName, AMap));
    combo->SetHint(HintOf(AName));
    combo->SetWidth(CControlWidth);
    FBindings.Items(combo, AField, std::move(AMap));
    return combo;
}

TRadioGroup* TFormBuilder::Radio(TWinControl* AParent, std::u16string_view AName, TSettingsFieldId AField,
                                 TItemMap AMap)
{
    auto* group = Make<TRadioGroup>(AParent, AName);
    group->SetCaption(CaptionOf(AName));
    group->Items()->SetText(ItemsOf(AName, AMap));
    group->SetHint(HintOf(AName));
    FBindings.Items(group, AField, std::move(AMap));
    return group;
}

TEdit* TFormBuilder::Edit(TWinControl* AParent, std::u16string_view AName, TSettingsFieldId AField)
{
    auto* edit = Make<TEdit>(AParent, AName);
    edit->SetHint(HintOf(AName));
    edit->SetWidth(80);
    FBindings.Number(edit, AField);
    return edit;
}

std::pair<TPanel*, TLabel*> TFormBuilder::RowStart(TWinControl* AParent, std::u16string_view APanelName,
                                                   std::u16string_view ALabelName)
{
    auto* panel = Make<TPanel>(AParent, APanelName);
    panel->SetBevelOuter(bvNone);
    panel->SetShowCaption(false);
    panel->SetHeight(CRowHeight);
    TopAligned(panel);
    TLabel* label = Label(panel, ALabelName);
    // The label sits 4 pixels down and ends 8 pixels before the control placed at CLabelWidth.
    label->SetBounds(0, 4, CLabelWidth - 8, label->Height());
    return {panel, label};
}

TFormBuilder::TComboRow TFormBuilder::ComboRow(TWinControl* AParent, std::u16string_view APanelName,
                                               std::u16string_view ALabelName, std::u16string_view AComboName,
                                               TSettingsFieldId AField, TItemMap AMap)
{
    auto [panel, label] = RowStart(AParent, APanelName, ALabelName);
    TComboBox* combo = Combo(panel, AComboName, AField, std::move(AMap));
    // The combo is placed at the column where the row's label ends.
    combo->SetLeft(CLabelWidth);
    return {panel, label, combo};
}

TFormBuilder::TEditRow TFormBuilder::EditRow(TWinControl* AParent, std::u16string_view APanelName,
                                             std::u16string_view ALabelName, std::u16string_view AEditName,
                                             TSettingsFieldId AField)
{
    auto [panel, label] = RowStart(AParent, APanelName, ALabelName);
    TEdit* edit = Edit(panel, AEditName, AField);
    edit->SetLeft(CLabelWidth);
    return {panel, label, edit};
}

} // namespace kavo::ide
