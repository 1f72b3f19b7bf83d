#pragma once
// Run-time pieces of the component library: its exception classes and the
// integer arithmetic the controls scale pixel sizes with.
//
// Everything in host/vcl lives in namespace kavo::host::vcl, so the
// library's class names (TObject, TControl, TFont, ...) never meet the
// operating-system layer (kavo::platform) by accident. Callers write `using
// namespace kavo::host::vcl;` in the units that are written against the
// library.

#include "platform/Errors.h"

#include <cstdint>
#include <string>

namespace kavo::host::vcl {

using String = std::u16string;

// The library raises the project's exceptions (platform/Errors.h) and adds
// its own kinds below.
using kavo::platform::EConvertError;  // TPersistent::Assign from an unsuitable source
using kavo::platform::EFOpenError;    // a file that cannot be opened for reading
using kavo::platform::EReadError;
using kavo::platform::Exception;

#define KAVO_VCL_ERROR(Name, Base)                                                                            \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        const char* ClassName() const noexcept override { return #Name; }                                    \
    };

KAVO_VCL_ERROR(EListError, Exception)         // index out of bounds
KAVO_VCL_ERROR(EStringListError, EListError)  // string-list index out of bounds
KAVO_VCL_ERROR(EComponentError, Exception)    // invalid or duplicate component name
KAVO_VCL_ERROR(EInvalidOperation, Exception)  // focusing a hidden control, clicking a disabled one, ...
KAVO_VCL_ERROR(EPropertyError, Exception)     // a published property that is missing or of another kind
KAVO_VCL_ERROR(EMenuError, Exception)         // a menu item inserted twice

#undef KAVO_VCL_ERROR

// Windows MulDiv: a * b / c with a 64-bit intermediate, rounded to the nearest
// integer with halves away from zero. Division by zero and results outside
// 32 bits give -1.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// Delphi Round: nearest integer, halves to the even neighbour (banker's
// rounding), independent of the floating-point rounding mode.
int64_t Round(double value);

} // namespace kavo::host::vcl
