/*
 * Implements the component tree, string lists and collections. A TComponent owns its children in
 * FComponents, frees them when it is destroyed, and broadcasts opInsert and opRemove down the tree
 * through Notification. Free-notification links sit in both components' FFreeNotifies, so
 * destroying either side unlinks and tells the other. TStrings builds Add, Move, Text and Assign
 * on the abstract Get, Insert and Delete. Nested BeginUpdate and EndUpdate calls let TStringList
 * fire OnChanging and OnChange once per batch. A TCollection owns its items and deletes them in
 * Clear.
 */
#include "host/vcl/Classes.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "host/vcl/TypInfo.h"

#include <algorithm>

namespace kavo::host::vcl {

namespace {

// Counts components constructed and not yet destroyed; LiveCount reports it.
int64_t gLiveComponents = 0;

String ListIndexMessage(int index) { return u"List index out of bounds (" + platform::IntToStr(index) + u")"; }

bool IsValidIdent(const String& s)
{
    if (s.empty())
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        // A letter or underscore may start the name, but digits are allowed only after the first
        // character, so "Button1" passes and "1Button" fails.
        const bool ok = c == u'_' || platform::IsUnicodeLetter(c) || (i > 0 && platform::IsUnicodeDigit(c));
        if (!ok)
            return false;
    }
    return true;
}

template <typename T>
void EraseOne(std::vector<T*>& list, T* item)
{
    // Removes only the first match.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

} // namespace

// ---------------------------------------------------------------- TObject

const TPropInfo* TObject::FindPublishedProp(const String&) const { return nullptr; }

// ------------------------------------------------------------- TPersistent

void TPersistent::Assign(TPersistent* Source)
{
    if (Source) {
        // Assign delegates to the source's AssignTo, so a source class can copy itself into
        // destinations that do not know it; a null source raises.
        Source->AssignTo(this);
        return;
    }
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest)
{
    // The default reaches back to the destination's AssignError, so an unsupported pair raises
    // with both class names.
    Dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* Source)
{
    const String sourceName = Source ? Source->ClassName() : String(u"nil");
    throw EConvertError(u"Cannot assign a " + sourceName + u" to a " + ClassName() + u".");
}

// -------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* AOwner)
{
    ++gLiveComponents;
    if (AOwner) {
        // A child created while its owner loads starts in csLoading, so CallLoaded later runs its
        // Loaded.
        if (AOwner->IsLoading())
            FComponentState.Include(csLoading);
        AOwner->InsertComponent(this);
    }
}

TComponent::~TComponent()
{
    // Marks the whole subtree as destroying before anything is torn down, unless Free already did.
    if (!IsDestroying())
        Destroying();
    // Each partner is popped before it is told. The base Notification on the partner then calls
    // RemoveFreeNotification, which finds nothing left to erase here.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        other->UnlinkFreeNotification(this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
    --gLiveComponents;
}

int64_t TComponent::LiveCount() { return gLiveComponents; }

void TComponent::Free()
{
    if (!IsDestroying())
        Destroying();
    delete this;
}

void TComponent::Destroying()
{
    if (IsDestroying())
        return;
    // The flag is set before recursing, and the early return stops repeat walks when a child's
    // Free calls Destroying again.
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents)
        c->Destroying();
}

void TComponent::SetComponentStateFlag(TComponentStateFlag flag, bool on)
{
    if (on)
        FComponentState.Include(flag);
    else
        FComponentState.Exclude(flag);
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        // Frees from the back, most recently inserted first.
        TComponent* c = FComponents.back();
        FComponents.pop_back();
        // Clearing FOwner before Free keeps the child's destructor from calling RemoveComponent on
        // this list while it is being emptied.
        c->FOwner = nullptr;
        c->Free();
    }
}

TComponent* TComponent::Components(int index) const
{
    // Throws EListError for any index outside 0..ComponentCount()-1.
    if (index < 0 || index >= ComponentCount())
        throw EListError(ListIndexMessage(index));
    return FComponents[size_t(index)];
}

