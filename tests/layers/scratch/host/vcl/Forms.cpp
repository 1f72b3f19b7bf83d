/*
 * Includes the host ota header and platform base; Forms returns Base(), which is 1.
 */
#include "host/ota/ToolsAPI.h"
#include "platform/Base.h"
int Forms() { return Base(); }
