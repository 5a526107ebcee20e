/*
 * Builds the player's battle history as one self-contained HTML page. history_page_html() has the
 * battles tallied into PageFigures, then lets a Page object append each section in reading order
 * to one string. The tables share tally_cells(), so win rate and damage are coloured by the same
 * bands there and in the charts. Text is escaped where it enters, by text(), map_name() or
 * escaped(); the cell writers add it unchanged.
 */
#include "app/history_page/history_page.h"

#include <algorithm>
#include <cmath>

#include "app/history_page/html_text.h"
#include "app/history_page/svg_chart.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"

namespace quillfen::history_page {

using battle_history::AuthorBattle;
using battle_history::Result;
namespace keys = i18n::keys;

// Each limit belongs to the band above it: 49.9 is plain, 50 is good, and 70 or more is best.
overlay::Rgb win_rate_band(const overlay::Palette& p, double w) {
  if (w < 45) return p.worst;
  if (w < 50) return p.plain;
  if (w < 60) return p.good;
  if (w < 70) return p.better;
  return p.best;
}

// Unlike the win rate, each limit belongs to the band below it: 1500 is still plain, 1501 is good.
overlay::Rgb damage_band(const overlay::Palette& p, double d) {
  if (d <= 1500) return p.plain;
  if (d <= 2000) return p.good;
  if (d <= 2500) return p.better;
  return p.best;
}

namespace {

std::string text(std::wstring_view key) { return escaped(i18n::localized(key)); }

// Appends the page's sections to one buffer, carrying the palette, time offset and language they
// share. Calls must come in page order, as nothing is inserted later.
class Page {
 public:
  Page(const PageOptions& o, int language)
      : palette_(overlay::palette_of(o.scheme)), times_(o.times), language_(language) {}

  std::string& out() { return out_; }

  // `content` goes in as HTML, so the caller must have escaped it. The class "n" aligns numbers to
  // the right.
  void cell(const std::string& content, const char* cls = nullptr) {
    out_ += cls ? std::string("<td class=\"") + cls + "\">" : std::string("<td>");
    out_ += content;
    out_ += "</td>";
  }
  void coloured_cell(const std::string& content, overlay::Rgb colour) {
    out_ += "<td class=\"n\" style=\"color:" + css_colour(colour) + "\">" + content + "</td>";
  }
  void header(std::initializer_list<std::wstring_view> columns) {
    out_ += "<thead><tr>";
    // An empty key: a column of row names, which needs no heading.
    for (std::wstring_view c : columns) out_ += "<th>" + (c.empty() ? std::string() : text(c)) + "</th>";
    out_ += "</tr></thead>";
  }

  // Battles, wins, win rate and average damage of one tally, as four cells.
  void tally_cells(const Tally& t) {
    cell(grouped(t.battles, language_), "n");
    cell(grouped(t.wins, language_), "n");
    // A tally without a rate gets a dash in the plain cell style, so that no data is not shown as
    // a coloured 0%.
    if (const std::optional<double> w = t.win_rate()) {
      coloured_cell(percent(*w, language_), win_rate_band(palette_, *w));
    } else {
      cell("\u2014", "n");
    }
    if (const std::optional<double> d = t.average_damage()) {
      // The band judges the exact average while the cell shows it rounded: 1499.6 is written as
      // 1500 and coloured plain.
      coloured_cell(grouped(std::llround(*d), language_), damage_band(palette_, *d));
    } else {
      cell("\u2014", "n");
    }
  }

  void summary(const PageFigures& f) {
    out_ += "<h2>" + text(keys::page_summary) + "</h2><table class=\"summary\">";
    header({std::wstring_view(), keys::page_battles, keys::page_wins, keys::page_win_rate,
            keys::page_average_damage});
    out_ += "<tbody>";
    // The rows point into `f`, so no tally is copied; `f` outlives the loop.
    const std::pair<std::wstring_view, const Tally*> rows[] = {
        {keys::page_session, &f.session}, {keys::page_last_30_days, &f.last_30_days},
        {keys::page_all_battles, &f.all}};
    for (const auto& [key, tally] : rows) {
      out_ += "<tr>";
      cell(text(key));
      tally_cells(*tally);
      out_ += "</tr>";
    }
    out_ += "</tbody></table>";
  }

