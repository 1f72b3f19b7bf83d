#pragma once
// Tests of text lookup: the plug-in module registered with its German texts,
// English chosen; both undone afterwards.

#include "ide/Loc.h"
#include "ide/PluginModule.h"

#include <gtest/gtest.h>

namespace kavo::ide::fake {

class TextsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        UnregisterPluginModule();
        RegisterPluginModule();
        SetLanguage(CLanguageEnglish);
    }
    void TearDown() override
    {
        UnregisterPluginModule();
        SetLanguage(CLanguageEnglish);
    }
};

} // namespace kavo::ide::fake
