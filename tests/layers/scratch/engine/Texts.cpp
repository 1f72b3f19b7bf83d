/*
 * Includes a .texts file from engine; Texts returns 7.
 */
#include "engine/Table.texts"
int Texts() { return 7; }
