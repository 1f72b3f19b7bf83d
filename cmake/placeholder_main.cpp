/*
 * Prints one notice line and exits with status 0.
 */
#include <cstdio>

int main()
{
    std::puts("Formatter: the command-line program is not built yet.");
    return 0;
}
