// Writes the batch benchmark's rows, for the tests that compare other
// routes with tervalo-calc batch on them.
//
//     write_mixed_rows ROWS FILE

#include "bench/mixed_rows.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_mixed_rows ROWS FILE\n");
        return 64;
    }
    if (!tervalo::bench::writeMixedRows(argv[2], std::atol(argv[1]))) {
        std::fprintf(stderr, "write_mixed_rows: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
