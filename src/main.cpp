#include "app/Application.h"

#include <malloc.h>

int main(int argc, char *argv[])
{
    // Large blocks (a screenshot's text and bytes are tens of MiB) come from the system and
    // go back to it when freed. Left to itself, glibc raises this threshold each time such a
    // block is freed and serves the next ones from its heaps, which keep the memory: every
    // screenshot would leave tens of MiB behind and stack the next one's copies on top.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    return runApplication(argc, argv);
}
