// Includes an idesim header named only through a macro; Macro returns 6.
#define KAVO_HEADER "host/idesim/SimIde.h"
#include KAVO_HEADER
int Macro() { return 6; }
