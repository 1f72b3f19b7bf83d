/*
 * Tests how LocalizeComponent replaces texts on a component tree, using German texts stored as
 * resources under keys that start with the root's class name. The fixture writes those resources
 * in German mode, and Frame assembles a frame with labelled controls, lists and a timer the way a
 * form resource would. Only components with a name and a non-empty text are changed: hints, text
 * hints, captions and list items each follow their own key, and a selected item index survives the
 * replacement. List view columns are translated only when the view publishes its Items, and the
 * root's own caption is keyed by its class and its own name. In English only literal backslash-n
 * pairs are expanded.
 */
#include "ide/UiTexts.h"
#include "ide/Loc.h"
#include "ide/LocControls.h"
#include "ide/PluginModule.h"

#include "TextsFixture.h"

#include "host/vcl/ExtCtrls.h"
#include "host/vcl/Forms.h"
#include "host/vcl/StdCtrls.h"
#include "host/vcl/TypInfo.h"
#include "host/win/Resources.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kavo::ide;
using namespace kavo::host::vcl;

namespace {

// Its class name, not the component name "Fmt", is the prefix of every key below.
class TFmtTestFrame : public TFrame {
public:
    explicit TFmtTestFrame(TComponent* AOwner) : TFrame(AOwner) {}
    String ClassName() const override { return u"TFmtTestFrame"; }
};

// A root component whose own caption is looked up under "TTestForm.<name>".
class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* AOwner) : TForm(AOwner) {}
    String ClassName() const override { return u"TTestForm"; }
};

// A collection item that publishes Caption, so the localizer can reach a column's caption through
// published properties. A plain TCollectionItem has no such property.
class TTestColumn : public TCollectionItem {
public:
    explicit TTestColumn(TCollection* ACollection) : TCollectionItem(ACollection) {}
    String ClassName() const override { return u"TTestColumn"; }
    const TPropInfo* FindPublishedProp(const String& name) const override
    {
        // Function-local static, built once and shared by all instances. It holds only the Caption
        // entry of this class.
        static const std::vector<TPropInfo> table = {
            StrProp<TTestColumn>(u"Caption", &TTestColumn::Caption, &TTestColumn::SetCaption)};
        return FindPublishedIn<TCollectionItem>(table, name, this);
    }
    String Caption() const { return FCaption; }
    void SetCaption(const String& value) { FCaption = value; }

private:
    String FCaption;
};

// A list view: items, a selection and captioned columns. Without items it
// publishes only its columns.
class TTestListView : public TWinControl {
public:
    // withItems decides whether the view publishes Items; the lvBare view in the tests is built
    // without it.
    TTestListView(TComponent* AOwner, bool withItems) : TWinControl(AOwner), FWithItems(withItems) {}
    String ClassName() const override { return u"TTestListView"; }
    const TPropInfo* FindPublishedProp(const String& name) const override
    {
        static const std::vector<TPropInfo> table = {
            ObjProp<TTestListView>(u"Items", &TTestListView::ItemsObject),
            ObjProp<TTestListView>(u"Columns", &TTestListView::ColumnsObject),
        };
        // Without items, the Items lookup is passed to TWinControl instead of this table, so the
        // localizer does not find this view's string list.
        if (!FWithItems && name == u"Items")
            return TWinControl::FindPublishedProp(name);
        return FindPublishedIn<TWinControl>(table, name, this);
    }
    // Both getters are const because FindPublishedProp is, and they can still hand out writable
    // objects because the members are mutable.
    TStringList* ItemsObject() const { return &FItems; }
    TCollection* ColumnsObject() const { return &FColumns; }

private:
    bool FWithItems;
    mutable TStringList FItems;
    mutable TCollection FColumns;
};

