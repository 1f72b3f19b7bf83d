/* Empty struct TEvil; an engine source includes it as cmake/Evil.h. */
struct TEvil {};
