/*
 * Includes only the platform base header; Plain returns Base(), which is 1.
 */
#include "platform/Base.h"
int Plain() { return Base(); }