int TComponent::ComponentIndex() const
{
    if (!FOwner)
        return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

TComponent* TComponent::FindComponent(const String& name) const
{
    // Unnamed components are never found; names match without regard to case through SameText.
    if (name.empty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (platform::SameText(c->FName, name))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    // Names are unique per owner, compared without case, while unnamed components may repeat. A
    // component with another owner is moved, and its old owner is told of the removal first.
    if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
        throw EComponentError(u"A component named " + AComponent->FName + u" already exists.");
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    // Ignores components owned elsewhere; the owner is notified while the component is still in
    // its list.
    if (AComponent->FOwner != this)
        return;
    Notification(AComponent, opRemove);
    EraseOne(FComponents, AComponent);
    AComponent->FOwner = nullptr;
}

void TComponent::SetName(const String& value)
{
    if (value == FName)
        return;
    // An empty name is allowed and skips the uniqueness check; any other name must be an
    // identifier that no sibling holds.
    if (!value.empty() && !IsValidIdent(value))
        throw EComponentError(u"\"" + value + u"\" is not a valid component name.");
    if (FOwner && !value.empty()) {
        TComponent* other = FOwner->FindComponent(value);
        if (other && other != this)
            throw EComponentError(u"A component named " + value + u" already exists.");
    }
    FName = value;
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    // Links both directions, each once, so whichever of the two is destroyed first tells the
    // other.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
        AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent)
        return;
    UnlinkFreeNotification(AComponent);
    AComponent->UnlinkFreeNotification(this);
}

void TComponent::UnlinkFreeNotification(TComponent* AComponent)
{
    EraseOne(FFreeNotifies, AComponent);
    if (FFreeNotifies.empty())
        FComponentState.Exclude(csFreeNotification);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    // A removed component also loses any free-notification link with this one, so no stale pointer
    // to it remains here.
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    // Copy: a receiver may free components of this list while it is told.
    const std::vector<TComponent*> owned = FComponents;
    // Forwards newest first, skipping the subject itself and any child freed by an earlier
    // receiver.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        TComponent* c = *it;
        if (c != AComponent && std::find(FComponents.begin(), FComponents.end(), c) != FComponents.end())
            c->Notification(AComponent, Operation);
    }
}

void TComponent::BeginLoad() { FComponentState.Include(csLoading); }

void TComponent::EndLoad() { CallLoaded(); }

void TComponent::CallLoaded()
{
    // Children finish loading before their owner; Loaded runs only while csLoading is set, and the
    // base Loaded clears it.
    for (size_t i = 0; i < FComponents.size(); ++i)
        FComponents[i]->CallLoaded();
    if (IsLoading())
        Loaded();
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

const TPropInfo* TComponent::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {
        StrProp<TComponent>(u"Name", &TComponent::Name, &TComponent::SetName),
    };
    return FindPublishedIn<TPersistent>(table, name, this);
}

// ---------------------------------------------------------------- TStrings

int TStrings::Add(const String& s)
{
    // Appends by inserting at Count() and returns that index, e.g. 3 for a list of three.
    const int index = Count();
    Insert(index, s);
    return index;
}

void TStrings::AddStrings(const TStrings* strings)
{
    if (!strings)
        return;
    const std::vector<String> items = strings->ToVector();  // strings may be this list
    AddStrings(items);
}

