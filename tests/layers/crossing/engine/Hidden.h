/*
 * Includes the host forms header three ways, through dotted paths and a macro.
 */
#pragma once
#include "./host/vcl/Forms.h"
#include "engine/../host/vcl/Forms.h"
#define KAVO_HOST_HEADER "host/vcl/Forms.h"
#include KAVO_HOST_HEADER
#include "./platform/Text.h" // allowed, however written
