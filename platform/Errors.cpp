/*
 * Converts the message to UTF-8 once, when the exception is built, so that what() can return it.
 */
#include "platform/Errors.h"

#include "platform/Text.h"

namespace kavo::platform {

// utf8_ is declared after message_, so message_ is already set when ToUtf8 reads it.
Exception::Exception(std::u16string message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

} // namespace kavo::platform
