/*
 * Includes cmake/Evil.h and Top.h, then Nowhere returns 8.
 */
#include "cmake/Evil.h"
#include "Top.h"
int Nowhere() { return 8; }
