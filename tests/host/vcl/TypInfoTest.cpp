/*
 * Tests looking up published properties by name at run time. PropType reports a property's kind
 * for each class. Names match whatever their case, and a property a class does not publish gives
 * tkUnknown. The Get and Set calls read and write values by name, and a call whose kind does not
 * match the property throws EPropertyError.
 */
#include "VclFixture.h"

#include "host/vcl/ExtCtrls.h"
#include "host/vcl/StdCtrls.h"
#include "host/vcl/TypInfo.h"

using namespace kavo::host::vcl;
using kavo::host::vcl::testing::VclTest;

using TypInfoTest = VclTest;

TEST_F(TypInfoTest, PublishedPropertiesByClass)
{
    auto* form = NewForm();
    // The same property name gives different answers on different classes: Caption is published on
    // a label but not on an edit or a frame, and TextHint on an edit but not on a label.
    struct Case {
        TComponent* component;
        const char16_t* property;
        TTypeKind kind;
    } cases[] = {
        {new TLabel(form), u"Caption", TTypeKind::tkUString},
        {new TLabel(form), u"Hint", TTypeKind::tkUString},
        {new TLabel(form), u"TextHint", TTypeKind::tkUnknown},
        {new TButton(form), u"caption", TTypeKind::tkUString},
        {new TCheckBox(form), u"Caption", TTypeKind::tkUString},
        {new TGroupBox(form), u"Caption", TTypeKind::tkUString},
        {new TPanel(form), u"Caption", TTypeKind::tkUString},
        {new TEdit(form), u"TextHint", TTypeKind::tkUString},
        {new TEdit(form), u"Caption", TTypeKind::tkUnknown},
        {new TEdit(form), u"Items", TTypeKind::tkUnknown},
        {new TComboBox(form), u"Items", TTypeKind::tkClass},
        {new TComboBox(form), u"ItemIndex", TTypeKind::tkInteger},
        {new TComboBox(form), u"TextHint", TTypeKind::tkUString},
        {new TRadioGroup(form), u"Items", TTypeKind::tkClass},
        {new TRadioGroup(form), u"ItemIndex", TTypeKind::tkInteger},
        {new TRadioGroup(form), u"Columns", TTypeKind::tkInteger},
        {new TFrame(form), u"Caption", TTypeKind::tkUnknown},
        {new TTimer(form), u"Hint", TTypeKind::tkUnknown},
        {form, u"Caption", TTypeKind::tkUString},
    };
    // On failure only the lengths of the class name and property are printed, not the UTF-16
    // texts.
    for (const Case& c : cases)
        EXPECT_EQ(PropType(c.component, c.property), c.kind) << c.component->ClassName().size() << " "
                                                             << std::u16string(c.property).size();
    // A null instance gives a null property record.
    EXPECT_EQ(GetPropInfo(nullptr, u"Caption"), nullptr);
    form->Free();
}

TEST_F(TypInfoTest, ReadAndWriteByName)
{
    auto* form = NewForm();
    auto* combo = new TComboBox(form);
    combo->SetParent(form);
    combo->Items()->SetText(u"As entered\r\nJoin\r\nBreak");
    SetOrdProp(combo, u"ItemIndex", 2);
    EXPECT_EQ(combo->ItemIndex(), 2);
    // The object property returns the combo's own Items list, so changing a line through it
    // changes the combo. ItemIndex keeps its value of 2.
    auto* items = dynamic_cast<TStrings*>(GetObjectProp(combo, u"Items"));
    ASSERT_EQ(items, combo->Items());
    items->Put(1, u"Zusammenziehen");
    EXPECT_EQ(GetOrdProp(combo, u"ItemIndex"), 2);

    auto* label = new TLabel(form);
    SetStrProp(label, u"Caption", u"Einzug");
    EXPECT_EQ(label->Caption(), u"Einzug");
    SetStrProp(label, u"Hint", u"### Einzug");
    // Written as "Hint" and read back as "hint", so the lookup ignores case.
    EXPECT_EQ(GetStrProp(label, u"hint"), u"### Einzug");

    auto* group = new TRadioGroup(form);
    group->SetParent(form);
    SetOrdProp(group, u"Columns", 3);
    EXPECT_EQ(group->Columns(), 3);

    // A missing property, a string written to an ordinal, and an object read from a string
    // property each throw EPropertyError.
    EXPECT_THROW(GetStrProp(label, u"Items"), EPropertyError);
    EXPECT_THROW(SetStrProp(combo, u"ItemIndex", u"1"), EPropertyError);
    EXPECT_THROW(GetObjectProp(combo, u"TextHint"), EPropertyError);
    form->Free();
}
