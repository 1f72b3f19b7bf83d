#pragma once
#include "testing/LexerCorpus.h"
#include "tests/engine/CaseRunner.h"
