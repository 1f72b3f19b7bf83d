#pragma once
// No source of the engine includes this header.
#include "host/win/Registry.h"
