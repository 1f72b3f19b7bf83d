#pragma once
#include "engine/Lexer.h"
#include "platform/Text.h"
#include "host/vcl/Forms.h"
#include "../config/Provider.h"
#include <ide/Options.h>
#include "Beside.h"
