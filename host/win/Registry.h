#pragma once
// The registry of the current user: an in-memory tree of keys and values,
// shared by everything in the process (host and plug-in alike), and the
// TRegistry class through which code reads and writes it.
//
// Key and value names are compared without ASCII case and kept as first
// written. Values are REG_DWORD, REG_SZ or REG_EXPAND_SZ. Read and write
// failures can be injected for tests, and the tree can be backed by a file
// so that it survives a restart of the host.

#include "platform/Errors.h"
#include "host/win/WinTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavo::host::win {

using HKEY = uintptr_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

class ERegistryException : public platform::Exception {
public:
    using platform::Exception::Exception;
    const char* ClassName() const noexcept override { return "ERegistryException"; }
};

struct TRegValue {
    String Name;
    DWORD Type = REG_NONE;
    uint32_t Dword = 0;  // REG_DWORD
    String Text;         // REG_SZ, REG_EXPAND_SZ
};

struct TRegKey {
    String Name;
    std::vector<TRegValue> Values;             // in order of creation
    std::vector<std::unique_ptr<TRegKey>> Keys; // in order of creation
};

// The current user's tree. Paths are key names joined with "\"; empty parts
// are ignored, so "\Software\\Kavo\" names the same key as "Software\Kavo".
class TRegistryHive {
public:
    // ---- tree access for TRegistry, the host and tests (no faults applied)
    const TRegKey* FindKey(const String& path) const;
    TRegKey* FindKey(const String& path);
    // Creates the key and its missing parents; returns it.
    TRegKey* CreateKey(const String& path);
    // Deletes the key with everything below it; false when it does not exist.
    // The root cannot be deleted.
    bool DeleteKey(const String& path);
    void Clear();
    const TRegKey& Root() const { return FRoot; }

    // ---- injected failures
    // From the (afterCount + 1)-th read operation on, every read fails: a key
    // does not open for reading, existence tests say no, reading a value
    // raises ERegistryException. Likewise for writes: creating keys and
    // opening them for writing fails, writing and deleting raise or return
    // false. A failure stays until ClearFailures.
    void InjectReadFailure(int afterCount = 0);
    void InjectWriteFailure(int afterCount = 0);
    void ClearFailures();
    // For TRegistry: counts one read (write) operation; false when it fails.
    bool PassRead();
    bool PassWrite();

    // ---- file backing
    // Loads the tree from the file when it exists (an empty tree otherwise)
    // and from then on writes the whole tree back, atomically, after every
    // change. A file that cannot be read or parsed raises EReadError and
    // leaves the tree and the backing as they were.
    void AttachFile(const String& fileName);
    void DetachFile();
    const String& BackingFile() const { return FFileName; }
    // For TRegistry and the host: writes the tree to the backing file (when
    // attached). Errors of the file system raise.
    void Changed();

    // The whole tree as stable text: one line per key ("[path]") followed by
    // one line per value ("  name = dword:1", "  name = sz:\"text\"",
    // "  name = expand_sz:\"text\""), in order of creation, depth first.
    // Used for the host's records and for the backing file.
    String Dump() const { return DumpTree(FRoot); }
    static String DumpTree(const TRegKey& root);
    // The inverse of Dump; nullopt when the text is malformed.
    static std::optional<TRegKey> Parse(const String& text);

private:
    struct Fault {
        bool Active = false;
        int Remaining = 0;
    };
    static bool Pass(Fault& fault);

    TRegKey FRoot;
    Fault FReadFault;
    Fault FWriteFault;
    String FFileName;
};

// The process-wide current-user hive.
TRegistryHive& CurrentUserHive();
// Back to an empty hive without faults or file backing.
void ResetRegistry();

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// Reads and writes keys below a root key, one open key at a time. Only
// HKEY_CURRENT_USER has content; every other root behaves as an empty,
// read-only tree. A key name starting with "\" is taken from the root;
// otherwise it is relative to the open key (or to the root when none is open).
class TRegistry {
public:
    explicit TRegistry(DWORD AAccess = KEY_ALL_ACCESS);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return FRootKey; }
    void SetRootKey(HKEY value);  // closes an open key
    DWORD Access() const { return FAccess; }
    void SetAccess(DWORD value) { FAccess = value; }
    // The open key's path from the root, without a leading "\"; empty when none.
    String CurrentPath() const;
    bool HasCurrentKey() const { return FOpen; }

    // Opens the key with Access; with CanCreate it is created (with its
    // parents) when missing. False when it does not exist or may not be opened.
    bool OpenKey(const String& Key, bool CanCreate);
    // Opens an existing key for reading only (Access becomes KEY_READ).
    bool OpenKeyReadOnly(const String& Key);
    void CloseKey();
    bool CreateKey(const String& Key);
    // Deletes the key and everything below it.
    bool DeleteKey(const String& Key);
    bool KeyExists(const String& Key);
    bool HasSubKeys();
    std::vector<String> GetKeyNames();

    // Values of the open key. Without an open key, or when the open key was
    // deleted meanwhile, reads raise ERegistryException (existence tests say
    // no) and writes raise ERegistryException.
    bool ValueExists(const String& Name);
    std::vector<String> GetValueNames();
    TRegDataType GetDataType(const String& Name);  // rdUnknown when missing
    bool DeleteValue(const String& Name);
    // Raises ERegistryException when the value is missing or not a REG_DWORD.
    int32_t ReadInteger(const String& Name);
    bool ReadBool(const String& Name);
    // A missing value reads as ""; a value that is not a string raises.
    String ReadString(const String& Name);
    void WriteInteger(const String& Name, int32_t Value);
    void WriteBool(const String& Name, bool Value);
    void WriteString(const String& Name, const String& Value);
    void WriteExpandString(const String& Name, const String& Value);

private:
    String Resolve(const String& key) const;
    bool HiveRoot() const { return FRootKey == HKEY_CURRENT_USER; }
    // The open key, when it may be read now; nullptr otherwise (one read operation).
    TRegKey* ReadableKey();
    const TRegValue* ReadValue(const String& name);
    void Write(const String& name, DWORD type, uint32_t dword, const String& text);

    HKEY FRootKey = HKEY_CURRENT_USER;
    DWORD FAccess;
    bool FOpen = false;
    bool FWritable = false;
    String FPath;
};

} // namespace kavo::host::win
