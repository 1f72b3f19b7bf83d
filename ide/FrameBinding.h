#pragma once
// How the controls of an option frame stand for fields of the settings
// record, written once for every page:
// - a check box stands for a Boolean field (checked = True);
// - a numbers-only edit stands for an integer field and holds its decimal
//   text; reading takes the trimmed text as an integer, and an empty or
//   non-numeric text leaves the field as it is (the preview never fails on
//   a half-typed number; the range is checked only when the dialog is
//   confirmed, by ValidateNumbers);
// - a drop-down list or a radio group stands for an enumeration field
//   through a TItemMap (by ordinal with a read range, the casing lists, or
//   a page's own pair of functions).
//
// A frame builds its controls with TFormBuilder, which creates, names,
// places and binds them in one step, so the form reads like the page's
// table; LoadFromSettings and ReadIntoSettings then run the bindings.
// Fields are addressed through the settings field table, never by hand.

#include "engine/ConfigTypes.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/StdCtrls.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavo::ide {

// How the items of a list (a combo box's items, a radio group's buttons)
// stand for the values of an enumeration field. The list has one item for
// each value it offers: Count of them.
class TItemMap {
public:
    // Item i stands for ordinal i. Loading an ordinal without an item selects
    // nothing; reading an index outside 0 .. AReadCount - 1 (nothing
    // selected) leaves the field as it is.
    static TItemMap ByOrdinal(int AReadCount);
    // Item i stands for ordinal i below ACount; reading any other index
    // (nothing selected) writes AOther.
    static TItemMap ByOrdinalOr(int ACount, int32_t AOther);
    // Item i stands for AOrdinals[i]. A value that no item stands for shows
    // item AUnlistedItem; reading an index outside the list writes AOther.
    static TItemMap Listed(std::initializer_list<int32_t> AOrdinals, int AUnlistedItem, int32_t AOther);
    // ACount items, through a page's own pair of functions (index of a value,
    // value of an index; the line-break lists' LfToIndex and IndexToLf).
    static TItemMap Through(int ACount, std::function<int(int32_t)> AItemOf, std::function<int32_t(int)> AOrdinalOf);
    // The casing lists: "Unchanged", "UPPERCASE", "lowercase", a first-letter
    // item (capAsIs, capUpper, capLower, capFirstUp) and, with
    // AUnifyFirst, "As first occurrence" (capUnifyFirst). Any other value
    // shows "Unchanged", and "Unchanged" or no selection reads as capAsIs:
    // a list without the fifth item turns capUnifyFirst into capAsIs.
    static TItemMap Casing(bool AUnifyFirst);

    // The item to select for the value (-1: none).
    int ItemOf(int32_t AOrdinal) const { return FItemOf(AOrdinal); }
    // The value of the selected index; empty when the field keeps its value.
    std::optional<int32_t> OrdinalOf(int AIndex) const { return FOrdinalOf(AIndex); }
    // The number of items the list has: one per value it offers.
    int Count() const { return FCount; }

private:
    TItemMap(int ACount, std::function<int(int32_t)> AItemOf, std::function<std::optional<int32_t>(int)> AOrdinalOf)
        : FCount(ACount), FItemOf(std::move(AItemOf)), FOrdinalOf(std::move(AOrdinalOf)) {}

    int FCount;
    std::function<int(int32_t)> FItemOf;
    std::function<std::optional<int32_t>(int)> FOrdinalOf;
};

// The controls of one frame bound to their fields, in binding order.
class TFieldBindings {
public:
    void Check(host::vcl::TCustomCheckBox* ABox, formatter::TSettingsFieldId AField);
    // Also marks the edit as numbers-only.
    void Number(host::vcl::TCustomEdit* AEdit, formatter::TSettingsFieldId AField);
    void Items(host::vcl::TCustomComboBox* ACombo, formatter::TSettingsFieldId AField, TItemMap AMap);
    void Items(host::vcl::TCustomRadioGroup* AGroup, formatter::TSettingsFieldId AField, TItemMap AMap);

    // Shows the record's values in every bound control.
    void Load(const formatter::TFormatterSettings& ASettings) const;
    // Writes every bound control's value into its field; no other field changes.
    void Read(formatter::TFormatterSettings& ASettings) const;

    // The bound fields in binding order, and the control of a field (nullptr
    // when none is bound to it).
    std::vector<formatter::TSettingsFieldId> Fields() const;
    host::vcl::TControl* ControlOf(formatter::TSettingsFieldId AField) const;

private:
    enum TKind { bkCheck, bkNumber, bkCombo, bkRadio };
    struct TBinding {
        TKind Kind;
        host::vcl::TControl* Control;
        formatter::TSettingsFieldId Field;
        std::optional<TItemMap> Map;
    };
    std::vector<TBinding> FBindings;
};

// The edit's trimmed text as an integer (decimal, or hexadecimal after "$"
// as the run-time library reads it), or AFallback when it holds none.
int32_t EditNumber(const host::vcl::TCustomEdit* AEdit, int32_t AFallback);

// One number field checked when the dialog is confirmed: it fails when its
// value (Fallback when the edit holds no number) lies below the field's
// lower bound or above its maximum (the settings field table's reader
// bounds). The message of a typed number names the accepted range:
// TrFmt(RangeKey, {lower bound, maximum}); without a number it is Tr(Key).
struct TNumberCheck {
    const host::vcl::TCustomEdit* Edit;
    formatter::TSettingsFieldId Field;
    std::u16string_view Key;
    std::u16string_view RangeKey;
    int32_t Fallback = 0;
};

