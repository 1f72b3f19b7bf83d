// Found through the include folder host/vcl.
#include "Forms.h"
int Folder() { return 3; }
