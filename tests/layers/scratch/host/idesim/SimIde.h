/* Empty struct TSimIde; Macro.cpp and Plugin.cpp include its header. */
struct TSimIde {};
