#pragma once
#include <host/ota/ToolsAPI.h>
