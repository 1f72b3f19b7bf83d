/*
 * Keeps the process-wide locator, splash services and wizard registrar in one function-local
 * static State. The setters fill it, the getters hand out raw pointers into it, and ResetToolsApi
 * empties it.
 */
#include "host/ota/ToolsAPI.h"

namespace kavo::host::ota {

namespace {

struct State {
    IPtr<IBorlandIDEServices> Services;
    IPtr<IOTASplashScreenServices> Splash;
    std::function<void(const IPtr<IOTAWizard>&)> Registrar;
};

State& S()
{
    static State state;
    return state;
}

} // namespace

HRESULT TNotifierObject::QueryInterface(const TGUID& IID, void** Obj)
{
    // Answers for IOTANotifier itself and hands every other IID to TInterfacedObject.
    return QueryInterfaceOf<IOTANotifier>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
}

IBorlandIDEServices* BorlandIDEServices() { return S().Services.get(); }

IOTASplashScreenServices* SplashScreenServices() { return S().Splash.get(); }

void RegisterPackageWizard(const IPtr<IOTAWizard>& Wizard)
{
    // A null wizard is dropped too, so the registrar never receives one.
    if (Wizard && S().Registrar)
        S().Registrar(Wizard);
}

void SetBorlandIDEServices(const IPtr<IBorlandIDEServices>& services) { S().Services = services; }

void SetSplashScreenServices(const IPtr<IOTASplashScreenServices>& services) { S().Splash = services; }

void SetWizardRegistrar(std::function<void(const IPtr<IOTAWizard>&)> registrar)
{
    S().Registrar = std::move(registrar);
}

void ResetToolsApi()
{
    // Moved out first: releasing a service may call back into this layer.
    State old = std::move(S());
    // A moved-from std::function need not be empty, so a fresh State is assigned; old's members
    // are released at the closing brace.
    S() = State{};
}

} // namespace kavo::host::ota
