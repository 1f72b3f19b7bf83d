/*
 * Resolves published properties by name through each object's FindPublishedProp chain. It reads or
 * writes them through the stored accessors, after checking that the property exists and has the
 * requested kind.
 */
#include "host/vcl/TypInfo.h"

#include "platform/Text.h"

namespace kavo::host::vcl {

const TPropInfo* LookupProp(const std::vector<TPropInfo>& table, const String& name)
{
    // The scan runs in table order and the first case-insensitive match wins, so a later entry
    // with the same name in one table is never reached.
    for (const TPropInfo& p : table)
        if (platform::SameText(p.Name, name))
            return &p;
    return nullptr;
}

const TPropInfo* GetPropInfo(const TObject* instance, const String& name)
{
    return instance ? instance->FindPublishedProp(name) : nullptr;
}

bool IsPublishedProp(const TObject* instance, const String& name) { return GetPropInfo(instance, name) != nullptr; }

TTypeKind PropType(const TObject* instance, const String& name)
{
    const TPropInfo* p = GetPropInfo(instance, name);
    return p ? p->Kind : TTypeKind::tkUnknown;
}

namespace {

const TPropInfo& Require(const TObject* instance, const String& name, TTypeKind kind)
{
    const TPropInfo* p = GetPropInfo(instance, name);
    if (!p)
        throw EPropertyError(u"Property " + name + u" does not exist");
    // Ordinal requests also accept enumerations, so GetOrdProp and SetOrdProp read and write
    // enumeration properties as integers; string and class requests need an exact kind.
    const bool ordinal = kind == TTypeKind::tkInteger;
    const bool matches = p->Kind == kind || (ordinal && p->Kind == TTypeKind::tkEnumeration);
    if (!matches)
        throw EPropertyError(u"Invalid property type: " + name);
    return *p;
}

} // namespace

String GetStrProp(const TObject* instance, const String& name)
{
    return Require(instance, name, TTypeKind::tkUString).GetStr(instance);
}

void SetStrProp(TObject* instance, const String& name, const String& value)
{
    Require(instance, name, TTypeKind::tkUString).SetStr(instance, value);
}

int64_t GetOrdProp(const TObject* instance, const String& name)
{
    return Require(instance, name, TTypeKind::tkInteger).GetOrd(instance);
}

void SetOrdProp(TObject* instance, const String& name, int64_t value)
{
    Require(instance, name, TTypeKind::tkInteger).SetOrd(instance, value);
}

TObject* GetObjectProp(const TObject* instance, const String& name)
{
    // The ObjProp builder fills only GetObj, so class properties can be read by name but there is
    // no matching setter here.
    return Require(instance, name, TTypeKind::tkClass).GetObj(instance);
}

} // namespace kavo::host::vcl
