/*
 * Runs the day as a cycle of phases: a tap on the sign takes Closed to Open and Open to Closing,
 * and Update takes Closing back to Closed once the diner is empty. OpenDay records the manager's
 * running totals and zeroes the day's own counters; CurrentFigures later subtracts those totals to
 * get the day's share. Customers report back through OnServed, OnWrongOrder and OnGaveUp, and
 * OnServed leads on through AwardExperience to ReachLevels.
 */
#include "customers/career_day.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/hud.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "customers/sign_board.h"
#include "persistence/career_progress.h"
#include "persistence/player_data.h"
#include "persistence/saturating.h"
#include "platform/scene/world.h"
#include "renovation/restaurant_manager.h"

namespace game {
namespace {

CustomerManager* Manager() { return CustomerManager::instance.get(); }

void ShowInstruction(const std::string& text) {
  if (Hud::instance) Hud::instance->DisplayInstructions(text);
}

}  // namespace

void CareerDay::Awake() { platform::ClaimSingleInstance(this, instance); }

void CareerDay::Start() {
  // Read once, at the start: with active_ false, Update, the save on pause and the save in OpenDay
  // do nothing.
  active_ = career::IsCareer();
  if (!active_) return;
  day_ = LoadCareerProgress().daysPlayed;
  ApplyFlowForLevel();
  // Experience past a threshold the level has not caught up with (a save from before the
  // thresholds were lowered) reaches its levels now.
  ReachLevels();
  ShowProgress();
}

void CareerDay::ApplyFlowForLevel() {
  CustomerManager* manager = Manager();
  if (!manager) return;
  const int level = PlayerData::instance ? PlayerData::instance->GetPlayerLevel() : 0;
  // Above level 0 the manager sets its own flow. Level 0, or no player data, takes the authored
  // start values: by default at most 2 customers, with delays of 25 to 40 seconds.
  if (level > 0) {
    manager->OnUpdatePlayerLevel();
  } else {
    manager->maxCustomers = startMaxCustomers;
    manager->minCustomerDelay = startMinCustomerDelay;
    manager->maxCustomerDelay = startMaxCustomerDelay;
  }
}

void CareerDay::ShowProgress() {
  if (!CareerView::instance || !PlayerData::instance) return;
  const career::LevelProgress p = career::ProgressForXps(levelThresholds, PlayerData::instance->GetCurrentXps());
  CareerView::instance->ShowCareerProgress(PlayerData::instance->GetPlayerLevel(), p.intoLevel, p.levelSpan);
}

void CareerDay::OnApplicationPause(bool paused) {
  if (paused && active_) SaveProgress();
}

void CareerDay::SaveProgress() const { SaveCareerProgress(CareerProgress{day_}); }

void CareerDay::SetSignSwinging(bool swinging) {
  if (SignBoard::instance) SignBoard::instance->SetSignSwinging(swinging);
}

void CareerDay::Update() {
  // FinishDay sets the phase to Closed, so this gets through once per closing.
  if (!active_ || phase_ != Phase::Closing) return;
  if (AnyCustomerInside()) return;
  FinishDay();
}

bool CareerDay::AnyCustomerInside() const {
  const CustomerManager* manager = Manager();
  if (manager && manager->customerCount > 0) return true;
  // Those walking out have given their places back but are still on their way to the door.
  return !world().FindObjectsOfType<Customer>().empty();
}

bool CareerDay::OnSignBoardTapped(bool openedTheRestaurant) {
  if (CareerView::instance && CareerView::instance->IsDaySummaryShown()) return false;
  switch (phase_) {
    case Phase::Closed:
      if (!openedTheRestaurant) return false;
      OpenDay();
      return true;
    case Phase::Open: CloseDay(); return true;
    case Phase::Closing: ShowInstruction("The Last Customers Are Still Inside"); return false;
  }
  return false;
}

void CareerDay::OpenDay() {
  CustomerManager* manager = Manager();
  // Raised before the save and the event, so both carry the new day's number; the add stops at the
  // integer limit instead of wrapping.
  day_ = SaturatingAdd(day_, 1);
  phase_ = Phase::Open;
  // Saved at the opening, not at the end: a day counts from here, even when the app dies during it.
  if (active_) SaveProgress();
  SetSignSwinging(true);
  if (manager) {
    // Taken before StartToPlaceOrder lets customers in, so the first of them falls within this
    // day.
    customersAtOpen_ = manager->GetTotalCustomers();
    servedAtOpen_ = manager->GetTotalSatisfiedCustiomers();
    earnedAtOpen_ = manager->GetTotalEarning();
  }
  wrongOrders_ = gaveUp_ = tips_ = xpGained_ = 0;
  groceriesAtOpen_ = career::Groceries();
  GameManager::CallAnalyticsEvent("Career_DayOpened_" + std::to_string(day_));
  ShowInstruction("Day " + std::to_string(day_) + " Has Begun!");
  if (manager) manager->StartToPlaceOrder();
}

void CareerDay::CloseDay() {
  if (phase_ != Phase::Open) return;
  phase_ = Phase::Closing;
  // The board says closed from now on: the sign stops swinging.
  SetSignSwinging(false);
  if (CustomerManager* manager = Manager()) manager->EndDay();
  GameManager::CallAnalyticsEvent("Career_DayClosed_" + std::to_string(day_));
  ShowInstruction("Closed For The Day: Serve The Customers Inside");
}

// With the default values, an order of 10 seconds and 3 decorations give 150 + 40 + 30 = 220
// seconds. The floor of 1 matters because Customer takes a total of 0 or less to mean that no
// patience is running.
float CareerDay::PatienceFor(float orderTime) const {
  const RestaurantManager* restaurant = ActiveRestaurant();
  const int decorations = restaurant ? restaurant->DecorationsPlaced() : 0;
  return std::max(1.0f, patienceSeconds + patiencePerMakingSecond * std::max(0.0f, orderTime) +
                            patiencePerDecoration * static_cast<float>(decorations));
}

void CareerDay::OnWrongOrder() { ++wrongOrders_; }

void CareerDay::OnGaveUp() { ++gaveUp_; }

void CareerDay::OnServed(int price, int tip, bool quick) {
  if (CustomerManager* manager = Manager()) {
    manager->UpdateSatisfiedCustomers();
    // The tip goes into the earnings here and into tips_ below, so the summary's cashEarned
    // already contains the tips.
    manager->UpdateTotalEarning(price + tip);
  }
  tips_ += tip;
  AwardExperience(xpPerOrder + (quick ? xpQuickBonus : 0));
}

void CareerDay::AwardExperience(int xp) {
  PlayerData* player = PlayerData::instance.get();
  if (!player || xp <= 0) return;
  // SetCurrentXps is handed the gain, not a new total; ReachLevels reads the total back.
  player->SetCurrentXps(xp);
  xpGained_ += xp;
  ReachLevels();
}

void CareerDay::ReachLevels() {
  PlayerData* player = PlayerData::instance.get();
  if (!player) return;
  const int reached = career::LevelForXps(levelThresholds, player->GetCurrentXps());
  // One level at a time, so that none is skipped: 160 experience at level 0 has passed the
  // thresholds 50 and 150, and levels 1 and 2 each get their flow update, event and celebration.
  while (player->GetPlayerLevel() < reached) {
    player->UpdatePlayerLevel(1);
    const int level = player->GetPlayerLevel();
    if (CustomerManager* manager = Manager()) manager->OnUpdatePlayerLevel();
    GameManager::CallAnalyticsEvent("Career_LevelReached_" + std::to_string(level));
    if (CareerView::instance) CareerView::instance->CelebrateLevel(level, ItemsUnlockedAt(level));
  }
  ShowProgress();
}

// Matches the level exactly, so items of earlier levels are left out. Empty without a game
// manager.
std::vector<std::string> CareerDay::ItemsUnlockedAt(int level) {
  std::vector<std::string> names;
  if (!GameManager::instance) return names;
  for (const auto& [category, itemCategory] : GameManager::instance->itemCategories)
    for (const auto& [subId, sub] : itemCategory.subCategories)
      for (const ItemData& item : sub.items)
        if (item.unlockLevel == level) names.push_back(item.itemName);
  return names;
}

career::DaySummary CareerDay::CurrentFigures() const {
  career::DaySummary s;
  s.day = day_;
  // The manager's totals run on across days: 12 served now and 9 at the opening make 3 for this
  // day.
  if (const CustomerManager* manager = Manager()) {
    s.customers = manager->GetTotalCustomers() - customersAtOpen_;
    s.served = manager->GetTotalSatisfiedCustiomers() - servedAtOpen_;
    s.cashEarned = manager->GetTotalEarning() - earnedAtOpen_;
  }
  s.wrongOrders = wrongOrders_;
  s.gaveUp = gaveUp_;
  s.tips = tips_;
  s.groceriesBought = career::Groceries().units - groceriesAtOpen_.units;
  s.groceriesCost = career::Groceries().cost - groceriesAtOpen_.cost;
  s.xpGained = xpGained_;
  s.levelReached = PlayerData::instance ? PlayerData::instance->GetPlayerLevel() : 0;
  return s;
}

void CareerDay::FinishDay() {
  phase_ = Phase::Closed;
  // Copied now, as the next OpenDay overwrites the counters and opening totals that CurrentFigures
  // reads.
  lastSummary_ = CurrentFigures();
  summaries_.push_back(*lastSummary_);
  GameManager::CallAnalyticsEvent("Career_DaySummary_" + std::to_string(day_));
  if (CareerView::instance) CareerView::instance->ShowDaySummary(*lastSummary_);
}

}  // namespace game
