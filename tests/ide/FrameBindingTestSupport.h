#pragma once
// The option pages General, Indentation, Casing and Spacing in the simulated
// IDE's options dialog: a fixture that registers them and opens one, and the
// settings records the table tests start from.

#include "BaseFrameTestSupport.h"

#include "ide/CasingFrame.h"
#include "ide/GeneralFrame.h"
#include "ide/IndentFrame.h"
#include "ide/OTAFormatter.h"
#include "ide/SpacingFrame.h"

#include <string>
#include <vector>

namespace kavo::ide::testing {

using formatter::TSettingsFieldId;

enum TPage { pgGeneral, pgIndent, pgCasing, pgSpacing };

inline const char* PageName(TPage APage)
{
    constexpr const char* names[] = {"General", "Indentation", "Casing", "Spacing"};
    return names[APage];
}

class PagesFixture : public OptionsFixture {
protected:
    void TearDown() override
    {
        RemoveOTAFormatter();
        OptionsFixture::TearDown();
    }

    // Registers the page, opens the dialog and visits it.
    template <class Page, class Frame>
    Frame* Open()
    {
        Ide();
        AddPage<Page>();
        Frame* frame = OpenPage<Frame>(0);
        EXPECT_NE(frame, nullptr);
        return frame;
    }

    TFmtBaseFrame* Open(TPage APage)
    {
        switch (APage) {
        case pgGeneral:
            return Open<TGeneralOptionsPage, TFmtGeneralFrame>();
        case pgIndent:
            return Open<TIndentOptionsPage, TFmtIndentFrame>();
        case pgCasing:
            return Open<TCasingOptionsPage, TFmtCasingFrame>();
        case pgSpacing:
            break;
        }
        return Open<TSpacingOptionsPage, TFmtSpacingFrame>();
    }

    template <class T = TControl>
    T* Control(const String& AName)
    {
        auto* control = dynamic_cast<T*>(Dialog().FindControl(AName));
        EXPECT_NE(control, nullptr) << platform::ToUtf8(AName);
        return control;
    }
};

// A record in which every field holds a value other than its default.
inline TFormatterSettings NonDefaultSettings()
{
    TFormatterSettings s;
    const auto& fields = formatter::SettingsFields();
    for (int i = 0; i < formatter::CSettingsFieldCount; ++i) {
        const auto& f = fields[size_t(i)];
        int32_t v = f.Kind == formatter::fkBool ? 1 - f.Default
                    : f.Kind == formatter::fkEnum ? (f.Default + 1) % f.EnumCount
                                                  : f.Default + 1;
        EXPECT_TRUE(formatter::SetFieldOrdinal(s, i, v));
    }
    return s;
}

} // namespace kavo::ide::testing
