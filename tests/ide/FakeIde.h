#pragma once
// A minimal IDE for the store, language and dialog tests: the service
// locator with the IDE services (base registry key, UI language) and the
// theming services, each of which can be missing.

#include "host/ota/ToolsAPI.h"
#include "host/vcl/Classes.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace kavo::ide::fake {

class TFakeIde : public host::ota::TInterfacedObject,
                 public host::ota::IBorlandIDEServices,
                 public host::ota::IOTAServices,
                 public host::ota::IOTAIDEThemingServices {
public:
    bool HasServices = true;
    bool HasTheming = true;
    bool ThemingEnabled = false;
    bool LanguageFails = false;
    bool BaseKeyFails = false;  // stands for a fault in the IDE or in our code
    std::u16string BaseKey = u"Software\\Test\\IDE\\1.0";
    std::u16string Language = u"en-US";
    std::vector<std::u16string> Themed;  // class names of what got the theme

    host::ota::HRESULT QueryInterface(const host::ota::TGUID& IID, void** Obj) override
    {
        using namespace host::ota;
        if (QueryInterfaceOf<IBorlandIDEServices>(this, IID, Obj))
            return S_OK;
        if (HasServices && QueryInterfaceOf<IOTAServices>(this, IID, Obj))
            return S_OK;
        if (HasTheming && QueryInterfaceOf<IOTAIDEThemingServices>(this, IID, Obj))
            return S_OK;
        return TInterfacedObject::QueryInterface(IID, Obj);
    }

    std::u16string GetBaseRegistryKey() override
    {
        if (BaseKeyFails)
            throw std::logic_error("base key");
        return BaseKey;
    }
    std::u16string GetUILanguage() override
    {
        if (LanguageFails)
            throw std::runtime_error("the IDE failed");
        return Language;
    }

    host::ota::TCustomStyleServices* GetStyleServices() override { return nullptr; }
    bool GetIDEThemingEnabled() override { return ThemingEnabled; }
    void ApplyTheme(host::vcl::TComponent* AComponent) override { Themed.push_back(AComponent->ClassName()); }

    // Makes this the process's IDE.
    void Install() { host::ota::SetBorlandIDEServices(host::ota::IPtr<host::ota::IBorlandIDEServices>(this)); }
};

} // namespace kavo::ide::fake
