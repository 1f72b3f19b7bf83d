#pragma once
#include "platform/Text.h"
#include "engine/Engine.h"
#include "host/win/Registry.h"
