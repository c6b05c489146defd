// Sample program (being written): prints the library version.
#include <norlak/norlak.h>

#include <cstdio>

int main()
{
    char version[8];
    nrkGetVersion(version, sizeof version);
    printf("norlak %s\n", version);
    return 0;
}
