#include "ide/SettingsStore.h"

#include "config/ConfigStore.h"
#include "platform/Text.h"
#include "host/ota/ToolsAPI.h"
#include "host/win/Registry.h"

namespace kavo::ide {

using namespace host::win;
using formatter::CSchemaVersionKey;
using formatter::TFormatterSettings;
using formatter::TFormatterSettingsCodec;
using formatter::TSettingsDictionary;

namespace {

constexpr char16_t CConfirmation[] = u"Confirmation";
constexpr char16_t CFormatOnSave[] = u"FormatOnSave";

// The codec names its entries exactly, but the registry keeps a value under
// the spelling it was first written with ("indentsize" is IndentSize, and a
// save over it keeps that spelling): give the codec the field's own name.
String FieldName(const String& valueName)
{
    const int field = formatter::FindSettingsFieldText(valueName);
    if (field >= 0)
        return String(formatter::SettingsFields()[size_t(field)].Name);
    if (platform::SameText(valueName, CSchemaVersionKey))
        return String(CSchemaVersionKey);
    return valueName;
}

} // namespace

std::u16string TFormatterIDESettingsStore::SettingsKeyPath()
{
    String path;
    if (!TryKeyPath(path))
        throw platform::Exception(u"The IDE services are not available.");
    return path;
}

bool TFormatterIDESettingsStore::TryKeyPath(std::u16string& APath)
{
    using namespace host::ota;
    IPtr<IOTAServices> services;
    if (!Supports(BorlandIDEServices(), services))
        return false;
    APath = services->GetBaseRegistryKey() + u"\\Kavo\\DelphiFormatter";
    return true;
}

bool TFormatterIDESettingsStore::HasPersisted()
{
    String path;
    if (!TryKeyPath(path))
        return false;
    try {
        TRegistry reg(KEY_READ);
        reg.SetRootKey(HKEY_CURRENT_USER);
        return reg.OpenKeyReadOnly(path) && reg.ValueExists(String(CSchemaVersionKey));
    } catch (const ERegistryException&) {
        return false;
    }
}

TFormatterSettings TFormatterIDESettingsStore::Load()
{
    TSettingsDictionary values;
    String path;
    if (TryKeyPath(path)) {
        try {
            TRegistry reg(KEY_READ);
            reg.SetRootKey(HKEY_CURRENT_USER);
            if (reg.OpenKeyReadOnly(path))
                for (const String& name : reg.GetValueNames())
                    if (reg.GetDataType(name) == rdInteger)
                        values.insert_or_assign(FieldName(name), reg.ReadInteger(name));
        } catch (const ERegistryException&) {
            // keep what was read so far
        }
    }
    return TFormatterSettingsCodec::Decode(values);
}

void TFormatterIDESettingsStore::Save(const TFormatterSettings& ASettings)
{
    const TSettingsDictionary values = TFormatterSettingsCodec::Encode(ASettings);
    const String schema(CSchemaVersionKey);
    String path;
    if (!TryKeyPath(path))
        return;
    try {
        TRegistry reg(KEY_WRITE);
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (!reg.OpenKey(path, true))
            return;
        // The marker goes first and comes back last, so that a record that
        // is only partly rewritten never counts as stored.
        if (!reg.DeleteValue(schema) && reg.ValueExists(schema))
            return;
        for (const auto& [name, value] : values)
            if (name != schema)
                reg.WriteInteger(name, value);
        if (const auto it = values.find(schema); it != values.end())
            reg.WriteInteger(schema, it->second);
    } catch (const ERegistryException&) {
    } catch (const platform::EStreamError&) {
        // the file behind the registry could not be written
    }
}

void TFormatterIDESettingsStore::Clear()
{
    String path;
    if (TryKeyPath(path)) {
        try {
            TRegistry reg(KEY_ALL_ACCESS);
            reg.SetRootKey(HKEY_CURRENT_USER);
            if (reg.KeyExists(path))
                reg.DeleteKey(path);
        } catch (const ERegistryException&) {
        } catch (const platform::EStreamError&) {
        }
    }
    FConfirmationLoaded = false;
    FFormatOnSaveLoaded = false;
}

bool TFormatterIDESettingsStore::ReadFlag(const std::u16string& AName, bool ADefault)
{
    String path;
    if (!TryKeyPath(path))
        return ADefault;
    try {
        TRegistry reg(KEY_READ);
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (reg.OpenKeyReadOnly(path) && reg.ValueExists(AName))
            return reg.ReadInteger(AName) != 0;
    } catch (const ERegistryException&) {
        // a value of another type, or the read failed
    }
    return ADefault;
}

void TFormatterIDESettingsStore::WriteFlag(const std::u16string& AName, bool AValue)
{
    String path;
    if (!TryKeyPath(path))
        return;
    try {
        TRegistry reg(KEY_WRITE);
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (reg.OpenKey(path, true))
            reg.WriteInteger(AName, AValue ? 1 : 0);
    } catch (const ERegistryException&) {
    } catch (const platform::EStreamError&) {
    }
}

// A switch is read from the registry at most once between two Clear calls;
// a set switch is cached even when its write fails.
bool TFormatterIDESettingsStore::GetSwitch(bool& AValue, bool& ALoaded, const std::u16string& AName, bool ADefault)
{
    if (!ALoaded) {
        AValue = ReadFlag(AName, ADefault);
        ALoaded = true;
    }
    return AValue;
}

void TFormatterIDESettingsStore::SetSwitch(bool& AValue, bool& ALoaded, const std::u16string& AName, bool ANew)
{
    AValue = ANew;
    ALoaded = true;
    WriteFlag(AName, ANew);
}

bool TFormatterIDESettingsStore::GetConfirmation()
{
    return GetSwitch(FConfirmation, FConfirmationLoaded, CConfirmation, true);
}

void TFormatterIDESettingsStore::SetConfirmation(bool AValue)
{
    SetSwitch(FConfirmation, FConfirmationLoaded, CConfirmation, AValue);
}

bool TFormatterIDESettingsStore::GetFormatOnSave()
{
    return GetSwitch(FFormatOnSave, FFormatOnSaveLoaded, CFormatOnSave, false);
}

void TFormatterIDESettingsStore::SetFormatOnSave(bool AValue)
{
    SetSwitch(FFormatOnSave, FFormatOnSaveLoaded, CFormatOnSave, AValue);
}

void TFormatterIDESettingsStore::ResetState()
{
    FConfirmation = false;
    FConfirmationLoaded = false;
    FFormatOnSave = false;
    FFormatOnSaveLoaded = false;
}

} // namespace kavo::ide
