/*
 * Implements the in-memory current-user registry: a tree of TRegKey nodes held by one process-wide
 * TRegistryHive, and TRegistry objects that resolve paths against it. Each TRegistry operation
 * checks that its root is HKEY_CURRENT_USER and counts one read or write against the hive's fault
 * counters. It then walks the tree, matching names without case. Changes call Changed, which
 * rewrites the whole tree through Dump once AttachFile has set a backing file; AttachFile reads
 * that file back through Parse, so Dump and Parse must stay inverse. A TRegistry keeps only the
 * path of its open key, so a key deleted meanwhile simply stops being found.
 */
#include "host/win/Registry.h"

#include "platform/Encoding.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>

namespace kavo::host::win {

namespace {

// Splits on backslashes and drops empty parts, so leading, trailing and doubled separators vanish:
// "\A\\B\" gives {"A","B"}, and an empty path gives no parts. The loop runs while start <= size so
// that the last part, which ends at size, is still taken.
std::vector<String> SplitPath(const String& path)
{
    std::vector<String> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(u'\\', start);
        if (end == String::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Inverse of SplitPath for non-empty parts; an empty vector gives the empty string, which FindKey
// and CreateKey treat as the root.
String JoinPath(const std::vector<String>& parts)
{
    String out;
    for (const String& p : parts) {
        if (!out.empty())
            out += u'\\';
        out += p;
    }
    return out;
}

// Linear search with SameText, so the first child whose name matches without case wins; the stored
// name keeps its original spelling.
TRegKey* ChildKey(TRegKey& key, const String& name)
{
    for (auto& k : key.Keys)
        if (platform::SameText(k->Name, name))
            return k.get();
    return nullptr;
}

// Same case-insensitive linear search as ChildKey, over the values of one key.
TRegValue* FindValue(TRegKey& key, const String& name)
{
    for (TRegValue& v : key.Values)
        if (platform::SameText(v.Name, name))
            return &v;
    return nullptr;
}

// ---- text form --------------------------------------------------------

void AppendHex4(String& out, char16_t c)
{
    // Always writes four uppercase digits, most significant first: 0x1F becomes "001F".
    static const char16_t digits[] = u"0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(c >> shift) & 0xF];
}

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Quoted text: backslash escapes for \, " and every control character or
// surrogate half (\uXXXX); everything else literal.
String Quote(const String& s)
{
    String out = u"\"";
    for (char16_t c : s) {
        if (c == u'\\' || c == u'"') {
            out += u'\\';
            out += c;
        } else if (c < 0x20 || c == 0x7F || IsSurrogate(c)) {
            out += u"\\u";
            AppendHex4(out, c);
        } else {
            out += c;
        }
    }
    return out + u"\"";
}

// Key names cannot hold "\"; "]", "%", control characters and surrogate
// halves are written as %XXXX.
String EscapeKeyName(const String& s)
{
    String out;
    for (char16_t c : s) {
        // ']' is escaped because Parse recognises a header by its final ']', and '%' because it
        // starts an escape; backslash is left alone because it separates the parts of a path.
        if (c == u']' || c == u'%' || c < 0x20 || c == 0x7F || IsSurrogate(c)) {
            out += u'%';
            AppendHex4(out, c);
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<char16_t> ParseHex4(const String& s, size_t at)
{
    // Fails when fewer than four units remain or any of them is not a hex digit; either letter
    // case is accepted.
    if (at + 4 > s.size())
        return std::nullopt;
    char16_t v = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const char16_t c = s[i];
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else
            return std::nullopt;
        // Four hex digits fill exactly 16 bits, so the cast drops nothing.
        v = char16_t(v * 16 + d);
    }
    return v;
}

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
std::optional<String> Unquote(const String& s, size_t& pos)
{
    if (pos >= s.size() || s[pos] != u'"')
        return std::nullopt;
    String out;
    for (size_t i = pos + 1; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'"') {
            pos = i + 1;
            return out;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash as the last unit is an unfinished escape.
        if (++i >= s.size())
            return std::nullopt;
        if (s[i] == u'\\' || s[i] == u'"') {
            out += s[i];
        } else if (s[i] == u'u') {
            auto v = ParseHex4(s, i + 1);
            if (!v)
                return std::nullopt;
            out += *v;
            // Skips the four hex digits; the loop's ++i then moves past the last one.
            i += 4;
        } else {
            return std::nullopt;
        }
    }
    // Reaching the end without a closing quote is malformed.
    return std::nullopt;
}

std::optional<String> UnescapeKeyName(const String& s)
{
    String out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != u'%') {
            out += s[i];
            continue;
        }
        // Every % must be followed by four hex digits; a bare or short % rejects the whole header.
        auto v = ParseHex4(s, i + 1);
        if (!v)
            return std::nullopt;
        out += *v;
        i += 4;
    }
    return out;
}

// Writes a header for every key but the root, and for the root only when it holds values, so an
// empty tree dumps to an empty string and a root with values gets "[]". Values precede subkeys, so
// Parse always meets a value after its own key's header. Example: key A holding dword x=5, with
// child B, gives the lines [A], "x"=dword:5 and [A\B].
void DumpKey(const TRegKey& key, const String& path, bool isRoot, String& out)
{
    if (!isRoot || !key.Values.empty())
        out += u"[" + path + u"]\n";
    for (const TRegValue& v : key.Values) {
        out += Quote(v.Name) + u"=";
        if (v.Type == REG_DWORD)
            out += u"dword:" + platform::IntToStr(v.Dword) + u"\n";
        else if (v.Type == REG_EXPAND_SZ)
            out += u"expand_sz:" + Quote(v.Text) + u"\n";
        else
            out += u"sz:" + Quote(v.Text) + u"\n";
    }
    for (const auto& k : key.Keys) {
        const String name = EscapeKeyName(k->Name);
        // Only the child's own name is escaped; the joining backslash stays literal so that Parse
        // can split on it before unescaping.
        DumpKey(*k, path.empty() ? name : path + u"\\" + name, false, out);
    }
}

} // namespace

// ---- TRegistryHive ----------------------------------------------------

const TRegKey* TRegistryHive::FindKey(const String& path) const
{
    // Shares the non-const walk; the result is handed back as const.
    return const_cast<TRegistryHive*>(this)->FindKey(path);
}

TRegKey* TRegistryHive::FindKey(const String& path)
{
    // An empty path yields the root itself.
    TRegKey* key = &FRoot;
    for (const String& part : SplitPath(path)) {
        key = ChildKey(*key, part);
        if (!key)
            return nullptr;
    }
    return key;
}

// Existing parts are reused, matched without case, so creating "software\kavo" under an existing
// "Software" keeps that spelling; only missing parts take the spelling given here. An empty path
// returns the root.
TRegKey* TRegistryHive::CreateKey(const String& path)
{
    TRegKey* key = &FRoot;
    for (const String& part : SplitPath(path)) {
        TRegKey* child = ChildKey(*key, part);
        if (!child) {
            key->Keys.push_back(std::make_unique<TRegKey>());
            child = key->Keys.back().get();
            child->Name = part;
        }
        key = child;
    }
    return key;
}

bool TRegistryHive::DeleteKey(const String& path)
{
    // The parent is found by the path without its last part. An empty path has no last part, so
    // the root is never deleted.
    std::vector<String> parts = SplitPath(path);
    if (parts.empty())
        return false;
    const String last = parts.back();
    parts.pop_back();
    TRegKey* parent = FindKey(JoinPath(parts));
    if (!parent)
        return false;
    auto it = std::find_if(parent->Keys.begin(), parent->Keys.end(),
                           [&](const auto& k) { return platform::SameText(k->Name, last); });
    if (it == parent->Keys.end())
        return false;
    // Erasing the unique_ptr frees the whole subtree; raw pointers into it dangle, which is why
    // TRegistry keeps paths and looks keys up again each time.
    parent->Keys.erase(it);
    return true;
}

// Frees every key; the faults and the backing file stay as they are, and nothing is written to the
// file.
void TRegistryHive::Clear()
{
    FRoot = TRegKey{};
}

// An inactive fault always passes. An active one lets Remaining operations pass and then fails
// every later call until cleared: with afterCount 2, calls one and two pass and call three onward
// fails.
bool TRegistryHive::Pass(Fault& fault)
{
    if (!fault.Active)
        return true;
    if (fault.Remaining > 0) {
        --fault.Remaining;
        return true;
    }
    return false;
}

// A negative count is clamped to 0, so the very next operation fails.
void TRegistryHive::InjectReadFailure(int afterCount) { FReadFault = {true, std::max(afterCount, 0)}; }
void TRegistryHive::InjectWriteFailure(int afterCount) { FWriteFault = {true, std::max(afterCount, 0)}; }
void TRegistryHive::ClearFailures() { FReadFault = {}; FWriteFault = {}; }
bool TRegistryHive::PassRead() { return Pass(FReadFault); }
bool TRegistryHive::PassWrite() { return Pass(FWriteFault); }

void TRegistryHive::AttachFile(const String& fileName)
{
    // The new tree is built in a local first, so when decoding or parsing fails and EReadError is
    // thrown, FRoot and FFileName keep their old values. A missing file attaches an empty tree
    // without creating the file; the next Changed writes it.
    TRegKey loaded;
    if (platform::FileExists(fileName)) {
        const platform::Bytes bytes = platform::ReadAllBytes(fileName);
        auto text = platform::DecodeUtf8Strict(bytes);
        std::optional<TRegKey> parsed = text ? Parse(*text) : std::nullopt;
        if (!parsed)
            throw platform::EReadError(u"The registry file " + fileName + u" is damaged.");
        loaded = std::move(*parsed);
    }
    FRoot = std::move(loaded);
    FFileName = fileName;
}

void TRegistryHive::DetachFile()
{
    // Keeps the tree in memory; it only stops later writes to the file.
    FFileName.clear();
}

void TRegistryHive::Changed()
{
    if (FFileName.empty())
        return;
    // The whole tree is rewritten on every change, so the file always holds one complete Dump.
    const platform::Bytes bytes = platform::EncodeUtf8(Dump());
    platform::WriteAllBytesAtomic(FFileName, bytes);
}

String TRegistryHive::DumpTree(const TRegKey& root)
{
    String out;
    DumpKey(root, u"", true, out);
    return out;
}

std::optional<TRegKey> TRegistryHive::Parse(const String& text)
{
    // Builds into a scratch hive so that CreateKey can be reused for headers; each header moves
    // the current key, and value lines before any header land on the root. Only blank lines are
    // skipped; other lines are not trimmed, so a value line with leading spaces is malformed.
    TRegistryHive hive;
    TRegKey* current = &hive.FRoot;
    for (const String& line : platform::SplitLines(text)) {
        if (platform::Trim(line).empty())
            continue;
        if (line.front() == u'[') {
            if (line.back() != u']')
                return std::nullopt;
            std::vector<String> parts;
            // The brackets are stripped and the path is split on backslashes first; each part is
            // unescaped only afterwards.
            for (const String& raw : SplitPath(line.substr(1, line.size() - 2))) {
                auto name = UnescapeKeyName(raw);
                if (!name)
                    return std::nullopt;
                parts.push_back(*name);
            }
            // A repeated header reopens the same key; duplicates are rejected only for values.
            current = hive.CreateKey(JoinPath(parts));
            continue;
        }
        size_t pos = 0;
        auto name = Unquote(line, pos);
        if (!name || pos >= line.size() || line[pos] != u'=')
            return std::nullopt;
        const String rest = line.substr(pos + 1);
        TRegValue value;
        value.Name = *name;
        if (rest.starts_with(u"dword:")) {
            const String digits = rest.substr(6);
            // At most ten digits keeps the number below 10^10, which cannot overflow uint64_t; the
            // range check then rejects anything above 4294967295. No sign is accepted.
            if (digits.empty() || digits.size() > 10 ||
                !std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
                return std::nullopt;
            uint64_t v = 0;
            for (char16_t c : digits)
                v = v * 10 + uint64_t(c - u'0');
            if (v > 0xFFFFFFFFu)
                return std::nullopt;
            value.Type = REG_DWORD;
            value.Dword = uint32_t(v);
        } else {
            size_t at;
            if (rest.starts_with(u"sz:")) {
                value.Type = REG_SZ;
                at = 3;
            } else if (rest.starts_with(u"expand_sz:")) {
                value.Type = REG_EXPAND_SZ;
                at = 10;
            } else {
                return std::nullopt;
            }
            auto data = Unquote(rest, at);
            // The closing quote must end the line; any text after it is rejected.
            if (!data || at != rest.size())
                return std::nullopt;
            value.Text = *data;
        }
        // A second value of the same name in one key, compared without case, makes the whole text
        // malformed.
        if (FindValue(*current, value.Name))
            return std::nullopt;
        current->Values.push_back(std::move(value));
    }
    // Only the tree is moved out; the scratch hive's faults and file name are discarded.
    return std::move(hive.FRoot);
}

TRegistryHive& CurrentUserHive()
{
    // Function-local static: one hive for the whole process, built on first use.
    static TRegistryHive hive;
    return hive;
}

void ResetRegistry()
{
    // The backing file keeps its content: detaching stops later writes, and Clear never writes.
    TRegistryHive& hive = CurrentUserHive();
    hive.DetachFile();
    hive.ClearFailures();
    hive.Clear();
}

// ---- TRegistry --------------------------------------------------------

TRegistry::TRegistry(DWORD AAccess) : FAccess(AAccess) {}

// CloseKey only resets fields; the hive is not touched.
TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY value)
{
    // Closing first keeps a path opened under one root from being used under another.
    CloseKey();
    FRootKey = value;
}

String TRegistry::CurrentPath() const { return FOpen ? FPath : String(); }

// A leading backslash makes the key absolute; otherwise its parts are appended to the open key's
// path. With FPath "Software\Kavo", "Tools" resolves to "Software\Kavo\Tools", "\Tools" resolves
// to "Tools", and "" resolves to the open key itself.
String TRegistry::Resolve(const String& key) const
{
    if (!key.empty() && key.front() == u'\\')
        return JoinPath(SplitPath(key));
    std::vector<String> parts = FOpen ? SplitPath(FPath) : std::vector<String>{};
    for (String& p : SplitPath(key))
        parts.push_back(std::move(p));
    return JoinPath(parts);
}

bool TRegistry::OpenKey(const String& Key, bool CanCreate)
{
    // Write access means the KEY_SET_VALUE or KEY_CREATE_SUB_KEY bit is set, so KEY_WRITE and
    // KEY_ALL_ACCESS count as writes and KEY_READ does not.
    const bool write = (FAccess & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0;
    const String path = Resolve(Key);
    TRegistryHive& hive = CurrentUserHive();
    if (!HiveRoot())
        return false;
    // One operation is counted, as a write or a read depending on access, before the lookup; when
    // it fails, any key opened earlier stays open.
    if (write ? !hive.PassWrite() : !hive.PassRead())
        return false;
    if (!hive.FindKey(path)) {
        if (!CanCreate || !write)
            return false;
        // Creating the missing key is covered by the write already counted.
        hive.CreateKey(path);
        hive.Changed();
    }
    // The previous key is closed only once the new one is known to open.
    CloseKey();
    FOpen = true;
    FWritable = write;
    FPath = path;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const String& Key)
{
    const String path = Resolve(Key);
    TRegistryHive& hive = CurrentUserHive();
    if (!HiveRoot() || !hive.PassRead() || !hive.FindKey(path))
        return false;
    CloseKey();
    // Overwrites FAccess, so later OpenKey calls on this object also open read-only until
    // SetAccess.
    FAccess = KEY_READ;
    FOpen = true;
    FWritable = false;
    FPath = path;
    return true;
}

void TRegistry::CloseKey()
{
    FOpen = false;
    FWritable = false;
    FPath.clear();
}

bool TRegistry::CreateKey(const String& Key)
{
    TRegistryHive& hive = CurrentUserHive();
    // Needs neither an open key nor write bits in FAccess, only a passing write check; the created
    // key is not opened.
    if (!HiveRoot() || !hive.PassWrite())
        return false;
    hive.CreateKey(Resolve(Key));
    hive.Changed();
    return true;
}

bool TRegistry::DeleteKey(const String& Key)
{
    TRegistryHive& hive = CurrentUserHive();
    // A write is counted even when the key then turns out not to exist. Deleting the open key
    // leaves this object open on a path that ReadableKey no longer finds.
    if (!HiveRoot() || !hive.PassWrite())
        return false;
    const String path = Resolve(Key);
    if (!hive.DeleteKey(path))
        return false;
    hive.Changed();
    return true;
}

bool TRegistry::KeyExists(const String& Key)
{
    TRegistryHive& hive = CurrentUserHive();
    return HiveRoot() && hive.PassRead() && hive.FindKey(Resolve(Key)) != nullptr;
}

TRegKey* TRegistry::ReadableKey()
{
    TRegistryHive& hive = CurrentUserHive();
    // Counts one read even when the key is then missing; each value reader goes through here once,
    // so each read call costs one fault count.
    if (!FOpen || !HiveRoot() || !hive.PassRead())
        return nullptr;
    return hive.FindKey(FPath);
}

bool TRegistry::HasSubKeys()
{
    const TRegKey* key = ReadableKey();
    return key && !key->Keys.empty();
}

std::vector<String> TRegistry::GetKeyNames()
{
    std::vector<String> names;
    // Names come in creation order with their stored spelling; an unreadable key yields an empty
    // list, just like a key without subkeys.
    if (const TRegKey* key = ReadableKey())
        for (const auto& k : key->Keys)
            names.push_back(k->Name);
    return names;
}

bool TRegistry::ValueExists(const String& Name)
{
    TRegKey* key = ReadableKey();
    return key && FindValue(*key, Name);
}

std::vector<String> TRegistry::GetValueNames()
{
    std::vector<String> names;
    if (const TRegKey* key = ReadableKey())
        for (const TRegValue& v : key->Values)
            names.push_back(v.Name);
    return names;
}

TRegDataType TRegistry::GetDataType(const String& Name)
{
    TRegKey* key = ReadableKey();
    const TRegValue* v = key ? FindValue(*key, Name) : nullptr;
    if (!v)
        return rdUnknown;
    switch (v->Type) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    default: return rdUnknown;
    }
}

bool TRegistry::DeleteValue(const String& Name)
{
    TRegistryHive& hive = CurrentUserHive();
    // The write is counted only after the open, writable and root checks pass; a missing value
    // returns false without touching the file.
    if (!FOpen || !FWritable || !HiveRoot() || !hive.PassWrite())
        return false;
    TRegKey* key = hive.FindKey(FPath);
    if (!key)
        return false;
    auto it = std::find_if(key->Values.begin(), key->Values.end(),
                           [&](const TRegValue& v) { return platform::SameText(v.Name, Name); });
    if (it == key->Values.end())
        return false;
    key->Values.erase(it);
    hive.Changed();
    return true;
}

// An unreadable key throws here, while a missing value returns nullptr and is left to the caller,
// so ReadString can read it as empty while ReadInteger raises.
const TRegValue* TRegistry::ReadValue(const String& name)
{
    TRegKey* key = ReadableKey();
    if (!key)
        throw ERegistryException(u"Failed to get data for '" + name + u"'");
    return FindValue(*key, name);
}

int32_t TRegistry::ReadInteger(const String& Name)
{
    const TRegValue* v = ReadValue(Name);
    if (!v || v->Type != REG_DWORD)
        throw ERegistryException(u"Invalid data type for '" + Name + u"'");
    // The stored bits are read as signed: 4294967295 reads back as -1.
    return int32_t(v->Dword);
}

bool TRegistry::ReadBool(const String& Name) { return ReadInteger(Name) != 0; }

String TRegistry::ReadString(const String& Name)
{
    const TRegValue* v = ReadValue(Name);
    if (!v)
        return {};
    if (v->Type != REG_SZ && v->Type != REG_EXPAND_SZ)
        throw ERegistryException(u"Invalid data type for '" + Name + u"'");
    return v->Text;
}

void TRegistry::Write(const String& name, DWORD type, uint32_t dword, const String& text)
{
    TRegistryHive& hive = CurrentUserHive();
    // The key is looked up before the fault is counted, so a write without a writable open key
    // throws without using up the count.
    TRegKey* key = (FOpen && FWritable && HiveRoot()) ? hive.FindKey(FPath) : nullptr;
    if (!key || !hive.PassWrite())
        throw ERegistryException(u"Failed to set data for '" + name + u"'");
    TRegValue* v = FindValue(*key, name);
    // An existing value, matched without case, keeps its spelling and position and takes the new
    // type; a new value is appended.
    if (!v) {
        key->Values.emplace_back();
        v = &key->Values.back();
        v->Name = name;
    }
    v->Type = type;
    // Both payload fields are always set, so the one the new type does not use is reset to 0 or
    // empty.
    v->Dword = dword;
    v->Text = text;
    hive.Changed();
}

// A negative value is stored as its 32-bit pattern: -1 is kept as 4294967295.
void TRegistry::WriteInteger(const String& Name, int32_t Value) { Write(Name, REG_DWORD, uint32_t(Value), {}); }
void TRegistry::WriteBool(const String& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }
void TRegistry::WriteString(const String& Name, const String& Value) { Write(Name, REG_SZ, 0, Value); }
void TRegistry::WriteExpandString(const String& Name, const String& Value) { Write(Name, REG_EXPAND_SZ, 0, Value); }

} // namespace kavo::host::win