void TStrings::AddStrings(const std::vector<String>& strings)
{
    // One update bracket surrounds all the adds, so a TStringList fires one OnChanging and
    // OnChange pair; EndUpdate runs even if an add throws.
    BeginUpdate();
    try {
        for (const String& s : strings)
            Add(s);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

int TStrings::IndexOf(const String& s) const
{
    // Returns the first match without regard to case, or -1.
    for (int i = 0; i < Count(); ++i)
        if (platform::SameText(Get(i), s))
            return i;
    return -1;
}

void TStrings::Move(int from, int to)
{
    if (from == to)
        return;
    // Move deletes and then inserts, so to counts in the shortened list: moving 0 to 2 in A,B,C
    // gives B,C,A.
    BeginUpdate();
    const String s = Get(from);
    Delete(from);
    Insert(to, s);
    EndUpdate();
}

String TStrings::Text() const
{
    String result;
    for (int i = 0; i < Count(); ++i) {
        result += Get(i);
        // Every line, the last included, ends with CR LF; an empty list gives an empty string.
        result += u"\r\n";
    }
    return result;
}

void TStrings::SetText(const String& value)
{
    BeginUpdate();
    try {
        // Clear and the adds share one update bracket.
        Clear();
        for (const String& line : platform::SplitLines(value))
            Add(line);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::vector<String> TStrings::ToVector() const
{
    std::vector<String> result;
    result.reserve(size_t(Count()));
    for (int i = 0; i < Count(); ++i)
        result.push_back(Get(i));
    return result;
}

void TStrings::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TStrings*>(Source)) {
        // Assigning a list to itself leaves it unchanged.
        if (source == this)
            return;
        const std::vector<String> items = source->ToVector();
        BeginUpdate();
        try {
            Clear();
            AddStrings(items);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    // Other sources take the TPersistent path, where a null source raises.
    TPersistent::Assign(Source);
}

void TStrings::LoadFromFile(const String& fileName)
{
    const platform::Bytes bytes = platform::ReadAllBytes(fileName);
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A UTF-8 byte order mark is stripped, and invalid bytes decode with replacement.
    if (view.size() >= 3 && view.substr(0, 3) == "\xEF\xBB\xBF")
        view.remove_prefix(3);
    SetText(*platform::DecodeUtf8(view, platform::Utf8Fallback::Replace));
}

void TStrings::BeginUpdate()
{
    // Only the outermost BeginUpdate calls SetUpdateState(true); nested calls just count.
    if (FUpdateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    // An EndUpdate at count zero is ignored; only the call closing the outermost bracket calls
    // SetUpdateState(false).
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

// ------------------------------------------------------------- TStringList

TStringList::TStringList(std::initializer_list<String> items) : FItems(items) {}

void TStringList::CheckIndex(int index, int limit) const
{
    // limit is Count() for access and Count()+1 for Insert, which may append.
    if (index < 0 || index >= limit)
        throw EStringListError(ListIndexMessage(index));
}

String TStringList::Get(int index) const
{
    CheckIndex(index, Count());
    return FItems[size_t(index)];
}

void TStringList::Put(int index, const String& s)
{
    CheckIndex(index, Count());
    Changing();
    FItems[size_t(index)] = s;
    Changed();
}

void TStringList::Insert(int index, const String& s)
{
    CheckIndex(index, Count() + 1);
    Changing();
    FItems.insert(FItems.begin() + index, s);
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    Changing();
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list fires no events.
    if (FItems.empty())
        return;
    Changing();
    FItems.clear();
    Changed();
}

void TStringList::SetUpdateState(bool updating)
{
    // Entering an update fires OnChanging once and leaving it fires OnChange once. These stand in
    // for the per-item events that Changing and Changed suppress while UpdateCount() is non-zero.
    if (updating) {
        if (OnChanging)
            OnChanging(this);
    } else if (OnChange) {
        OnChange(this);
    }
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

// ---------------------------------------------------------- TCollection

TCollectionItem::TCollectionItem(TCollection* ACollection) : FCollection(ACollection)
{
    // The item adds itself to its collection, which then owns it and deletes it in Clear.
    if (FCollection)
        FCollection->FItems.push_back(this);
}

int TCollectionItem::Index() const
{
    if (!FCollection)
        return -1;
    const auto& items = FCollection->FItems;
    return int(std::find(items.begin(), items.end(), this) - items.begin());
}

TCollection::~TCollection() { Clear(); }

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(ListIndexMessage(index));
    return FItems[size_t(index)];
}

void TCollection::Clear()
{
    while (!FItems.empty()) {
        // The item is popped before delete, so it is out of the list while its destructor runs.
        TCollectionItem* item = FItems.back();
        FItems.pop_back();
        delete item;
    }
}

} // namespace kavo::host::vcl
