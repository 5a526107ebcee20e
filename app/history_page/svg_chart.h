// A bar chart as inline SVG, drawn by our own code: one bar per day, a scale on the
// left, the first and last day below, and an optional guide line (50 % wins).
#pragma once

#include "app/overlay/colours.h"

#include <optional>
#include <string>
#include <vector>

namespace quillfen::history_page {

struct ChartBar {
  std::optional<double> value;  // none: no bar (no battle of that day says)
  overlay::Rgb colour;
  std::string tooltip;  // escaped already
};

struct BarChart {
  std::string title;  // escaped already; also the SVG's accessible name
  std::vector<ChartBar> bars;
  double top = 100;  // the value at the top of the scale
  int ticks = 4;     // scale steps between 0 and top
  std::optional<double> guide;
  std::string first_label, last_label;  // under the first and the last bar
  // Labels of the scale: `tick_label(value)` already formatted and escaped.
  std::vector<std::string> tick_labels;  // ticks + 1 of them, bottom first
  overlay::Rgb text, grid, plot, guide_colour;
};

// The chart's plot area is filled with `plot`, a colour the page uses nowhere
// else, so that a rendering shows where each chart is.
void append_bar_chart(std::string& out, const BarChart& chart);

// A scale top above `highest` in round steps: 1, 2 or 5 times a power of ten, four
// steps.
double round_top(double highest);

}  // namespace quillfen::history_page
