#pragma once
// A tool may pick its header by a macro.
#define TOOL_HEADER "platform/Text.h"
#include TOOL_HEADER
