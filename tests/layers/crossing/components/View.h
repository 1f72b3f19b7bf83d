#pragma once
#include "host/vcl/Controls.h"
