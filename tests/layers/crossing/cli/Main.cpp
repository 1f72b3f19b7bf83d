/*
 * Empty program that only pulls in a config header and a host tools header.
 */
#include "config/Provider.h"
#  include <host/ota/ToolsAPI.h>
int main() { return 0; }
