/*
 * Checks the host's COM-style interface layer and the tools API registration hooks. It covers GUID
 * parsing and printing, reference counting through IPtr, queries through Supports and
 * QueryInterface, objects whose lifetime is not counted, package wizard registration with and
 * without a registrar, and frame class references. A probe wizard sets a caller's flag in its
 * destructor, so each test sees the exact moment the last reference lets go of it. Tests that set
 * a registrar reset the tools API before and after, because the registrar is shared state that
 * outlives a single test.
 */
#include "host/ota/ToolsAPI.h"

#include "platform/Text.h"
#include "host/vcl/Forms.h"

#include <gtest/gtest.h>

using namespace kavo::host::ota;
namespace vcl = kavo::host::vcl;

namespace {

TEST(Guid, ParsesAndPrintsTheRegistryForm)
{
    constexpr TGUID g = TGUID::Parse("{f3474cd5-6eab-472c-a6fe-635067c3e485}");
    // Parse is constexpr, so these field checks run at compile time; the braced text splits into
    // D1, D2, D3 and eight D4 bytes in text order.
    static_assert(g.D1 == 0xF3474CD5 && g.D2 == 0x6EAB && g.D3 == 0x472C && g.D4[0] == 0xA6 && g.D4[7] == 0x85);
    // ToString prints upper-case hex even though the input was lower case, so printing does not
    // echo the parsed text.
    EXPECT_EQ(g.ToString(), u"{F3474CD5-6EAB-472C-A6FE-635067C3E485}");
    EXPECT_EQ(g, IID_IOTACodeFormatterServices);
    EXPECT_FALSE(g == IID_IOTACodeFormatterServicesSecondary);
    EXPECT_EQ(IOTAServices::IID.ToString(), u"{D1358CFB-9B5C-4E6C-BC4B-C6D06C6689C1}");
}

// A wizard that notes when it is freed.
class TProbeWizard : public TNotifierObject, public IOTAWizard {
public:
    explicit TProbeWizard(bool* freed) : FFreed(freed) {}
    ~TProbeWizard() override { *FFreed = true; }
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        // Answers IOTAWizard itself and passes every other GUID to TNotifierObject, which the
        // query test shows answering IInterface and IOTANotifier.
        return QueryInterfaceOf<IOTAWizard>(this, IID, Obj) ? S_OK : TNotifierObject::QueryInterface(IID, Obj);
    }
    String GetIDString() override { return u"Probe.Wizard"; }
    String GetName() override { return u"Probe"; }
    TWizardState GetState() override { return {wsEnabled}; }
    void Execute() override { ++Executed; }
    int Executed = 0;

private:
    // Points at a flag owned by the test; it must outlive the wizard, since the destructor writes
    // through it.
    bool* FFreed;
};

TEST(Interfaces, ReferencesFreeTheObjectWithTheLastOne)
{
    // Counted relative to the value at the start, so objects left alive elsewhere do not affect
    // the check.
    const int64_t live = TInterfacedObject::LiveCount();
    bool freed = false;
    {
        IPtr<IOTAWizard> a = new TProbeWizard(&freed);
        EXPECT_EQ(TInterfacedObject::LiveCount(), live + 1);
        IPtr<IOTAWizard> b = a;
        IPtr<IInterface> c = a;  // an interface converts to its base without a query
        EXPECT_TRUE(a == c);
        // After a and b let go, c still holds the object, so it is not freed; leaving the scope
        // releases c, the last reference.
        a.reset();
        b = nullptr;
        EXPECT_FALSE(freed);
    }
    EXPECT_TRUE(freed);
    EXPECT_EQ(TInterfacedObject::LiveCount(), live);
}

