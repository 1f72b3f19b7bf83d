#pragma once
// The object model of the component library: TObject, TPersistent, TComponent
// (owner, owned components, names, free notifications, loading), string lists,
// small geometry records and the set type the library's flags use.
//
// Ownership: a component created with an owner belongs to it; the owner frees
// its owned components when it is freed (last created first). Components are
// created with `new` and destroyed with Free() (or FreeAndNil), never with a
// plain delete: Free() first marks the component and everything it owns (and,
// for controls, everything parented in it) as destroying, so that handlers
// reached while the tree comes down see IsDestroying() and do nothing. A
// component without an owner belongs to whoever created it.

#include "host/vcl/SysUtils.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace kavo::host::vcl {

// A set over an enumeration with at most 64 values (Delphi's `set of`).
template <typename E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items)
    {
        for (E e : items)
            FBits |= Bit(e);
    }
    constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(E e) { FBits |= Bit(e); return *this; }
    constexpr TSet& Exclude(E e) { FBits &= ~Bit(e); return *this; }
    constexpr TSet operator+(TSet other) const { TSet r; r.FBits = FBits | other.FBits; return r; }
    constexpr TSet operator-(TSet other) const { TSet r; r.FBits = FBits & ~other.FBits; return r; }
    constexpr TSet operator*(TSet other) const { TSet r; r.FBits = FBits & other.FBits; return r; }
    constexpr bool operator==(const TSet&) const = default;
    constexpr uint64_t Bits() const { return FBits; }
    static constexpr TSet FromBits(uint64_t bits) { TSet r; r.FBits = bits; return r; }

private:
    static constexpr uint64_t Bit(E e) { return uint64_t(1) << unsigned(e); }
    uint64_t FBits = 0;
};

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const TSize&) const = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) { return {left, top, right, bottom}; }
inline TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return {left, top, left + width, top + height};
}
inline TPoint Point(int32_t x, int32_t y) { return {x, y}; }

class TObject;
class TPropInfo;

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The Delphi class name ("TButton", "TStringList", ...); every class of the
    // library and every descendant written against it overrides this.
    virtual String ClassName() const { return u"TObject"; }

    // Published properties by name (see TypInfo.h). A class that publishes
    // properties answers its own and falls back to its base class.
    virtual const TPropInfo* FindPublishedProp(const String& name) const;
};

class TPersistent : public TObject {
public:
    String ClassName() const override { return u"TPersistent"; }

    // Copies Source into this object. The base asks Source to AssignTo this
    // object; when neither side knows the other, EConvertError is raised
    // ("Cannot assign a TFoo to a TBar.", "nil" for a missing source).
    virtual void Assign(TPersistent* Source);

protected:
    virtual void AssignTo(TPersistent* Dest);

private:
    [[noreturn]] void AssignError(TPersistent* Source);
};

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating,
    csFixups, csFreeNotification, csInline, csDesignInstance };
using TComponentState = TSet<TComponentStateFlag>;

class TComponent : public TPersistent {
public:
    // A component created while its owner is loading (see BeginLoad) starts
    // in the loading state too and gets its Loaded() from the owner's EndLoad().
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    String ClassName() const override { return u"TComponent"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;

    // Marks the tree as destroying, then destroys the component.
    void Free();

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return int(FComponents.size()); }
    TComponent* Components(int index) const;  // EListError when out of range
    int ComponentIndex() const;               // index in the owner's list, -1 without owner
    // An owned component with this name (ASCII case ignored), or nullptr.
    TComponent* FindComponent(const String& name) const;
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    const String& Name() const { return FName; }
    // Names are empty or identifiers, unique (ASCII case ignored) among the
    // owner's components; anything else raises EComponentError.
    void SetName(const String& value);
    int64_t Tag = 0;

    TComponentState ComponentState() const { return FComponentState; }
    bool IsDestroying() const { return FComponentState.Contains(csDestroying); }
    bool IsLoading() const { return FComponentState.Contains(csLoading); }

    // Two-way free notification: whichever of the two components is destroyed
    // first, the other gets Notification(it, opRemove) and the link is gone.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);
    // Called when a component is inserted into or removed from this one's
    // owner chain or free-notification links. The base passes it on to every
    // owned component, so siblings hear of each other's removal.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

