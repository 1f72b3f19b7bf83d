#pragma once
#include "engine/hostlink/Reach.h"
