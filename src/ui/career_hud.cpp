/*
 * Turns career numbers handed in by the caller into text and panels: the level bar, the level-up
 * celebration and the end-of-day summary. Nothing here computes or saves progress. The celebration
 * closes itself through a routine whose id is kept in hideCelebration_, while the summary has no
 * timer and is hidden by CloseDaySummary.
 */
#include "ui/career_hud.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/sound_controller.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace game {
namespace {

using platform::SetText;
using platform::Show;

// The separator goes in once there is text before it, so two names "A" and "B" give "A, B" and an
// empty list gives an empty string.
std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

void CareerHud::Awake() { platform::ClaimSingleInstance<CareerView>(this, instance); }

void CareerHud::ShowCareerProgress(int level, int intoLevel, int levelSpan) {
  Show(careerPanel, true);
  SetText(levelTxt, "LEVEL " + std::to_string(level));
  // A span of zero or less stands for the top level: the text says so and the bar is full, which
  // also keeps the division below from a zero divisor. Otherwise 30 of 120 gives a share of 0.25,
  // clamped so the fill stays inside the bar.
  SetText(xpTxt, levelSpan > 0 ? std::to_string(intoLevel) + " / " + std::to_string(levelSpan) + " XP" : "MAX LEVEL");
  const float share = levelSpan > 0 ? std::clamp(static_cast<float>(intoLevel) / static_cast<float>(levelSpan), 0.0f, 1.0f) : 1.0f;
  if (xpFill)
    if (auto* rect = xpFill->GetComponent<platform::RectTransform>()) rect->anchorMax.x = share;
}

void CareerHud::CelebrateLevel(int level, const std::vector<std::string>& unlocked) {
  SetText(levelUpTitle, "LEVEL " + std::to_string(level) + "!");
  SetText(levelUpText, unlocked.empty() ? std::string("More customers will come by")
                                        : "New in the store: " + Joined(unlocked));
  Show(levelUpPanel, true);
  if (levelUpSound && SoundController::instance) SoundController::instance->OnPlayInteractionSound(levelUpSound);
  // A second level reached during the wait stops the earlier timer, which would otherwise hide the
  // new celebration too soon.
  if (hideCelebration_) StopRoutine(*hideCelebration_);
  hideCelebration_ = StartRoutine(HideCelebration());
}

platform::Routine CareerHud::HideCelebration() {
  co_await platform::Seconds{kCelebrationSeconds};
  // The wait is over, so the id is dropped before a later CelebrateLevel could try to stop a
  // finished routine.
  hideCelebration_.reset();
  Show(levelUpPanel, false);
}

std::vector<std::pair<std::string, std::string>> CareerHud::SummaryLines(const career::DaySummary& s) {
  // With 120 earned and 15 in tips the cash line reads "120 (15 in tips)"; without tips the
  // bracket is left out.
  const std::string tips = s.tips > 0 ? " (" + std::to_string(s.tips) + " in tips)" : "";
  return {
      {"Customers served", std::to_string(s.served)},
      {"Wrong orders", std::to_string(s.wrongOrders)},
      {"Customers who gave up", std::to_string(s.gaveUp)},
      {"Cash earned", std::to_string(s.cashEarned) + tips},
      {"Groceries bought", std::to_string(s.groceriesBought) + " for " + std::to_string(s.groceriesCost)},
      {"Experience gained", std::to_string(s.xpGained) + " XP"},
  };
}

void CareerHud::ShowDaySummary(const career::DaySummary& summary) {
  SetText(summaryTitle, "End of Day " + std::to_string(summary.day));
  std::string labels, values;
  // Captions and values go into two separate texts, so a row lines up only while each entry adds
  // exactly one line to both.
  for (const auto& [label, value] : SummaryLines(summary)) {
    labels += (labels.empty() ? "" : "\n") + label;
    values += (values.empty() ? "" : "\n") + value;
  }
  SetText(summaryLabels, labels);
  SetText(summaryValues, values);
  Show(summaryPanel, true);
}

bool CareerHud::IsDaySummaryShown() const { return summaryPanel && summaryPanel->activeInHierarchy(); }

void CareerHud::CloseDaySummary() {
  if (buttonClickedSound && SoundController::instance) SoundController::instance->OnPlayInteractionSound(buttonClickedSound);
  GameManager::CallAnalyticsEvent("Career_DaySummary_Closed");
  Show(summaryPanel, false);
}

void RegisterCareerHud(platform::ComponentRegistry& registry) {
  registry.Register<CareerHud>("CareerHud")
      .Field("careerPanel", &CareerHud::careerPanel)
      .Field("levelTxt", &CareerHud::levelTxt)
      .Field("xpTxt", &CareerHud::xpTxt)
      .Field("xpFill", &CareerHud::xpFill)
      .Field("levelUpPanel", &CareerHud::levelUpPanel)
      .Field("levelUpTitle", &CareerHud::levelUpTitle)
      .Field("levelUpText", &CareerHud::levelUpText)
      .Field("summaryPanel", &CareerHud::summaryPanel)
      .Field("summaryTitle", &CareerHud::summaryTitle)
      .Field("summaryLabels", &CareerHud::summaryLabels)
      .Field("summaryValues", &CareerHud::summaryValues)
      .Field("levelUpSound", &CareerHud::levelUpSound)
      .Field("buttonClickedSound", &CareerHud::buttonClickedSound)
      .Method("CloseDaySummary", &CareerHud::CloseDaySummary);
}

}  // namespace game