  void charts(const PageFigures& f) {
    BarChart wins, damage;
    for (BarChart* c : {&wins, &damage}) {
      c->text = overlay::palette::message_grey;
      c->grid = overlay::palette::separator;
      c->plot = kPlotColour;
      c->guide_colour = overlay::palette::message_grey;
      // front() and back() need at least one day; without any, the charts keep their default
      // labels.
      if (!f.days.empty()) {
        // Day numbers are turned into seconds: day 20000 gives 1728000000. No UTC offset is added
        // here, unlike for the start times in latest().
        c->first_label = local_date(f.days.front().day * 86400);
        c->last_label = local_date(f.days.back().day * 86400);
      }
    }
    wins.title = text(keys::page_win_rate_chart);
    damage.title = text(keys::page_damage_chart);
    // Win rates use a fixed scale from 0 to 100 with a guide line at 50, so pages can be compared;
    // the damage scale follows the data.
    wins.top = 100;
    wins.guide = 50;
    double highest = 0;
    // A day without an average counts as 0 here and so cannot raise the scale.
    for (const DayTally& d : f.days) highest = std::max(highest, d.tally.average_damage().value_or(0));
    damage.top = round_top(highest);
    // Five ticks at quarters of the scale: 0, 25, 50, 75 and 100 for the win rate, and 0, 500,
    // 1000, 1500 and 2000 for a damage top of 2000. Every language but number 0 gets a no-break
    // space before the percent sign.
    for (int i = 0; i <= 4; ++i) {
      wins.tick_labels.push_back(grouped(25 * i, language_) + (language_ == 0 ? "%" : "\u00A0%"));
      damage.tick_labels.push_back(grouped(std::llround(damage.top * i / 4), language_));
    }
    for (const DayTally& d : f.days) {
      const std::string day = local_date(d.day * 86400) + " \u00B7 " + text(keys::page_battles) +
                              ": " + grouped(d.tally.battles, language_);
      const std::optional<double> w = d.tally.win_rate();
      // A day without a value still gets an entry, so both charts have one per day and stay
      // aligned. Its label then ends after the battle count, and plain merely fills the colour
      // field.
      wins.bars.push_back({w, w ? win_rate_band(palette_, *w) : palette_.plain,
                           day + (w ? " \u00B7 " + percent(*w, language_) : std::string())});
      const std::optional<double> a = d.tally.average_damage();
      damage.bars.push_back({a, a ? damage_band(palette_, *a) : palette_.plain,
                             day + (a ? " \u00B7 " + grouped(std::llround(*a), language_) : std::string())});
    }
    for (const BarChart* c : {&wins, &damage}) {
      // The title came from text() and is already escaped; escaping it again would show the
      // entities.
      out_ += "<figure><figcaption>" + c->title + "</figcaption>";
      append_bar_chart(out_, *c);
      out_ += "</figure>";
    }
  }

  template <typename Key, typename Name>
  void grouped_table(std::wstring_view title, std::wstring_view column,
                     const std::vector<Grouped<Key>>& rows, Name name) {
    out_ += "<h2>" + text(title) + "</h2><table class=\"groups\">";
    header({column, keys::page_battles, keys::page_wins, keys::page_win_rate, keys::page_average_damage});
    out_ += "<tbody>";
    for (const Grouped<Key>& g : rows) {
      out_ += "<tr>";
      // `name` must return finished HTML, since cell() does not escape it.
      cell(name(g.key));
      tally_cells(g.tally);
      out_ += "</tr>";
    }
    out_ += "</tbody></table>";
  }

  void latest(const PageFigures& f, std::span<const AuthorBattle> battles) {
    out_ += "<h2>" + text(keys::page_last_battles) + "</h2><table class=\"battles\">";
    header({keys::page_date, keys::page_map, keys::page_tank, keys::page_result, keys::page_damage,
            keys::page_kills});
    out_ += "<tbody>";
    for (std::size_t i : f.latest) {
      // f.latest holds positions, not battles, so `battles` must be the same span the figures were
      // computed from.
      const AuthorBattle& b = battles[i];
      out_ += "<tr class=\"battle\">";
      // Start times are stored without the offset; adding it gives the viewer's local time.
      cell(local_date_time(b.started_at + times_.utc_offset_s));
      cell(map_name(b.map));
      cell(tank_name(b.tank_id));
      const auto [key, colour] = result_look(b.result);
      out_ += "<td style=\"color:" + css_colour(colour) + "\">" + text(key) + "</td>";
      // A value that was not recorded shows a dash, while a recorded zero shows as 0.
      cell(b.damage_dealt ? grouped(*b.damage_dealt, language_) : "\u2014", "n");
      cell(b.kills ? grouped(*b.kills, language_) : "\u2014", "n");
      out_ += "</tr>";
    }
    out_ += "</tbody></table>";
  }