// The lists that form builders have made in this process, each under the
// key of its texts ("<class>.<control>") with the number of items its map
// asks for: the build checks the texts files against them (kavo-listcheck).
const std::map<std::u16string, int>& BuiltLists();

// Checks in the given order; the first failure wins: AError := its message,
// False. Without a failure AError := empty, True.
bool ValidateNumbers(std::initializer_list<TNumberCheck> AChecks, std::u16string& AError);

// Builds the controls of a frame's form: each is owned by AOwner, named,
// captioned, given its hint and parent, and - for input controls - bound to
// its field in ABindings. Rows inside group boxes are top-aligned with
// margins, so hiding one closes the gap; a label-and-control row is a
// borderless panel holding its label and its control.
class TFormBuilder {
public:
    using String = std::u16string;

    // Finds the text of a key; false when there is none.
    using TTextLookup = bool (*)(std::u16string_view AKey, std::u16string_view& AText);

    // The texts come from the English text file unless ATexts names another
    // source (tests).
    TFormBuilder(host::vcl::TComponent* AOwner, TFieldBindings& ABindings, TTextLookup ATexts = nullptr);

    struct TComboRow {
        host::vcl::TPanel* Panel;
        host::vcl::TLabel* Label;
        host::vcl::TComboBox* Combo;
    };
    struct TEditRow {
        host::vcl::TPanel* Panel;
        host::vcl::TLabel* Label;
        host::vcl::TEdit* Edit;
    };

    // Every control takes its texts under the owner's class name, "." and the control's name: its caption there, its
    // hint under ".Hint" (none without one) and its list items under
    // ".Item0", ".Item1" ...

    // A top-aligned group box (its height is the page's to fit).
    host::vcl::TGroupBox* Group(host::vcl::TWinControl* AParent, std::u16string_view AName);
    // A top-aligned check box bound to the field; AWordWrap gives it two lines.
    // Hints are written with LF line breaks and stored with CR LF, as a form
    // holds them.
    host::vcl::TCheckBox* Check(host::vcl::TWinControl* AParent, std::u16string_view AName,
                                    formatter::TSettingsFieldId AField, bool AWordWrap = false);
    // The same without a field (a switch kept elsewhere).
    host::vcl::TCheckBox* Switch(host::vcl::TWinControl* AParent, std::u16string_view AName,
                                     bool AWordWrap = false);
    // A top-aligned label; word-wrapped labels keep the parent's width.
    host::vcl::TLabel* Note(host::vcl::TWinControl* AParent, std::u16string_view AName, bool AWordWrap = true);
    // A top-aligned row panel (APanelName) with a label and a drop-down list
    // bound through AMap.
    TComboRow ComboRow(host::vcl::TWinControl* AParent, std::u16string_view APanelName,
                       std::u16string_view ALabelName,
                       std::u16string_view AComboName, formatter::TSettingsFieldId AField, TItemMap AMap);
    // The same with a numbers-only edit.
    TEditRow EditRow(host::vcl::TWinControl* AParent, std::u16string_view APanelName,
                     std::u16string_view ALabelName,
                     std::u16string_view AEditName, formatter::TSettingsFieldId AField);
    // A label and a drop-down list placed at a fixed position (no row panel).
    host::vcl::TComboBox* Combo(host::vcl::TWinControl* AParent, std::u16string_view AName,
                                    formatter::TSettingsFieldId AField, TItemMap AMap);
    host::vcl::TEdit* Edit(host::vcl::TWinControl* AParent, std::u16string_view AName,
                               formatter::TSettingsFieldId AField);
    host::vcl::TLabel* Label(host::vcl::TWinControl* AParent, std::u16string_view AName);
    // A radio group whose buttons are its items, bound through AMap.
    host::vcl::TRadioGroup* Radio(host::vcl::TWinControl* AParent, std::u16string_view AName,
                                      formatter::TSettingsFieldId AField, TItemMap AMap);

    // Every LF that does not follow a CR becomes CR LF.
    static String FormText(std::u16string_view AText);

    // Row geometry at 96 DPI.
    static constexpr int32_t CRowHeight = 27;
    static constexpr int32_t CLabelWidth = 230;
    static constexpr int32_t CControlWidth = 215;
    static constexpr int32_t CCheckHeight = 21;
    static constexpr int32_t CWrappedCheckHeight = 34;

private:
    template <class T>
    T* Make(host::vcl::TWinControl* AParent, std::u16string_view AName);
    static void TopAligned(host::vcl::TControl* AControl);
    std::pair<host::vcl::TPanel*, host::vcl::TLabel*> RowStart(host::vcl::TWinControl* AParent,
                                                                       std::u16string_view APanelName,
                                                                       std::u16string_view ALabelName);
    String Key(std::u16string_view AName) const;
    String CaptionOf(std::u16string_view AName) const;
    String HintOf(std::u16string_view AName) const;
    // The items joined by CR LF; notes the list in BuiltLists.
    String ItemsOf(std::u16string_view AName, const TItemMap& AMap) const;

    host::vcl::TComponent* FOwner;
    TFieldBindings& FBindings;
    TTextLookup FTexts;
};

} // namespace kavo::ide
