/*
 * Includes the host forms header through a macro-named include.
 */
#pragma once
#define KAVO_PROPS_HOST "host/vcl/Forms.h"
#include KAVO_PROPS_HOST
