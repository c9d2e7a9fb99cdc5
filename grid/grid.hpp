#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sudoku {

// Cell values 0..9 (0 = empty) by [row][column], both 1..9; index 0 carries nothing.
using Grid = std::array<std::array<std::int16_t, 10>, 10>;

// The entries of the 100 in which two grids differ, entry 10 r + c at bit (10 r + c) % 64 of
// word (10 r + c) / 64, row 0 and column 0 included. Read sixteen bytes at a time from the
// grids' start, the pieces in which a grid is copied: a grid just copied is read back without
// waiting for the copy to be written.
struct GridEntries {
  std::uint64_t word[2]{};
};

inline GridEntries differentEntries(const Grid& a, const Grid& b) {
  static_assert(sizeof(Grid) == 100 * sizeof(std::int16_t));
  const auto* first = reinterpret_cast<const unsigned char*>(&a);
  const auto* second = reinterpret_cast<const unsigned char*>(&b);
  GridEntries entries;
  constexpr int kWholeSets = 12;  // of eight entries; the last four come on their own
  for (int set = 0; set < kWholeSets; ++set) {
    unsigned differ = 0;
#if defined(__SSE2__)
    __m128i x;
    __m128i y;
    std::memcpy(&x, first + 16 * set, sizeof x);
    std::memcpy(&y, second + 16 * set, sizeof y);
    const __m128i same = _mm_cmpeq_epi16(x, y);
    differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(same, same))) & 0xffu;
#else
    for (int i = 0; i < 8; ++i) {
      std::int16_t x;
      std::int16_t y;
      std::memcpy(&x, first + 16 * set + 2 * i, sizeof x);
      std::memcpy(&y, second + 16 * set + 2 * i, sizeof y);
      differ |= static_cast<unsigned>(x != y) << i;
    }
#endif
    const int at = 8 * set;
    entries.word[at / 64] |= std::uint64_t{differ} << (at % 64);
  }
  for (int at = 8 * kWholeSets; at < 100; ++at) {
    if (a[at / 10][at % 10] != b[at / 10][at % 10])
      entries.word[1] |= std::uint64_t{1} << (at - 64);
  }
  return entries;
}

// Calls visit(r, c) for each cell, r and c 1..9, whose value differs between the two grids, row
// by row.
template <class Visit>
void forEachDifferentCell(const Grid& a, const Grid& b, Visit&& visit) {
  const GridEntries entries = differentEntries(a, b);
  for (int w = 0; w < 2; ++w) {
    for (std::uint64_t bits = entries.word[w]; bits != 0; bits &= bits - 1) {
      const int entry = 64 * w + std::countr_zero(bits);
      const int r = entry / 10;
      const int c = entry % 10;
      if (r != 0 && c != 0) visit(r, c);
    }
  }
}

}  // namespace sudoku
