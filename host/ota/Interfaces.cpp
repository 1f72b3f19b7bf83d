/*
 * Implements the out-of-line parts of the interface bases: GUID text, self-deleting reference
 * counts, and a process-wide tally of live counted objects. Both bases answer only IInterface.
 */
#include "host/ota/Interfaces.h"

namespace kavo::host::ota {

namespace {

// A function-local static, so the tally exists before any object is constructed.
int64_t& Live()
{
    static int64_t live = 0;
    return live;
}

void AppendHex(String& out, uint32_t value, int digits)
{
    static const char16_t hex[] = u"0123456789ABCDEF";
    // Writes the most significant nibble first: 0xAB with two digits shifts 4 then 0, giving "AB".
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hex[(value >> shift) & 0xF];
}

} // namespace

String TGUID::ToString() const
{
    String s = u"{";
    AppendHex(s, D1, 8);
    s += u'-';
    AppendHex(s, D2, 4);
    s += u'-';
    AppendHex(s, D3, 4);
    s += u'-';
    // The first two bytes of D4 form the fourth group; the other six form the last.
    AppendHex(s, D4[0], 2);
    AppendHex(s, D4[1], 2);
    s += u'-';
    for (int i = 2; i < 8; ++i)
        AppendHex(s, D4[i], 2);
    return s + u"}";
}

TInterfacedObject::TInterfacedObject() { ++Live(); }

TInterfacedObject::~TInterfacedObject() { --Live(); }

HRESULT TInterfacedObject::QueryInterface(const TGUID& IID, void** Obj)
{
    if (QueryInterfaceOf<IInterface>(this, IID, Obj))
        return S_OK;
    *Obj = nullptr;
    return E_NOINTERFACE;
}

int32_t TInterfacedObject::_AddRef() { return ++FRefCount; }

int32_t TInterfacedObject::_Release()
{
    // The result is kept in a local because after delete this the member is gone.
    const int32_t count = --FRefCount;
    if (count == 0)
        delete this;
    return count;
}

int64_t TInterfacedObject::LiveCount() { return Live(); }

HRESULT TNoRefCountObject::QueryInterface(const TGUID& IID, void** Obj)
{
    if (QueryInterfaceOf<IInterface>(this, IID, Obj))
        return S_OK;
    *Obj = nullptr;
    return E_NOINTERFACE;
}

} // namespace kavo::host::ota
