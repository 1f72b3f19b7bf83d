#pragma once
// Published properties by name: the small run-time type information that
// walks a component tree by component name and property name (localisation
// reads and writes Caption, Hint, TextHint, Items, ItemIndex and Columns).
//
// A class publishes properties by overriding TObject::FindPublishedProp: it
// looks the name up in its own table (LookupProp) and otherwise asks its base.

#include "host/vcl/Classes.h"

#include <functional>
#include <vector>

namespace kavo::host::vcl {

enum class TTypeKind { tkUnknown, tkInteger, tkEnumeration, tkClass, tkUString };

class TPropInfo {
public:
    String Name;
    TTypeKind Kind = TTypeKind::tkUnknown;
    // The accessors of the property's kind are set; the others stay empty.
    std::function<String(const TObject*)> GetStr;
    std::function<void(TObject*, const String&)> SetStr;
    std::function<int64_t(const TObject*)> GetOrd;
    std::function<void(TObject*, int64_t)> SetOrd;
    std::function<TObject*(const TObject*)> GetObj;
};

// Finds a property by name (ASCII case ignored) in one class's own table.
const TPropInfo* LookupProp(const std::vector<TPropInfo>& table, const String& name);

// Builders for the tables: Obj is the publishing class; get and set are its
// member functions (any return type convertible to the property's type).
template <typename Obj, typename Get, typename Set>
TPropInfo StrProp(const char16_t* name, Get get, Set set)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = TTypeKind::tkUString;
    p.GetStr = [get](const TObject* o) { return String((static_cast<const Obj*>(o)->*get)()); };
    p.SetStr = [set](TObject* o, const String& v) { (static_cast<Obj*>(o)->*set)(v); };
    return p;
}

template <typename Obj, typename Get, typename Set>
TPropInfo OrdProp(const char16_t* name, Get get, Set set)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = TTypeKind::tkInteger;
    p.GetOrd = [get](const TObject* o) { return int64_t((static_cast<const Obj*>(o)->*get)()); };
    p.SetOrd = [set](TObject* o, int64_t v) { (static_cast<Obj*>(o)->*set)(int32_t(v)); };
    return p;
}

template <typename Obj, typename Get>
TPropInfo ObjProp(const char16_t* name, Get get)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = TTypeKind::tkClass;
    p.GetObj = [get](const TObject* o) -> TObject* { return (static_cast<const Obj*>(o)->*get)(); };
    return p;
}

// The body of a class's FindPublishedProp: its own table first, then what
// its base class publishes.
template <typename Base>
const TPropInfo* FindPublishedIn(const std::vector<TPropInfo>& table, const String& name, const Base* self)
{
    if (const TPropInfo* p = LookupProp(table, name))
        return p;
    return self->Base::FindPublishedProp(name);
}

// The published property of that name, or nullptr (also for a null instance).
const TPropInfo* GetPropInfo(const TObject* instance, const String& name);
bool IsPublishedProp(const TObject* instance, const String& name);
TTypeKind PropType(const TObject* instance, const String& name);  // tkUnknown when missing

// Accessors by name. A missing property, or one of another kind, raises
// EPropertyError (reading and writing alike).
String GetStrProp(const TObject* instance, const String& name);
void SetStrProp(TObject* instance, const String& name, const String& value);
int64_t GetOrdProp(const TObject* instance, const String& name);
void SetOrdProp(TObject* instance, const String& name, int64_t value);
TObject* GetObjectProp(const TObject* instance, const String& name);

} // namespace kavo::host::vcl
