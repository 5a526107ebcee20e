#include "app/overlay/window_layout.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/overlay/overlay_settings.h"

namespace quillfen::overlay {

namespace {

std::wstring wide(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

// Lays out one window top to bottom; `y_` is where the next line starts.
class PictureBuilder {
 public:
  PictureBuilder(const WindowTable& table, const WindowInput& input,
                 const MeasureFontText& measure)
      : table_(table), in_(input), measure_(measure), factor_(layout_scale(in_.scale, in_.dpi)) {
    LayoutInput layout;
    layout.factor = factor_;
    layout.max_nick_chars = in_.max_nick_chars;
    layout.allies = in_.allies;
    layout.available_width = in_.available_width;
    layout.tank_stats_label = in_.labels.tank_stats;
    layout.averages_label = in_.labels.averages;
    col_ = layout_columns(table_, layout, [this](std::wstring_view text) {
      return measure_(TextFont::body, text);
    });
    picture_.background = palette::background;
    picture_.width = window_width(col_, factor_, title_row_width());
    // The session line fits between the margins.
    if (!table_.session_line.empty() && !table_.rows.empty()) {
      picture_.width =
          std::max(picture_.width, measure_(TextFont::body, wide(table_.session_line)) + S(20));
    }
  }

  WindowPicture build() && {
    title_row();
    y_ = S(30);
    if (!in_.status_text.empty()) {
      message(in_.status_text, in_.status_is_error ? failure() : palette::message_grey);
    } else if (table_.rows.empty() && table_.other_window_rows > 0) {
      // The other team's window carries the battle; this one stays a bare title.
    } else if (!table_.rows.empty()) {
      picture_.shows_table = true;
      header_row();
      for (const TableRow& row : table_.rows) player_row(row);
      if (table_.show_averages) averages_row();
      if (!table_.session_line.empty()) session_row();
    } else {
      message(in_.in_battle ? in_.labels.fetch_failed : in_.labels.not_in_battle,
              in_.in_battle ? failure() : palette::message_grey);
    }
    picture_.height = y_ + margin();
    // A text may run down to the window's edge; the box only clips it there.
    for (PictureItem& item : picture_.items) {
      if (auto* text = std::get_if<TextItem>(&item)) {
        text->box.height = std::max(0, picture_.height - text->box.y);
      }
    }
    return std::move(picture_);
  }

 private:
  int S(int n) const { return scaled(n, factor_); }
  int margin() const { return S(10); }
  Rgb failure() const { return palette_of(in_.scheme).failure; }
  int gap() const { return S(4); }
  int icon() const { return S(14); }
  int slot() const { return icon() + gap(); }
  TextAlign inner() const { return in_.allies ? TextAlign::right : TextAlign::left; }
  TextAlign outer() const { return in_.allies ? TextAlign::left : TextAlign::right; }

  // The streamer marker sits at the inner end of the title row, away from the
  // title; the window is as wide as both with a gap between.
  int title_row_width() const {
    if (!table_.streamer_marker) return 0;
    return streamer_title_row_width(factor_, measure_(TextFont::title, in_.labels.title),
                                    measure_(TextFont::body, in_.labels.streamer_marker));
  }

  // Constructed in the list itself: a variant made first and moved in has GCC 12
  // take its string for uninitialised.
  template <typename Item>
  void add(Item item) {
    picture_.items.emplace_back(std::in_place_type<Item>, std::move(item));
  }

  void text(int x, int y, int width, std::wstring s, Rgb colour, TextAlign align,
            bool ellipsis = false, TextFont font = TextFont::body) {
    add(TextItem{{x, y, width, 0}, std::move(s), colour, font, align, ellipsis});
  }
  // A text across the window between its margins.
  void full_width_text(int y, std::wstring s, Rgb colour, TextAlign align,
                       TextFont font = TextFont::body) {
    text(margin(), y, picture_.width - S(20), std::move(s), colour, align, false, font);
  }
  void icon_at(IconSet set, int which, Box box, std::optional<Rgb> fill = std::nullopt) {
    add(IconItem{set, which, box, fill});
  }
  // A number cell of the row at y_: centred in its column, when that is shown.
  void number(Column c, const std::u16string& s, Rgb colour) {
    if (col_[c].visible) text(col_[c].x, y_, col_[c].width, wide(s), colour, TextAlign::center);
  }

  void title_row() {
    full_width_text(S(6), in_.labels.title, palette::white, outer(), TextFont::title);
    if (table_.streamer_marker) {
      full_width_text(S(7), in_.labels.streamer_marker, palette::streamer_marker, inner());
    }
  }

  void message(const std::wstring& s, Rgb colour) {
    full_width_text(y_ + margin(), s, colour, TextAlign::center);
    y_ += S(40);
  }

  void header_row() {
    static constexpr std::array<std::pair<Column, HeaderIcon>, 5> kHeaders = {
        {{kNick, HeaderIcon::player},
         {kTank, HeaderIcon::tank},
         {kBattles, HeaderIcon::battle},
         {kWinRate, HeaderIcon::winrate},
         {kDamage, HeaderIcon::damage}}};
    const int cell_height = S(18);
    for (auto [c, which] : kHeaders) {
      if (!col_[c].visible) continue;
      // A square centred in the header cell.
      const int size = c == kNick ? S(21) : c == kTank ? S(24) : S(23);
      icon_at(IconSet::header, static_cast<int>(which),
              {col_[c].x + (col_[c].width - size) / 2, S(30) + (cell_height - size) / 2, size,
               size});
    }
    if (table_.show_tank_stats) {
      const int left = std::min(col_[kTankBattles].x, col_[kTankWinRate].x);
      text(left, S(28), col_[kTankBattles].width + col_[kTankWinRate].width,
           in_.labels.tank_stats, palette::message_grey, TextAlign::center);
    }
    y_ += S(4) + cell_height;
  }

  void platoon(int x, int number) {
    icon_at(IconSet::platoon, number, {x, y_ + gap(), icon(), icon()},
            palette::platoon_placeholder);
  }

  // The name beside its platoon icon: at the name's outer end, mirrored for enemies.
  void nick_cell(const TableRow& row) {
    const ColumnBox& c = col_[kNick];
    if (row.platoon_number == 0) {
      text(c.x, y_, c.width, wide(row.nick), row.nick_colour, TextAlign::left, true);
      return;
    }
    text(in_.allies ? c.x + slot() : c.x, y_, c.width - slot(), wide(row.nick), row.nick_colour,
         TextAlign::left, true);
    platoon(in_.allies ? c.x + S(2) : c.x + c.width - slot(), row.platoon_number);
  }

  // The tank, after the platoon icon when no name carries it, with its gunmarks
  // before it (allies) or right after its text (enemies).
  void tank_cell(const TableRow& row) {
    const ColumnBox& c = col_[kTank];
    int offset = 0;
    if (!col_[kNick].visible && row.platoon_number != 0) {
      platoon(c.x + S(2), row.platoon_number);
      offset = slot();
    }
    const bool marks = row.gunmark_icon != 0;
    const int mark_width = S(18);
    const int reserve = marks ? mark_width + gap() : 0;
    const std::wstring tank = wide(row.tank);
    text(in_.allies ? c.x + offset + reserve : c.x + offset, y_, c.width - offset - reserve, tank,
         row.tank_colour, TextAlign::left, true);
    if (!marks) return;
    int mark_x = c.x + offset + S(2);
    if (!in_.allies) {
      mark_x = c.x + std::min(measure_(TextFont::body, tank) + gap(), c.width - mark_width - S(2));
      mark_x = std::max(mark_x, c.x);
    }
    icon_at(IconSet::gunmark, row.gunmark_icon, {mark_x, y_ + S(2), mark_width, S(14)});
  }

  // The cells a player's row and the averages row name alike.
  template <typename Cells>
  void numbers(const Cells& cells) {
    number(kBattles, cells.battles, cells.battles_colour);
    number(kWinRate, cells.win_rate, cells.win_rate_colour);
    number(kDamage, cells.avg_damage, cells.avg_damage_colour);
  }

  // A row with remembered numbers keeps them beside the others' failure text, and
  // says how old they are in the age column.
  void statistics_cells(const TableRow& row) {
    const bool remembered = !row.age.empty();
    if (remembered) number(kAge, row.age, dimmed(palette::message_grey));
    if (table_.statistics_failure.empty() || remembered) {
      numbers(row);
      if (table_.show_tank_stats) {
        number(kTankBattles, row.tank_battles, row.tank_battles_colour);
        number(kTankWinRate, row.tank_win_rate, row.tank_win_rate_colour);
      }
    } else if (const auto [x, width] = statistics_span(col_); width > 0) {
      // One failure text across all the statistics columns.
      text(x, y_, width, wide(table_.statistics_failure), failure(), TextAlign::center, true);
    }
  }

  void player_row(const TableRow& row) {
    if (col_[kNick].visible) nick_cell(row);
    if (col_[kMetBefore].visible && !row.met_before.empty()) {
      text(col_[kMetBefore].x, y_, col_[kMetBefore].width, wide(row.met_before),
           row.met_before_colour, TextAlign::center);
    }
    if (col_[kTank].visible) tank_cell(row);
    statistics_cells(row);
    y_ += S(20);
  }

  void averages_row() {
    // A hairline: one pixel at 96 DPI, thicker only as the screen's DPI grows.
    const int hairline = std::max(1, scaled(1, layout_scale(1.0f, in_.dpi)));
    const int line_y = y_ + gap();
    add(LineItem{margin(), line_y, picture_.width - margin(), line_y, hairline,
                  palette::separator});
    y_ += S(8);
    if (in_.allies) {
      // The label in the first column shown.
      for (Column c : {kNick, kTank, kBattles, kWinRate, kDamage, kTankBattles, kTankWinRate}) {
        if (!col_[c].visible) continue;
        text(col_[c].x, y_, col_[c].width, in_.labels.averages, palette::message_grey,
             TextAlign::left);
        break;
      }
    } else {
      full_width_text(y_, in_.labels.averages, palette::message_grey, TextAlign::right);
    }
    numbers(table_.averages);
    y_ += S(20);
  }

  // The author's session so far, from the window's outer edge.
  void session_row() {
    full_width_text(y_, wide(table_.session_line), palette::message_grey, outer());
    y_ += S(20);
  }

  const WindowTable& table_;
  const WindowInput& in_;
  const MeasureFontText& measure_;
  const float factor_;
  ColumnBoxes col_;
  WindowPicture picture_;
  int y_ = 0;
};

}  // namespace

WindowPicture lay_out_window(const WindowTable& table, const WindowInput& input,
                             const MeasureFontText& measure) {
  return PictureBuilder(table, input, measure).build();
}

}  // namespace quillfen::overlay
