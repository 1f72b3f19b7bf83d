/* a comment first */ #include "host/ota/ToolsAPI.h"
#include "host/win/Registry.h"
# /* a comment
   over two lines */ include "host/vcl/Forms.h"
int Commented() { return 5; }
