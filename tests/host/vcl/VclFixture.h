#pragma once
// Shared fixture of the component-library tests: every test starts from a
// reset library and must free every component it created.

#include "host/vcl/Forms.h"

#include <gtest/gtest.h>

namespace kavo::host::vcl::testing {

// A new control of type T on parent (its owner too) with the given bounds.
template <typename T>
T* Place(TWinControl* parent, TRect bounds)
{
    auto* c = new T(parent);
    c->SetParent(parent);
    c->SetBoundsRect(bounds);
    return c;
}

class VclTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetVcl();
        FLiveAtStart = TComponent::LiveCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(TComponent::LiveCount(), FLiveAtStart) << "components were not freed";
        ResetVcl();
    }

    // A shown form to put controls on; freed by the test (owner of everything on it).
    TForm* NewForm()
    {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 300);
        form->Show();
        form->HandleNeeded();
        return form;
    }

private:
    int64_t FLiveAtStart = 0;
};

} // namespace kavo::host::vcl::testing
