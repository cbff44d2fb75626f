#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/career.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace platform {
class ComponentRegistry;
class Text;
}  // namespace platform

namespace game {

// The Career mode's part of the HUD: the level and the experience bar under the cash, a short
// celebration when a level is reached (with the store items it unlocks), and the day's summary
// panel when the last customer of a closed day has left. In Classic none of it shows.
class CareerHud : public CareerView {
 public:
  static constexpr float kCelebrationSeconds = 4.0f;

  // Authored.
  platform::ObjectRef<platform::SceneObject> careerPanel;
  platform::ObjectRef<platform::Text> levelTxt;
  platform::ObjectRef<platform::Text> xpTxt;
  // The bar's fill: its right anchor follows the share of the level reached.
  platform::ObjectRef<platform::SceneObject> xpFill;
  platform::ObjectRef<platform::SceneObject> levelUpPanel;
  platform::ObjectRef<platform::Text> levelUpTitle;
  platform::ObjectRef<platform::Text> levelUpText;
  platform::ObjectRef<platform::SceneObject> summaryPanel;
  platform::ObjectRef<platform::Text> summaryTitle;
  platform::ObjectRef<platform::Text> summaryLabels;
  platform::ObjectRef<platform::Text> summaryValues;
  platform::AudioClipRef levelUpSound;
  platform::AudioClipRef buttonClickedSound;

  void Awake() override;

  void ShowCareerProgress(int level, int intoLevel, int levelSpan) override;
  void CelebrateLevel(int level, const std::vector<std::string>& unlocked) override;
  void ShowDaySummary(const career::DaySummary& summary) override;
  bool IsDaySummaryShown() const override;
  // The summary's close button.
  void CloseDaySummary();

  // The summary's lines, as the panel shows them: a caption and a value each.
  static std::vector<std::pair<std::string, std::string>> SummaryLines(const career::DaySummary& summary);

 private:
  platform::Routine HideCelebration();
  std::optional<platform::RoutineId> hideCelebration_;
};

void RegisterCareerHud(platform::ComponentRegistry& registry);

}  // namespace game
