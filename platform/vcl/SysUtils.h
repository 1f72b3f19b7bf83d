#pragma once
// Run-time pieces of the component library: its exception classes and the
// integer arithmetic the controls scale pixel sizes with.
//
// Everything in platform/vcl lives in namespace kavo::platform::vcl, so the
// library's class names (TObject, TControl, TFont, ...) never meet the rest of
// the platform layer by accident. Callers write `using namespace
// kavo::platform::vcl;` in the units that are written against the library.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kavo::platform::vcl {

using String = std::u16string;

// Base of the library's errors. ClassName() gives the Delphi-style class name
// that error reports print; Message() the text in UTF-16.
class EVclError : public std::runtime_error {
public:
    explicit EVclError(const String& message);
    virtual String ClassName() const { return u"Exception"; }
    const String& Message() const { return FMessage; }

private:
    String FMessage;
};

#define KAVO_VCL_ERROR(Name, Base)                                                                            \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        String ClassName() const override { return u## #Name; }                                              \
    };

KAVO_VCL_ERROR(EConvertError, EVclError)      // TPersistent::Assign from an unsuitable source
KAVO_VCL_ERROR(EListError, EVclError)         // index out of bounds
KAVO_VCL_ERROR(EStringListError, EListError)  // string-list index out of bounds
KAVO_VCL_ERROR(EComponentError, EVclError)    // invalid or duplicate component name
KAVO_VCL_ERROR(EInvalidOperation, EVclError)  // focusing a hidden control, clicking a disabled one, ...
KAVO_VCL_ERROR(EFOpenError, EVclError)        // a file that cannot be opened for reading

#undef KAVO_VCL_ERROR

// Windows MulDiv: a * b / c with a 64-bit intermediate, rounded to the nearest
// integer with halves away from zero. Division by zero and results outside
// 32 bits give -1.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// Delphi Round: nearest integer, halves to the even neighbour (banker's
// rounding), independent of the floating-point rounding mode.
int64_t Round(double value);

} // namespace kavo::platform::vcl
