#pragma once
// The project's one exception hierarchy. The configuration and file layers
// raise these; the command-line program prints ClassName() and Message().

#include <exception>
#include <string>

namespace kavo::platform {

class Exception : public std::exception {
public:
    explicit Exception(std::u16string message);

    const std::u16string& Message() const noexcept { return message_; }
    // UTF-8 form of Message().
    const char* what() const noexcept override { return utf8_.c_str(); }
    // Delphi-style class name, e.g. "EFOpenError".
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::u16string message_;
    std::string utf8_;
};

#define KAVO_DECLARE_EXCEPTION(Name, Base)                                                   \
    class Name : public Base {                                                               \
    public:                                                                                  \
        using Base::Base;                                                                    \
        const char* ClassName() const noexcept override { return #Name; }                    \
    }

// Stream and file errors share a base so callers can catch them together.
KAVO_DECLARE_EXCEPTION(EStreamError, Exception);
KAVO_DECLARE_EXCEPTION(EFOpenError, EStreamError);
KAVO_DECLARE_EXCEPTION(EFCreateError, EStreamError);
KAVO_DECLARE_EXCEPTION(EReadError, EStreamError);
KAVO_DECLARE_EXCEPTION(EWriteError, EStreamError);
// A file deliberately left as it is (changed while it was worked on, or
// holding an interrupted write); the message says why.
KAVO_DECLARE_EXCEPTION(EFileLeftUntouched, EStreamError);
// Left before the first byte was written, as another run of this program
// was found writing the file (its copy of the old text live): once that run
// is done the file may be read and formatted anew.
KAVO_DECLARE_EXCEPTION(EFileBeingFormatted, EFileLeftUntouched);
// Left before the first byte was written, as the file was no longer the one
// read; by whom it was changed is not known.
KAVO_DECLARE_EXCEPTION(EFileChangedMeanwhile, EFileLeftUntouched);
KAVO_DECLARE_EXCEPTION(EInOutError, Exception);
KAVO_DECLARE_EXCEPTION(EEncodingError, Exception);
KAVO_DECLARE_EXCEPTION(ERegularExpressionError, Exception);
KAVO_DECLARE_EXCEPTION(EConvertError, Exception);
KAVO_DECLARE_EXCEPTION(EArgumentException, Exception);
KAVO_DECLARE_EXCEPTION(EOutOfMemory, Exception);

#undef KAVO_DECLARE_EXCEPTION

} // namespace kavo::platform
