/*
 * Translates a component tree through RTTI. For the root and each named component it owns, it
 * reads published string properties, item lists and column captions by name, and replaces each
 * non-empty text with Tr of a key built from the root's class name, the component's name and a
 * suffix. Missing properties, or properties of the wrong kind, are skipped, so any component may
 * be passed. The current text is Tr's English fallback, so without a German resource a text
 * changes only where a backslash-n expands.
 */
#include "ide/LocControls.h"

#include "ide/Loc.h"
#include "platform/Text.h"
#include "host/vcl/Forms.h"
#include "host/vcl/TypInfo.h"

namespace kavo::ide {

using namespace host::vcl;

namespace {

bool HasProp(const TObject* instance, const String& name, TTypeKind kind)
{
    const TPropInfo* prop = GetPropInfo(instance, name);
    // The kind check keeps GetStrProp and SetStrProp off a same-named property of another type.
    return prop && prop->Kind == kind;
}

bool HasOrdinalProp(const TObject* instance, const String& name)
{
    const TPropInfo* prop = GetPropInfo(instance, name);
    // ItemIndex may be published as an integer or an enumeration; both are read through
    // GetOrdProp.
    return prop && (prop->Kind == TTypeKind::tkInteger || prop->Kind == TTypeKind::tkEnumeration);
}

} // namespace

void TranslateStrProp(TObject* AInstance, const String& APropName, const String& AKey)
{
    if (!HasProp(AInstance, APropName, TTypeKind::tkUString))
        return;
    const String current = GetStrProp(AInstance, APropName);
    // An empty text is skipped, so no key is looked up for it.
    if (current.empty())
        return;
    const String translated = Tr(AKey, current);
    if (translated != current)
        SetStrProp(AInstance, APropName, translated);
}

bool CanTouchItems(TComponent* AControl)
{
    auto* win = dynamic_cast<TWinControl*>(AControl);
    // Non-windowed controls and controls with a handle pass; a windowed control without a handle
    // passes only if it sits on a form.
    if (!win || win->HandleAllocated())
        return true;
    return GetParentForm(win) != nullptr;
}

void TranslateItems(TComponent* AControl, TStrings* AList, const String& AKey)
{
    if (!AList)
        return;
    const bool hasIndex = HasOrdinalProp(AControl, u"ItemIndex");
    // The value -1 stands for no ItemIndex or no selection, and in both cases the restore below is
    // skipped.
    const int64_t index = hasIndex ? GetOrdProp(AControl, u"ItemIndex") : -1;
    bool changed = false;
    for (int i = 0; i < AList->Count(); ++i) {
        const String item = AList->Get(i);
        if (item.empty())
            continue;
        // Example: with key TFmtIndentFrame.cmbIndentComments, item 2 is looked up as
        // TFmtIndentFrame.cmbIndentComments.Item2.
        const String translated = Tr(AKey + u".Item" + platform::IntToStr(i), item);
        if (translated != item) {
            AList->Put(i, translated);
            changed = true;
        }
    }
    // Replacing an item can drop the selection.
    if (changed && hasIndex && index >= 0)
        SetOrdProp(AControl, u"ItemIndex", index);
}

void TranslateItemsProp(TComponent* AControl, const String& AKey)
{
    if (!HasProp(AControl, u"Items", TTypeKind::tkClass))
        return;
    auto* list = dynamic_cast<TStrings*>(GetObjectProp(AControl, u"Items"));
    if (list && CanTouchItems(AControl))
        TranslateItems(AControl, list, AKey);
}

void TranslateColumns(TComponent* AControl, const String& AKey)
{
    if (!HasProp(AControl, u"Columns", TTypeKind::tkClass))
        return;
    auto* columns = dynamic_cast<TCollection*>(GetObjectProp(AControl, u"Columns"));
    if (!columns)
        return;
    for (int i = 0; i < columns->Count(); ++i) {
        TCollectionItem* column = columns->Items(i);
        if (!HasProp(column, u"Caption", TTypeKind::tkUString))
            continue;
        const String caption = GetStrProp(column, u"Caption");
        if (caption.empty())
            continue;
        // Columns are keyed by position, such as key.Column0 for the first column; columns without
        // a Caption string or with an empty one are skipped.
        const String translated = Tr(AKey + u".Column" + platform::IntToStr(i), caption);
        if (translated != caption)
            SetStrProp(column, u"Caption", translated);
    }
}

void LocalizeComponent(TComponent* ARoot)
{
    if (!ARoot)
        return;
    const String className = ARoot->ClassName();
    // The root's own caption is keyed by its class name and its own name, and only when the root
    // is named.
    if (!ARoot->Name().empty())
        TranslateStrProp(ARoot, u"Caption", className + u"." + ARoot->Name());
    // Only components owned by the root are visited; controls owned by anything else keep their
    // texts.
    for (int i = 0; i < ARoot->ComponentCount(); ++i) {
        TComponent* component = ARoot->Components(i);
        if (component->Name().empty())
            continue;
        // The key uses the root's class name, so controls with the same name on different frames
        // get different keys.
        const String key = className + u"." + component->Name();
        TranslateStrProp(component, u"Caption", key);
        TranslateStrProp(component, u"TextHint", key + u".TextHint");
        TranslateStrProp(component, u"Hint", key + u".Hint");
        // Column captions are tried only on components that also publish Items.
        if (HasProp(component, u"Items", TTypeKind::tkClass)) {
            TranslateItemsProp(component, key);
            TranslateColumns(component, key);
        }
    }
}

} // namespace kavo::ide
