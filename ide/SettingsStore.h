#pragma once
// The plug-in's settings between IDE sessions: the whole settings record
// (through the settings codec) and the IDE-only switches "Confirmation" and
// "FormatOnSave", as REG_DWORD values in one key of the current user below
// the IDE's own registry branch. A missing IDE, a damaged or missing value
// and a failed registry read or write never raise: reads fall back to
// defaults, failed writes are silent. Any other error passes through.

#include "engine/ConfigTypes.h"

#include <string>

namespace kavo::ide {

class TFormatterIDESettingsStore {
public:
    TFormatterIDESettingsStore() = delete;

    // The IDE's base registry key followed by "\Kavo\DelphiFormatter". Raises
    // when the IDE services interface is not available.
    static std::u16string SettingsKeyPath();

    // The key opens for reading and holds "SchemaVersion".
    static bool HasPersisted();
    // The settings decoded from every REG_DWORD value of the key (the codec's
    // defaults for what is missing, unreadable or out of bounds).
    static formatter::TFormatterSettings Load();
    // Writes every field, and "SchemaVersion" last: a save that stops half-way
    // leaves a key that does not count as persisted.
    static void Save(const formatter::TFormatterSettings& ASettings);
    // Deletes the key with all its values and forgets the cached switches.
    static void Clear();

    // Ask before a whole file is replaced; default True.
    static bool GetConfirmation();
    static void SetConfirmation(bool AValue);
    // Format a file when it is saved; default False.
    static bool GetFormatOnSave();
    static void SetFormatOnSave(bool AValue);

    // Forgets the cached switches without touching the registry (tests; a
    // fresh load of the plug-in).
    static void ResetState();

private:
    // The key path; false without the IDE services.
    static bool TryKeyPath(std::u16string& APath);
    static bool ReadFlag(const std::u16string& AName, bool ADefault);
    static void WriteFlag(const std::u16string& AName, bool AValue);
    static bool GetSwitch(bool& AValue, bool& ALoaded, const std::u16string& AName, bool ADefault);
    static void SetSwitch(bool& AValue, bool& ALoaded, const std::u16string& AName, bool ANew);

    static inline bool FConfirmation = false;
    static inline bool FConfirmationLoaded = false;
    static inline bool FFormatOnSave = false;
    static inline bool FFormatOnSaveLoaded = false;
};

} // namespace kavo::ide
