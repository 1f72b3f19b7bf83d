/*
 * Checks that each exception class, thrown from a table of lambdas and caught as Exception,
 * reports its own class name and keeps its UTF-16 message. It also checks that what() gives that
 * message as UTF-8.
 */
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kavo::platform;

TEST(Errors, ClassNamesAndMessages)
{
    struct Case { std::function<void()> raise; const char* name; } cases[] = {
        {[] { throw Exception(u"m"); }, "Exception"},
        {[] { throw EFOpenError(u"m"); }, "EFOpenError"},
        {[] { throw EFCreateError(u"m"); }, "EFCreateError"},
        {[] { throw EReadError(u"m"); }, "EReadError"},
        {[] { throw EWriteError(u"m"); }, "EWriteError"},
        {[] { throw EInOutError(u"m"); }, "EInOutError"},
        {[] { throw EEncodingError(u"m"); }, "EEncodingError"},
        {[] { throw ERegularExpressionError(u"m"); }, "ERegularExpressionError"},
        {[] { throw EConvertError(u"m"); }, "EConvertError"},
        {[] { throw EArgumentException(u"m"); }, "EArgumentException"},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            // Reached only when raise returned instead of throwing.
            ADD_FAILURE() << c.name;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.ClassName(), c.name);
            EXPECT_EQ(e.Message(), u"m");
        }
    }
}

// EFOpenError must be catchable as EStreamError, and EWriteError as std::exception; the ü in the
// message comes out of what() as two UTF-8 bytes.
TEST(Errors, WhatIsUtf8AndFileErrorsShareABase)
{
    try {
        throw EFOpenError(u"Datei \u00FC");
    } catch (const EStreamError& e) {
        EXPECT_STREQ(e.what(), "Datei \xC3\xBC");
    }
    try {
        throw EWriteError(u"x");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "x");
    }
}
