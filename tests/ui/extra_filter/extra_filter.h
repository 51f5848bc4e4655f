// A third filter type for the test build that shows what a new type needs:
// its sizes, one row of the filter table and its picture's drawing
// (drawings.py beside this file). core/calculator.h includes it when
// TERVALO_EXTRA_FILTER names it; nothing else in the code knows of it.

inline constexpr std::array<SizeRow, 2> FixtureSizeTable { {
    { "DN40", 43, 0.118 },
    { "DN65", 70, 0.0194 },
} };

// clang-format off
#define TERVALO_EXTRA_FILTER_ROW \
    { FilterKind {}, "fixture", FixtureSizeTable, "Filtar T", { "filter_fixture", 305, 39, 72, 114 }, "T" }
// clang-format on
