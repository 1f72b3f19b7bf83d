#pragma once
#include "host/vcl/Forms.h"
#include "cli/Main.h"
