/* A program of a library user: one entry point and the version, in C. */
#include <norlak/norlak.h>
#include <stdio.h>
#include <string.h>

int main(void)
{
    const uint8_t a[2][3] = {{10, 200, 255}, {0, 1, 128}};
    const uint8_t b[2][3] = {{3, 100, 250}, {7, 1, 0}};
    const uint8_t expected[2][3] = {{7, 100, 5}, {7, 0, 128}}; /* |a - b| */
    uint8_t d[2][3];
    char version[32];

    nrkAbsDiffu8(&a[0][0], &b[0][0], 3, 2, 0, &d[0][0], 0); /* 0: packed rows */
    nrkGetVersion(version, sizeof version);
    if (memcmp(d, expected, sizeof d) != 0) { puts("consumer: wrong differences"); return 1; }
    if (strcmp(version, NORLAK_EXPECTED_VERSION) != 0) {
        printf("consumer: library says %s, package %s\n", version, NORLAK_EXPECTED_VERSION);
        return 1;
    }
    printf("consumer: ok, version %s\n", version);
    return 0;
}