  std::string map_name(const std::string& map) const {
    // The map name is text from the data and needs escaping; the tank below is a number and does
    // not.
    return map.empty() ? text(keys::page_unknown) : escaped(map);
  }
  std::string tank_name(const std::optional<std::int64_t>& tank) const {
    return tank ? "#" + std::to_string(*tank) : text(keys::page_unknown);
  }
  std::pair<std::wstring_view, overlay::Rgb> result_look(Result r) const {
    switch (r) {
      case Result::win: return {keys::page_victory, palette_.victory};
      case Result::loss: return {keys::page_defeat, palette_.defeat};
      case Result::draw: return {keys::page_draw, palette_.draw};
      // Leaves the switch for the shared fallback below. With no default case, the compiler can
      // warn when a new Result is not handled.
      case Result::unknown: break;
    }
    return {keys::page_no_result, overlay::palette::missing_grey};
  }

 private:
  const overlay::Palette& palette_;
  FigureTimes times_;
  int language_;
  std::string out_;
};

}  // namespace

// Tallies the battles once, then writes head, summary, charts, groups and latest battles in that
// order. `battles` must stay valid during the call, as the last table reads from it again.
std::string history_page_html(const battle_history::HistoryAuthor& author,
                              std::span<const AuthorBattle> battles, const PageOptions& options) {
  const int language = i18n::current_language();
  const PageFigures f = page_figures(battles, options.times);
  Page page(options, language);
  // Refers to the page's own buffer, so what is appended here and what the sections append end up
  // in one sequence.
  std::string& out = page.out();
  // Room for 64 KiB up front saves repeated regrowth; a longer page still grows as needed.
  out.reserve(64 * 1024);
  std::string who = escaped(author.nickname);
  // Tag and nickname are escaped separately and the brackets added around them: tag "ABC" and
  // nickname "Player" give "[ABC] Player".
  if (!author.clan_tag.empty()) who = "[" + escaped(author.clan_tag) + "] " + who;
  const std::string title = text(keys::page_title) + " \u2014 " + who;
  out += "<!DOCTYPE html>\n<html lang=\"" + std::string(i18n::language_code(language)) +
         "\"><head><meta charset=\"utf-8\"><title>" + title + "</title>";
  // Only what the browser has: its own sans-serif font, our own colours.
  const overlay::Rgb bg = overlay::palette::background;
  out += "<style>body{background:" + css_colour(bg) + ";color:" + css_colour(overlay::palette::white) +
         ";font-family:sans-serif;margin:24px;font-size:14px}h1{font-size:22px}h2{font-size:17px;"
         "margin-top:28px}table{border-collapse:collapse}th,td{padding:3px 10px;text-align:left;"
         "border-bottom:1px solid " + css_colour(overlay::palette::separator) + "}th{color:" +
         css_colour(overlay::palette::message_grey) + ";font-weight:normal}td.n{text-align:right}"
         "figure{margin:12px 0}figcaption{color:" + css_colour(overlay::palette::message_grey) +
         ";margin-bottom:4px}.note{color:" + css_colour(overlay::palette::missing_grey) +
         ";font-size:12px}</style></head><body>";
  out += "<h1>" + title + "</h1><p class=\"note\">" + text(keys::page_written_at) + ": " +
         local_date_time(options.times.now + options.times.utc_offset_s) + "</p>";
  page.summary(f);
  page.charts(f);
  // The lambdas lend the page's own name helpers to the table, so a tank without a number or an
  // empty map name reads as unknown here and in the latest battles alike.
  page.grouped_table(keys::page_by_tank, keys::page_tank, f.by_tank,
                     [&](const std::optional<std::int64_t>& t) { return page.tank_name(t); });
  out += "<p class=\"note\">" + text(keys::page_tanks_by_number) + "</p>";
  page.grouped_table(keys::page_by_map, keys::page_map, f.by_map,
                     [&](const std::string& m) { return page.map_name(m); });
  page.latest(f, battles);
  // With no battles the headings and table heads above are still written, and this line explains
  // why they are bare.
  if (battles.empty()) out += "<p>" + text(keys::page_none_yet) + "</p>";
  out += "</body></html>\n";
  // `out` is a reference, so a plain return would copy the whole page; the move takes the buffer
  // from `page`, which ends here anyway.
  return std::move(out);
}

}  // namespace quillfen::history_page
