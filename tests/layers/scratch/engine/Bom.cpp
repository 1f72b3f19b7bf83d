/*
 * Includes the host registry header; Bom just returns 4.
 */
#include "host/win/Registry.h"
int Bom() { return 4; }
