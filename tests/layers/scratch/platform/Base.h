/* Inline function returning 1; Plain and Forms return its value. */
inline int Base() { return 1; }
