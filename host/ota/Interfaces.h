#pragma once
// Reference-counted interfaces identified by GUID, as the IDE's tools
// interface uses them.
//
// Lifetime rules (the same on both sides of the plug-in boundary):
// - An interface is an abstract class deriving virtually from IInterface;
//   its operations are virtual functions in their documented order.
// - Objects count their references (TInterfacedObject) and delete themselves
//   when the count drops to 0. A new object starts at 0; the first IPtr that
//   takes it raises the count to 1.
// - IPtr<T> is the interface variable: copying it adds a reference,
//   destroying or resetting it releases one. Whoever keeps an interface keeps
//   an IPtr; everyone else only borrows.
// - Interface parameters are `const IPtr<T>&`: a caller may pass a new object
//   directly (a temporary IPtr holds it during the call and frees it after,
//   unless the callee kept a reference). Results are IPtr values.
// - Objects owned elsewhere (components, which their owner frees) implement
//   interfaces without counting: TNoRefCountObject.
// - Interfaces are asked for by GUID with QueryInterface, or with Supports,
//   which gives the result as an IPtr.
// Everything runs on the main thread; the counts are not atomic.

#include <compare>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace kavo::host::ota {

using String = std::u16string;
using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    uint8_t D4[8] = {};

    constexpr bool operator==(const TGUID&) const = default;

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; a malformed text does not compile.
    static consteval TGUID Parse(const char* text);
    // The same form in capitals.
    String ToString() const;
};

namespace detail {

consteval int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    throw "not a hexadecimal digit";
}

consteval uint32_t HexAt(const char* text, int at, int digits)
{
    uint32_t v = 0;
    for (int i = 0; i < digits; ++i)
        v = v * 16 + uint32_t(HexDigit(text[at + i]));
    return v;
}

} // namespace detail

consteval TGUID TGUID::Parse(const char* text)
{
    constexpr int dashes[] = {9, 14, 19, 24};
    if (text[0] != '{' || text[37] != '}' || text[38] != '\0')
        throw "a GUID is written {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    for (int d : dashes)
        if (text[d] != '-')
            throw "a GUID is written {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    TGUID g;
    g.D1 = detail::HexAt(text, 1, 8);
    g.D2 = uint16_t(detail::HexAt(text, 10, 4));
    g.D3 = uint16_t(detail::HexAt(text, 15, 4));
    g.D4[0] = uint8_t(detail::HexAt(text, 20, 2));
    g.D4[1] = uint8_t(detail::HexAt(text, 22, 2));
    for (int i = 0; i < 6; ++i)
        g.D4[2 + i] = uint8_t(detail::HexAt(text, 25 + 2 * i, 2));
    return g;
}

class IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{00000000-0000-0000-C000-000000000046}");

    // S_OK with *Obj set (and a reference added) when the object implements
    // the interface; E_NOINTERFACE with *Obj = nullptr otherwise. *Obj points
    // to the object as the C++ interface type of that GUID (the interfaces
    // share IInterface as a virtual base, so the pointer is not an
    // IInterface*): only the caller who asked for a GUID knows how to use it.
    virtual HRESULT QueryInterface(const TGUID& IID, void** Obj) = 0;
    virtual int32_t _AddRef() = 0;
    virtual int32_t _Release() = 0;

protected:
    virtual ~IInterface() = default;
};

template <class T>
class IPtr {
public:
    IPtr() = default;
    IPtr(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    IPtr(U* raw) : FPtr(raw)
    {
        if (FPtr)
            FPtr->_AddRef();
    }
    IPtr(const IPtr& other) : IPtr(other.FPtr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    IPtr(const IPtr<U>& other) : IPtr(other.get())
    {
    }
    IPtr(IPtr&& other) noexcept : FPtr(std::exchange(other.FPtr, nullptr)) {}
    ~IPtr() { reset(); }

    IPtr& operator=(IPtr other) noexcept
    {
        std::swap(FPtr, other.FPtr);
        return *this;
    }

    // Takes over a reference the caller already holds (no reference added).
    static IPtr Attach(T* raw)
    {
        IPtr p;
        p.FPtr = raw;
        return p;
    }

    void reset()
    {
        if (T* p = std::exchange(FPtr, nullptr))
            p->_Release();
    }
    T* get() const { return FPtr; }
    T* operator->() const { return FPtr; }
    T& operator*() const { return *FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }

    // Identity of the object behind the interface, as Delphi compares interface variables.
    template <class U>
    bool operator==(const IPtr<U>& other) const
    {
        return static_cast<const IInterface*>(FPtr) == static_cast<const IInterface*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return FPtr == nullptr; }

private:
    T* FPtr = nullptr;
};

// Asks obj for the interface iid; out holds the result (empty on failure).
// T is the C++ type of that interface (one type may answer more than one GUID).
template <class T>
bool Supports(IInterface* obj, const TGUID& iid, IPtr<T>& out)
{
    out.reset();
    void* p = nullptr;
    if (!obj || obj->QueryInterface(iid, &p) != S_OK || !p)
        return false;
    out = IPtr<T>::Attach(static_cast<T*>(p));
    return true;
}

template <class T>
bool Supports(IInterface* obj, IPtr<T>& out)
{
    return Supports(obj, T::IID, out);
}

template <class U, class T>
bool Supports(const IPtr<U>& obj, IPtr<T>& out)
{
    return Supports(static_cast<IInterface*>(obj.get()), T::IID, out);
}

template <class U, class T>
bool Supports(const IPtr<U>& obj, const TGUID& iid, IPtr<T>& out)
{
    return Supports(static_cast<IInterface*>(obj.get()), iid, out);
}

// For implementations of QueryInterface: answers iid when it is the IID of
// one of Intfs, adding a reference. Use:
//   return QueryInterfaceOf<IFoo, IBar>(this, IID, Obj) ? S_OK : Base::QueryInterface(IID, Obj);
template <class... Intfs, class Self>
bool QueryInterfaceOf(Self* self, const TGUID& iid, void** obj)
{
    bool found = false;
    auto tryOne = [&]<class I>() {
        if (!found && iid == I::IID) {
            *obj = static_cast<I*>(self);
            found = true;
        }
    };
    (tryOne.template operator()<Intfs>(), ...);
    if (found)
        self->_AddRef();
    return found;
}

// The reference-counted base object. It answers IInterface only; classes
// that implement more override QueryInterface with QueryInterfaceOf.
class TInterfacedObject : public virtual IInterface {
public:
    TInterfacedObject(const TInterfacedObject&) = delete;
    TInterfacedObject& operator=(const TInterfacedObject&) = delete;

    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    int32_t _AddRef() override;
    int32_t _Release() override;
    int32_t RefCount() const { return FRefCount; }

    // Reference-counted objects alive in the process; tests prove with it
    // that every object was released.
    static int64_t LiveCount();

protected:
    TInterfacedObject();
    ~TInterfacedObject() override;

private:
    int32_t FRefCount = 0;
};

// For objects whose lifetime belongs to someone else (a component and its
// owner): references are not counted and never free the object.
class TNoRefCountObject : public virtual IInterface {
public:
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
};

} // namespace kavo::host::ota
