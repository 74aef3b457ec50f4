// libFuzzer entry: arbitrary bytes through the splitter, the parallax search
// and the decoding into eye images (see open_path_check.h). A broken
// invariant aborts, so that the fuzzer keeps the input.

#include "open_path_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (const char *broken = openpath::checkOpenPath(data, size)) {
        std::fprintf(stderr, "open path: %s\n", broken);
        std::abort();
    }
    return 0;
}