// German mode with a fixed set of German resources for the test frame and the test form.
class LocControls : public kavo::ide::fake::TextsFixture {
protected:
    void SetUp() override
    {
        TextsFixture::SetUp();
        // German must be active before the resources go in, as Loc's tests show: in English
        // nothing is translated.
        SetLanguage(CLanguageGerman);
        // Each pair is stored as RC data under GermanResourceName(key). Some of them must stay
        // unused: the bare key "TFmtTestFrame.", the empty caption of Column1, lvBare's column,
        // and cmbMode.Item3, whose item is empty.
        for (const auto& [key, text] : std::initializer_list<std::pair<std::u16string, std::u16string>>{
                 {u"TFmtTestFrame.lblTitle", u"Titel"},
                 {u"TFmtTestFrame.lblTitle.Hint", u"### Titel\nZeile"},
                 {u"TFmtTestFrame.", u"must never be used"},
                 {u"TFmtTestFrame.chkEmpty", u"Leer"},
                 {u"TFmtTestFrame.chkEmpty.Hint", u"Leerer Hinweis"},
                 {u"TFmtTestFrame.chkSame", u"Same"},
                 {u"TFmtTestFrame.edtValue.TextHint", u"Zahl"},
                 {u"TFmtTestFrame.cmbMode.Item0", u"Eins"},
                 {u"TFmtTestFrame.cmbMode.Item1", u"Zwei"},
                 {u"TFmtTestFrame.cmbMode.Item3", u"Vier"},
                 {u"TFmtTestFrame.rgStyle", u"Stil"},
                 {u"TFmtTestFrame.rgStyle.Item1", u"Tabulator"},
                 {u"TFmtTestFrame.lvList.Item0", u"Zeile"},
                 {u"TFmtTestFrame.lvList.Column0", u"Name"},
                 {u"TFmtTestFrame.lvList.Column1", u"never: the caption is empty"},
                 {u"TFmtTestFrame.lvBare.Column0", u"never: no items"},
                 {u"TTestForm.frmMain", u"Hauptfenster"},
             })
            kavo::host::win::AddRcDataText(HInstance(), GermanResourceName(key), text);
    }

    // A frame as a form resource would build it.
    struct Frame {
        // Declared first, so it is built before the member initialisers below call Add, which need
        // Root. The root owns every child, and the deleter frees the whole tree.
        std::unique_ptr<TFmtTestFrame, TFreeDeleter> Root{new TFmtTestFrame(nullptr)};
        TLabel* Title = Add<TLabel>(u"lblTitle");
        // An empty name gives no key; otherwise the bare key "TFmtTestFrame." would apply.
        TLabel* Unnamed = Add<TLabel>(u"");
        TCheckBox* Empty = Add<TCheckBox>(u"chkEmpty");
        TCheckBox* Same = Add<TCheckBox>(u"chkSame");
        TEdit* Value = Add<TEdit>(u"edtValue");
        TComboBox* Mode = Add<TComboBox>(u"cmbMode");
        TRadioGroup* Style = Add<TRadioGroup>(u"rgStyle");
        // Not a control, so Add gives it an owner but no parent.
        TTimer* Timer = Add<TTimer>(u"tmrPreview");

        // English texts as designed; the tests check which of them LocalizeComponent replaces.
        Frame()
        {
            Root->SetName(u"Fmt");
            Title->SetCaption(u"Title");
            Title->SetHint(u"### Title");
            Unnamed->SetCaption(u"Unnamed");
            // chkEmpty has a hint but an empty caption, so only its hint should change.
            Empty->SetHint(u"Empty hint");
            Same->SetCaption(u"Same");
            Value->SetTextHint(u"Number");
            // Four items; the last is empty although a German key exists for it.
            for (const char16_t* item : {u"One", u"Two", u"Three", u""})
                Mode->Items()->Add(item);
            // Selects "Two", whose own text the German Item1 key replaces.
            Mode->SetItemIndex(1);
            Style->SetCaption(u"Style");
            Style->Items()->Add(u"Spaces");
            Style->Items()->Add(u"Tab");
            // Selects "Tab", the only radio item with a German text.
            Style->SetItemIndex(1);
        }

        template <typename T>
        T* Add(const std::u16string& name)
        {
            // Owned by the root, so FindComponent finds it and the root frees it.
            T* c = new T(Root.get());
            // Only controls take a parent, which a TTimer cannot have.
            if constexpr (std::is_base_of_v<TControl, T>)
                c->SetParent(Root.get());
            c->SetName(name);
            return c;
        }
    };
};

TEST_F(LocControls, GermanReplacesNamedNonEmptyTexts)
{
    Frame f;
    // One call walks the root and every component it owns.
    LocalizeComponent(f.Root.get());

    EXPECT_EQ(f.Title->Caption(), u"Titel");
    EXPECT_EQ(f.Title->Hint(), u"### Titel\nZeile");
    EXPECT_EQ(f.Unnamed->Caption(), u"Unnamed");  // no name, no key
    EXPECT_EQ(f.Empty->Caption(), u"");           // an empty caption is left alone
    EXPECT_EQ(f.Empty->Hint(), u"Leerer Hinweis");
    // A German text equal to the English one; the caption reads the same either way.
    EXPECT_EQ(f.Same->Caption(), u"Same");
    EXPECT_EQ(f.Value->TextHint(), u"Zahl");
    EXPECT_EQ(f.Style->Caption(), u"Stil");
}

