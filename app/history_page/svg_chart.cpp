/*
 * Builds a bar chart as SVG text appended to the caller's string. The drawing has a fixed size:
 * the margins leave a plot area 656 wide and 180 high, with its zero line at y 190, and values are
 * scaled into it by the chart's top. Elements are painted in the order they are appended:
 * background, grid and scale labels, bars, day labels, guide line, so each lies over those before
 * it. round_top picks a top for a scale that has no natural one, in steps that suit four ticks.
 * Texts are copied in as they come, so the caller escapes them first.
 */
#include "app/history_page/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/history_page/html_text.h"

namespace quillfen::history_page {

namespace {

constexpr double kWidth = 720, kHeight = 220;
constexpr double kLeft = 56, kRight = 8, kTop = 10, kBottom = 30;

// Gives one decimal for every coordinate, so 68.34 becomes "68.3"; snprintf keeps the text within
// the buffer.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

}  // namespace

double round_top(double highest) {
  // Written as a negation so that NaN takes this way out too, as zero and negative values do;
  // log10 below needs a positive step, and the chart divides by its top.
  if (!(highest > 0)) return 1;
  const double step = highest / 4;
  const double power = std::pow(10.0, std::floor(std::log10(step)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    // For 1700 the step is 425 and the power 100: 400 and 800 are too low, 5 gives 2000, with
    // ticks at 500. An exact fit is kept, so 2000 stays 2000.
    if (m * power * 4 >= highest) return m * power * 4;
  }
  // The same value as the last try of the loop, reached when floating-point rounding leaves even
  // that one short of the highest value.
  return 10 * power * 4;
}

void append_bar_chart(std::string& out, const BarChart& c) {
  const double plot_w = kWidth - kLeft - kRight, plot_h = kHeight - kTop - kBottom;
  const double bottom = kTop + plot_h;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" + number(kWidth) +
         "\" height=\"" + number(kHeight) + "\" viewBox=\"0 0 " + number(kWidth) + " " +
         number(kHeight) + "\" aria-label=\"" + c.title + "\">";
  out += "<rect class=\"plot\" x=\"" + number(kLeft) + "\" y=\"" + number(kTop) + "\" width=\"" +
         number(plot_w) + "\" height=\"" + number(plot_h) + "\" fill=\"" + css_colour(c.plot) + "\"/>";
  // Starts with the quote that closes the y attribute, so it has to follow a y value directly.
  const std::string text_style = "\" fill=\"" + css_colour(c.text) + "\" font-size=\"12\"";
  for (int i = 0; i <= c.ticks; ++i) {
    // SVG's y grows downwards, so values are subtracted from the bottom: tick 2 of 4 lies at 190 -
    // 90 = 100.
    const double y = bottom - plot_h * i / c.ticks;
    if (i > 0) {
      out += "<line x1=\"" + number(kLeft) + "\" x2=\"" + number(kLeft + plot_w) + "\" y1=\"" +
             number(y) + "\" y2=\"" + number(y) + "\" stroke=\"" + css_colour(c.grid) +
             "\" stroke-width=\"1\"/>";
    }
    if (static_cast<std::size_t>(i) < c.tick_labels.size()) {
      // The y of an SVG text is its baseline; 4 lower puts the 12-pixel label about level with its
      // grid line.
      out += "<text x=\"" + number(kLeft - 6) + "\" y=\"" + number(y + 4) + text_style +
             " text-anchor=\"end\">" + c.tick_labels[static_cast<std::size_t>(i)] + "</text>";
    }
  }
  if (!c.bars.empty()) {
    const double slot = plot_w / static_cast<double>(c.bars.size());
    // Bars take 70 % of their slot: with 8 bars the slot is 82, the bar 57.4, and half the rest,
    // 12.3, goes on each side. With very many bars the width stops at 1, so they stay visible.
    const double bar_w = std::max(1.0, slot * 0.7);
    for (std::size_t i = 0; i < c.bars.size(); ++i) {
      const ChartBar& bar = c.bars[i];
      // A day without a value draws nothing but keeps its slot, because x is counted from the
      // index; the later bars stay under their own days.
      if (!bar.value) continue;
      // Values above the top are cut at the plot's upper edge. The top must be above zero, as it
      // divides here and for the guide.
      const double h = plot_h * std::clamp(*bar.value / c.top, 0.0, 1.0);
      const double x = kLeft + slot * static_cast<double>(i) + (slot - bar_w) / 2;
      // A bar of nothing still shows that the day was played.
      const double shown = std::max(h, 1.0);
      out += "<rect class=\"bar\" x=\"" + number(x) + "\" y=\"" + number(bottom - shown) +
             "\" width=\"" + number(bar_w) + "\" height=\"" + number(shown) + "\" fill=\"" +
             css_colour(bar.colour) + "\"><title>" + bar.tooltip + "</title></rect>";
    }
    const std::string label_y = number(bottom + 18);
    out += "<text x=\"" + number(kLeft) + "\" y=\"" + label_y + text_style +
           " text-anchor=\"start\">" + c.first_label + "</text>";
    // With a single bar the first label already names the day, so the last one is left out.
    if (c.bars.size() > 1) {
      out += "<text x=\"" + number(kLeft + plot_w) + "\" y=\"" + label_y + text_style +
             " text-anchor=\"end\">" + c.last_label + "</text>";
    }
  }
  if (c.guide) {
    const double y = bottom - plot_h * std::clamp(*c.guide / c.top, 0.0, 1.0);
    out += "<line class=\"guide\" x1=\"" + number(kLeft) + "\" x2=\"" + number(kLeft + plot_w) +
           "\" y1=\"" + number(y) + "\" y2=\"" + number(y) + "\" stroke=\"" +
           css_colour(c.guide_colour) + "\" stroke-width=\"1\" stroke-dasharray=\"4 3\"/>";
  }
  out += "</svg>";
}

}  // namespace quillfen::history_page