    // Building a component tree in code stands in for loading it from a form
    // resource: BeginLoad puts the root into the loading state (components
    // created with it as owner follow), EndLoad calls Loaded() on every owned
    // component still loading (depth first, in creation order), then on the root.
    void BeginLoad();
    void EndLoad();

    // Number of components alive in the process; tests use it to prove that
    // the owner model frees everything.
    static int64_t LiveCount();

protected:
    // Clears the loading state; descendants finish their setup here.
    virtual void Loaded();
    // Marks this component and everything it owns as destroying.
    virtual void Destroying();
    void SetComponentStateFlag(TComponentStateFlag flag, bool on);

private:
    void DestroyComponents();
    void UnlinkFreeNotification(TComponent* AComponent);
    void CallLoaded();

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    String FName;
    TComponentState FComponentState;
};

template <typename T>
void FreeAndNil(T*& obj)
{
    T* tmp = obj;
    obj = nullptr;
    if (tmp)
        tmp->Free();
}

// Deleter for std::unique_ptr of components without an owner.
struct TFreeDeleter {
    void operator()(TComponent* c) const { c->Free(); }
};

// Strings with change notification. Text joins the lines with CR LF after each
// line on every host and splits at CR LF, CR and LF (a final line break adds
// no empty line). OnChange fires once per change, and once per bulk change
// (Text, Assign, AddStrings, Clear, or BeginUpdate ... EndUpdate).
class TStrings : public TPersistent {
public:
    String ClassName() const override { return u"TStrings"; }

    virtual int Count() const = 0;
    virtual String Get(int index) const = 0;         // EStringListError when out of range
    virtual void Put(int index, const String& s) = 0;
    virtual void Insert(int index, const String& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    String operator[](int index) const { return Get(index); }
    String Strings(int index) const { return Get(index); }

    int Add(const String& s);
    void AddStrings(const TStrings* strings);
    void AddStrings(const std::vector<String>& strings);
    // Index of the first string equal to s (ASCII case ignored), or -1.
    virtual int IndexOf(const String& s) const;
    void Move(int from, int to);

    String Text() const;
    void SetText(const String& value);
    std::vector<String> ToVector() const;

    void Assign(TPersistent* Source) override;

    // Reads the whole file as UTF-8 (a UTF-8 byte-order mark is skipped;
    // invalid sequences become U+FFFD) and makes it the Text. A file that
    // cannot be read raises the file error (EFOpenError, EReadError) and
    // leaves the list unchanged.
    void LoadFromFile(const String& fileName);

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

protected:
    // Called when the update count goes from 0 to 1 (updating) and back (done).
    virtual void SetUpdateState(bool updating) { (void)updating; }

private:
    int FUpdateCount = 0;
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(std::initializer_list<String> items);
    String ClassName() const override { return u"TStringList"; }

    int Count() const override { return int(FItems.size()); }
    String Get(int index) const override;
    void Put(int index, const String& s) override;
    void Insert(int index, const String& s) override;
    void Delete(int index) override;
    void Clear() override;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool updating) override;
    virtual void Changing();
    virtual void Changed();

private:
    void CheckIndex(int index, int limit) const;
    std::vector<String> FItems;
};

class TCollection;

// One item of a collection. Created with its collection, which owns it and
// frees it; descendants publish their own properties (a list column's Caption).
class TCollectionItem : public TPersistent {
public:
    explicit TCollectionItem(TCollection* ACollection);
    String ClassName() const override { return u"TCollectionItem"; }
    TCollection* Collection() const { return FCollection; }
    int Index() const;  // position in the collection

private:
    TCollection* FCollection;
};

// An owned, ordered list of collection items (list-view columns and the like).
class TCollection : public TPersistent {
public:
    TCollection() = default;
    ~TCollection() override;
    String ClassName() const override { return u"TCollection"; }

    int Count() const { return int(FItems.size()); }
    TCollectionItem* Items(int index) const;  // EListError when out of range
    // A new item of class T at the end.
    template <typename T = TCollectionItem>
    T* Add() { return new T(this); }
    void Clear();

private:
    friend class TCollectionItem;
    std::vector<TCollectionItem*> FItems;
};

} // namespace kavo::host::vcl
