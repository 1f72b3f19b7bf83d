/*
 * Includes the host ota and idesim headers; Plugin returns 10.
 */
#include "host/ota/ToolsAPI.h"
#include "host/idesim/SimIde.h"
int Plugin() { return 10; }
