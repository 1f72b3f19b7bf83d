// Mentions that the compiler never reads.
/*
#include "host/vcl/Forms.h"
*/
const char* Quiet()
{
    return R"(
#include "host/win/Registry.h"
)";
}
#if 0
#include "host/ota/ToolsAPI.h"
#endif
