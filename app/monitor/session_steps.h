// The battle session's steps, without its thread: each event goes to the flow and
// each action the flow answers is carried out, through SessionEffects and the
// files of the working folder, in order. An action that reads the players file
// hands what it read back to the flow before the next action runs.
#pragma once

#include <filesystem>

#include "app/monitor/battle_flow.h"
#include "app/monitor/overlay_presenter.h"
#include "app/monitor/session_effects.h"

namespace quillfen::monitor {

class SessionSteps {
 public:
  SessionSteps(SessionEffects& effects, const config::PublisherRow& publisher);

  void handle(FlowEvent event);
  // A look for the recording; the stamp of the flow's players file comes along.
  void poll(bool present, const std::filesystem::path& recording);
  // The numbers the history fetched within the last hour, for the rosters to come.
  void remember_recent(const RecalledStatistics& recent) { recent_.remember(recent); }

  const BattleFlow& flow() const { return flow_; }
  const overlay::OverlaySnapshot& shown() const { return presenter_.shown(); }

 private:
  void perform(FlowAction& action, std::vector<FlowEvent>& answers);
  void carry_out(action::ShowPlayersFile& show, std::vector<FlowEvent>& answers);
  void keep(const std::filesystem::path& players_file);
  void say(std::wstring_view key, const std::wstring& text, bool console);
  void say_failure_cause(std::int32_t cause);

  SessionEffects& effects_;
  const config::PublisherRow& publisher_;
  BattleFlow flow_;
  OverlayPresenter presenter_;
  RecentStatistics recent_;
};

}  // namespace quillfen::monitor
