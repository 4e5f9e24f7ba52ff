// Every marker, indicator and gutter column the page editors' helpers claim in Scintilla, in one
// table, so that two helpers can never paint with the same number. The numbers that existed
// before this table are kept as they were: tests and the gutter's layout rely on them.
#pragma once

#include <array>

namespace EditorSlot {

// Markers. Scintilla has 32; QScintilla's folding takes 25-31, so ours stay at 24 and below.
inline constexpr int FirstBookmarkMarker = 0; // bookmark n is marker n, 0-9
inline constexpr int LastBookmarkMarker = 9;
inline constexpr int FirstLineMarkMarker = 10; // "Marca 1" to "Marca 5"
inline constexpr int LastLineMarkMarker = 14;
inline constexpr int LiveErrorMarker = 16; // errors marked while typing
inline constexpr int LiveWarningMarker = 17;
inline constexpr int BreakpointMarker = 18;       // the debugger's stops
inline constexpr int CurrentLineArrowMarker = 19; // the line the debugged program stands on
inline constexpr int CurrentLineMarker = 20;      // its whole-line background
inline constexpr int ErrorLineMarker = 24;        // the compiler's or the run's error line
inline constexpr int LastFreeMarker = 24;

// Indicators. 0-7 belong to lexers; 8-31 to the container, that is us.
inline constexpr int StrikeIndicator = 20;    // struck-out syntax items (the lexer)
inline constexpr int ErrorLineIndicator = 21; // the error line's text colour
inline constexpr int LiveErrorIndicator = 22;
inline constexpr int LiveWarningIndicator = 23;
inline constexpr int CurrentLineIndicator = 24; // the debugger's current line's text colour
inline constexpr int FirstContainerIndicator = 8;
inline constexpr int LastIndicator = 31;

// Gutter columns, left to right. Scintilla gives every editor five.
inline constexpr int LineNumberMargin = 0;
inline constexpr int BookmarkMargin = 1;
inline constexpr int LineMarkMargin = 2;
inline constexpr int LiveCheckMargin = 3;
inline constexpr int BreakpointMargin = 4;
inline constexpr int MarginCount = 5;

namespace detail {
template <std::size_t N> constexpr bool Distinct(const std::array<int, N> &values) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if (values[i] == values[j])
        return false;
  return true;
}
template <std::size_t N>
constexpr bool Within(const std::array<int, N> &values, int low, int high) {
  for (int v : values)
    if (v < low || v > high)
      return false;
  return true;
}

// Every marker number any helper uses, the ranges spelled out.
constexpr std::array<int, 21> Markers() {
  std::array<int, 21> all{};
  std::size_t n = 0;
  for (int m = FirstBookmarkMarker; m <= LastBookmarkMarker; ++m)
    all[n++] = m;
  for (int m = FirstLineMarkMarker; m <= LastLineMarkMarker; ++m)
    all[n++] = m;
  for (int m : {LiveErrorMarker, LiveWarningMarker, BreakpointMarker, CurrentLineArrowMarker,
                CurrentLineMarker, ErrorLineMarker})
    all[n++] = m;
  return all;
}
} // namespace detail

static_assert(detail::Distinct(detail::Markers()), "two editor helpers share a marker");
static_assert(detail::Within(detail::Markers(), 0, LastFreeMarker),
              "a marker collides with the folding markers");
inline constexpr std::array<int, 5> Indicators{StrikeIndicator, ErrorLineIndicator,
                                               LiveErrorIndicator, LiveWarningIndicator,
                                               CurrentLineIndicator};
static_assert(detail::Distinct(Indicators), "two editor helpers share an indicator");
static_assert(detail::Within(Indicators, FirstContainerIndicator, LastIndicator),
              "an indicator is one the lexers own");
inline constexpr std::array<int, 5> Margins{LineNumberMargin, BookmarkMargin, LineMarkMargin,
                                            LiveCheckMargin, BreakpointMargin};
static_assert(detail::Distinct(Margins), "two editor helpers share a gutter column");
static_assert(detail::Within(Margins, 0, MarginCount - 1), "a gutter column the editor lacks");

// The marker mask of a range of markers.
constexpr unsigned MarkerMask(int first, int last) {
  unsigned mask = 0;
  for (int m = first; m <= last; ++m)
    mask |= 1u << m;
  return mask;
}

} // namespace EditorSlot
