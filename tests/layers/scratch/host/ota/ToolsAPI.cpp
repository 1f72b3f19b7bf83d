/*
 * Includes host forms and registry headers; Tools returns 9.
 */
#include "host/vcl/Forms.h"
#include "host/win/Registry.h"
int Tools() { return 9; }
