#include "ide/Register.h"

namespace kavo::ide {

using namespace platform::ota;

HRESULT TFormatterWizard::QueryInterface(const TGUID& IID, void** Obj)
{
    return QueryInterfaceOf<IOTAWizard>(this, IID, Obj) ? S_OK : TNotifierObject::QueryInterface(IID, Obj);
}

String TFormatterWizard::GetIDString() { return u"Dorrel.ZediviZuruRivaviriv"; }

String TFormatterWizard::GetName() { return u"Zedivi Zuru Rivaviriv"; }

TWizardState TFormatterWizard::GetState() { return {wsEnabled}; }

void TFormatterWizard::Execute() {}

void RegisterStartUp()
{
    // The IDE owns the wizard from here on.
    RegisterPackageWizard(new TFormatterWizard);
}

void RegisterShutDown() {}

} // namespace kavo::ide
