/*
 * Publishes a manifest whose two publishers have different lists, then checks that parsing and
 * shown nicknames use only the list of the publisher asked for.
 */
#include "app/overlay/manifest_lookup.h"

#include <gtest/gtest.h>

#include "app/overlay/team_table.h"
#include "app/update/update_record.h"

namespace quillfen::overlay {
namespace {

TEST(ManifestLookup, BlockedAuthorsAndReplacementsFollowThePublisher) {
  update::UpdateInfo info;
  info.lists["wg"].blocked.push_back(update::BlockedUser{77, "cheating"});
  info.lists["lesta"].replacements.push_back(update::NickReplacement{"Old", "New"});
  update::publish_update_info(info);
  const char* text = R"([{"account_id":77,"is_author":true,"nickname":"Old"}])";
  // Author 77 is blocked under "wg" alone, so the same text fails here and parses for the other
  // publisher.
  EXPECT_FALSE(parse_overlay_players(text, config::kWargaming).ok);
  const PlayersParse lesta = parse_overlay_players(text, config::kLesta);
  ASSERT_TRUE(lesta.ok);
  TextContext context;
  context.nick_replacement = nick_replacements(config::kLesta);
  EXPECT_EQ(shown_nickname(lesta.players[0], context), u"\u2605 New");
  context.nick_replacement = nick_replacements(config::kWargaming);
  EXPECT_EQ(shown_nickname(lesta.players[0], context), u"\u2605 Old");
  // The published manifest is shared state; once cleared, the author blocked above is accepted
  // again.
  update::clear_update_info();
  EXPECT_TRUE(parse_overlay_players(text, config::kWargaming).ok);
}

}  // namespace
}  // namespace quillfen::overlay