TEST(Interfaces, QueryByGuidAnswersTheImplementedInterfacesOnly)
{
    bool freed = false;
    IPtr<IOTAWizard> wizard = new TProbeWizard(&freed);
    IPtr<IInterface> base;
    EXPECT_TRUE(Supports(wizard, base));
    EXPECT_TRUE(base == wizard);
    IPtr<IOTACodeFormatter> formatter;
    EXPECT_FALSE(Supports(wizard, formatter));
    IPtr<IOTACodeFormatterServices> services;
    EXPECT_FALSE(Supports(wizard, IID_IOTACodeFormatterServicesSecondary, services));

    IPtr<IOTANotifier> notifier;
    ASSERT_TRUE(Supports(wizard, notifier));
    notifier->Modified();  // the notifier operations do nothing
    IPtr<IOTAWizard> again;
    ASSERT_TRUE(Supports(notifier, again));
    EXPECT_TRUE(again == wizard);
    again->Execute();
    EXPECT_EQ(static_cast<TProbeWizard*>(wizard.get())->Executed, 1);
    // Four IPtr hold the object; the failed queries into formatter, services and module added
    // none.
    EXPECT_EQ(static_cast<TProbeWizard*>(wizard.get())->RefCount(), 4);  // wizard, base, notifier, again

    IPtr<IOTAModule> module;
    EXPECT_FALSE(Supports(wizard, module));
    EXPECT_FALSE(module);
    // A null source makes Supports return false.
    EXPECT_FALSE(Supports(static_cast<IInterface*>(nullptr), IOTAWizard::IID, module));
    // The output is preset to a non-null value, so the check shows that a failed QueryInterface
    // writes nullptr back.
    void* raw = reinterpret_cast<void*>(1);
    EXPECT_EQ(wizard->QueryInterface(IOTAModule::IID, &raw), E_NOINTERFACE);
    EXPECT_EQ(raw, nullptr);
}

TEST(Interfaces, UncountedObjectsLiveAsLongAsTheirOwnerSays)
{
    struct TCountless : TNoRefCountObject {
    } obj;
    IPtr<IInterface> a = &obj;
    IPtr<IInterface> b = a;
    a.reset();
    // TNoRefCountObject does not delete itself on the last release, so IPtr may point at this
    // stack object.
    b.reset();  // no delete of a stack object
    IPtr<IInterface> c;
    EXPECT_TRUE(Supports(&obj, c));
}

TEST(ToolsApi, PackageWizardsGoToTheRegistrarOrAreDropped)
{
    ResetToolsApi();
    bool freed = false;
    RegisterPackageWizard(new TProbeWizard(&freed));
    // With no registrar after ResetToolsApi, the wizard's only reference is dropped inside
    // RegisterPackageWizard.
    EXPECT_TRUE(freed);  // no IDE: nobody keeps it

    std::vector<IPtr<IOTAWizard>> kept;
    SetWizardRegistrar([&](const IPtr<IOTAWizard>& w) { kept.push_back(w); });
    freed = false;
    RegisterPackageWizard(new TProbeWizard(&freed));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->GetIDString(), u"Probe.Wizard");
    EXPECT_TRUE(kept[0]->GetState().Contains(wsEnabled));
    EXPECT_FALSE(kept[0]->GetState().Contains(wsChecked));
    // The copy held in kept was the last reference, so clearing it frees the wizard.
    kept.clear();
    EXPECT_TRUE(freed);

    EXPECT_EQ(BorlandIDEServices(), nullptr);
    EXPECT_EQ(SplashScreenServices(), nullptr);
    // Reset again so the registrar, which captures the local kept by reference, is not left
    // registered after the test returns.
    ResetToolsApi();
}

class TProbeFrame : public vcl::TFrame {
public:
    explicit TProbeFrame(vcl::TComponent* AOwner) : TFrame(AOwner) {}
    // Overridden so the test can tell which class Create built.
    vcl::String ClassName() const override { return u"TProbeFrame"; }
};

TEST(ToolsApi, FrameClassReferencesCreateFramesOfTheirClass)
{
    const TCustomFrameClass cls = FrameClassOf<TProbeFrame>();
    ASSERT_TRUE(cls);
    EXPECT_TRUE(cls == FrameClassOf<TProbeFrame>());
    EXPECT_FALSE(cls == FrameClassOf<vcl::TFrame>());
    // A default-constructed class reference tests false.
    EXPECT_FALSE(TCustomFrameClass{});

    auto* owner = new vcl::TComponent(nullptr);
    vcl::TCustomFrame* frame = cls.Create(owner);
    EXPECT_EQ(frame->ClassName(), u"TProbeFrame");
    EXPECT_EQ(frame->Owner(), owner);
    // The frame is not freed on its own; it was created with owner as its Owner.
    owner->Free();
}

} // namespace