TEST_F(LocControls, ItemsAreTranslatedAndTheSelectionKept)
{
    Frame f;
    LocalizeComponent(f.Root.get());

    // Item2 has no key and keeps "Three". Item3 is empty and stays empty even though "Vier" exists
    // for it.
    EXPECT_EQ(f.Mode->Items()->ToVector(), (std::vector<std::u16string>{u"Eins", u"Zwei", u"Three", u""}));
    EXPECT_EQ(f.Mode->ItemIndex(), 1);  // the selected item itself was replaced
    // rgStyle.Item0 has no key, so only the second item changes.
    EXPECT_EQ(f.Style->Items()->ToVector(), (std::vector<std::u16string>{u"Spaces", u"Tabulator"}));
    EXPECT_EQ(f.Style->ItemIndex(), 1);
}

TEST_F(LocControls, NoSelectionStaysNoSelection)
{
    Frame f;
    // No selection before localizing; afterwards the index must still be -1, not a new selection.
    f.Mode->SetItemIndex(-1);
    LocalizeComponent(f.Root.get());
    EXPECT_EQ(f.Mode->Items()->Get(0), u"Eins");
    EXPECT_EQ(f.Mode->ItemIndex(), -1);
}

TEST_F(LocControls, EnglishOnlyExpandsLiteralLineBreaks)
{
    // English is set before the frame exists, and no German resource may be used.
    SetLanguage(CLanguageEnglish);
    Frame f;
    // The backslash and n are two separate characters here, not a line break.
    f.Same->SetCaption(u"first\\nsecond");
    LocalizeComponent(f.Root.get());

    EXPECT_EQ(f.Title->Caption(), u"Title");
    EXPECT_EQ(f.Mode->Items()->Get(0), u"One");
    EXPECT_EQ(f.Mode->ItemIndex(), 1);
    // The pair becomes CR LF, the same expansion Loc's ExpandLineBreaks applies.
    EXPECT_EQ(f.Same->Caption(), u"first\r\nsecond");
}

// Columns are keyed "<view>.Column<i>". Only lvList publishes Items, so only its columns are
// translated.
TEST_F(LocControls, ColumnsAreTranslatedOnlyBesideItems)
{
    Frame f;
    auto* list = new TTestListView(f.Root.get(), true);
    list->SetName(u"lvList");
    list->SetParent(f.Root.get());
    list->ItemsObject()->Add(u"Row");
    // Column0 has the key "lvList.Column0" and becomes "Name".
    list->ColumnsObject()->Add<TTestColumn>()->SetCaption(u"Caption");
    list->ColumnsObject()->Add<TTestColumn>();     // an empty caption
    list->ColumnsObject()->Add<TCollectionItem>();  // an item without a caption
    auto* bare = new TTestListView(f.Root.get(), false);
    bare->SetName(u"lvBare");
    bare->SetParent(f.Root.get());
    bare->ColumnsObject()->Add<TTestColumn>()->SetCaption(u"Caption");

    LocalizeComponent(f.Root.get());

    // The view's items follow the same "<name>.Item<i>" keys as a combo box.
    EXPECT_EQ(list->ItemsObject()->Get(0), u"Zeile");
    EXPECT_EQ(static_cast<TTestColumn*>(list->ColumnsObject()->Items(0))->Caption(), u"Name");
    // The key exists, but an empty caption is never replaced.
    EXPECT_EQ(static_cast<TTestColumn*>(list->ColumnsObject()->Items(1))->Caption(), u"");
    // lvBare publishes no Items, so its column keeps its English caption despite its key.
    EXPECT_EQ(static_cast<TTestColumn*>(bare->ColumnsObject()->Items(0))->Caption(), u"Caption");
}

// The root is keyed by its class name and its own name, not as a child of anything.
TEST_F(LocControls, RootCaptionUnderClassAndName)
{
    std::unique_ptr<TTestForm, TFreeDeleter> form(new TTestForm(nullptr));
    form->SetCaption(u"Main window");
    LocalizeComponent(form.get());
    // Without a name the key would be "TTestForm.", and it is not used.
    EXPECT_EQ(form->Caption(), u"Main window");  // no name yet: the root is not translated
    form->SetName(u"frmMain");
    LocalizeComponent(form.get());
    // Now the key is "TTestForm.frmMain".
    EXPECT_EQ(form->Caption(), u"Hauptfenster");

    LocalizeComponent(nullptr);  // nothing happens
}

} // namespace
