/*
 * Takes one customer through a visit, with status deciding what Update does each frame.
 * InitializeCustomer sends it to the counter with its order already drawn; CheckArrival starts
 * StartOrder there, and the wait ends in OnDeliverOrder or GiveUp. Both set a status and start
 * CustomerRespond, which reads it and sends the customer to a table or out. A seated customer is
 * moved on by timed calls, pays in OnCompleteEating and is destroyed when CheckArrival finds it
 * back at its starting point. Each way out calls ReleasePlace, which gives the counter place and
 * the table back once.
 */
#include "customers/customer.h"

#include <algorithm>
#include <string>

#include "core/dishes.h"
#include "core/game_controller.h"
#include "core/game_manager.h"
#include "core/hud.h"
#include "core/sound_controller.h"
#include "customers/career_day.h"
#include "customers/customer_manager.h"
#include "customers/customer_random.h"
#include "customers/deliverd_tray.h"
#include "kitchen/tray.h"
#include "persistence/player_data.h"
#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/looks/view_components.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/widgets.h"
#include "player/table_info.h"

namespace game {
namespace {

CustomerManager* Manager() { return CustomerManager::instance.get(); }

const std::vector<MenuItems>* Menu() { return GameManager::instance ? &GameManager::instance->menuItems : nullptr; }

// Order ids are indices into this list; an id outside it gives null, and callers skip that dish.
const MenuItems* MenuEntry(int index) {
  const std::vector<MenuItems>* menu = Menu();
  if (!menu || index < 0 || static_cast<std::size_t>(index) >= menu->size()) return nullptr;
  return &(*menu)[static_cast<std::size_t>(index)];
}

void ShowInstruction(const std::string& text) {
  if (Hud::instance) Hud::instance->DisplayInstructions(text);
}

// The Career day, when the game plays in Career; none in Classic.
CareerDay* Career() {
  CareerDay* day = CareerDay::instance.get();
  return day && day->isActive() ? day : nullptr;
}

// The patience bar's colour: green when full, through amber, to red when it runs out.
platform::Color PatienceColor(float share) {
  // The two ramps meet at amber for a share of 0.5; 0.75 lies halfway from amber to green, 0.25
  // halfway from red to amber.
  const glm::vec3 full(0.25f, 0.78f, 0.32f), half(0.96f, 0.7f, 0.15f), none(0.88f, 0.2f, 0.16f);
  const glm::vec3 c = share > 0.5f ? glm::mix(half, full, (share - 0.5f) * 2.0f) : glm::mix(none, half, share * 2.0f);
  return platform::Color{c.r, c.g, c.b, 1.0f};
}

}  // namespace

void Customer::InitializeCustomer(int _trayId, int _tableId, int _orderNumber) {
  // Kept before the agent starts walking: WalkOut leads back to this point.
  startPosition = object()->position();
  customerTrayId = _trayId;
  customerTableID = _tableId;
  orderNumber = _orderNumber;

  CustomerManager* manager = Manager();
  targetcounterStandPoint = manager ? manager->GetUnoccupiedTray(_trayId) : nullptr;
  if (const TableInfo* table = manager ? manager->TableRecord(_tableId) : nullptr) {
    tableStandingPoint = table->customerStandPoint;
    tableSettingPosition = table->customerSittingPoint;
  }
  if (manager && _trayId >= 0 && static_cast<std::size_t>(_trayId) < manager->trays.size()) {
    CustomerTray& place = manager->trays[static_cast<std::size_t>(_trayId)];
    occupiedTray = place.trayOnCounter;
    if (DeliverdTray* spot = occupiedTray ? occupiedTray->GetComponent<DeliverdTray>() : nullptr)
      spot->SetCustomerAndTray(this, &place);
  }

  anim = GetComponent<platform::Animator>();
  agent = GetComponent<platform::NavMeshAgent>();
  if (agent) {
    agent->SetEnabled(true);
    if (targetcounterStandPoint) agent->SetDestination(targetcounterStandPoint->position());
  } else {
    platform::log::Warn(object()->name() + ": a customer needs a NavMeshAgent to walk");
  }
  status = CustomerStatus::movingIn;
  DecideOrder(object()->name());
}

// Draws a category first, then one unlocked dish in it, so a call adds at most one dish. With no
// menu, or no unlocked dish in that category, nothing is added.
void Customer::DecideOrder(const std::string& /*customerName*/) {
  const std::vector<MenuItems>* menu = Menu();
  if (menu && !menu->empty()) {
    // One element per menu entry: a category with more entries is picked more often.
    std::vector<ItemCategory> categories;
    categories.reserve(menu->size());
    for (const MenuItems& entry : *menu) categories.push_back(entry.itemCategory);
    // The result indexes the vector, so Range has to leave its upper end out. Three burger entries
    // and one of fries give burgers three of the four slots.
    const ItemCategory picked =
        categories[static_cast<std::size_t>(customer_random::Range(0, static_cast<int>(categories.size())))];
    std::vector<int> offered;
    for (std::size_t i = 0; i < menu->size(); ++i)
      if ((*menu)[i].itemCategory == picked && (*menu)[i].isUnlocked) offered.push_back(static_cast<int>(i));
    if (!offered.empty())
      orderItemIds.push_back(offered[static_cast<std::size_t>(customer_random::Range(0, static_cast<int>(offered.size())))]);
  }
  UpdateOrderPriceAndTime();
  UpdateItemImgs();
}

void Customer::UpdateOrderPriceAndTime() {
  orderPrice = 0;
  orderTime = 0.0f;
  for (int id : orderItemIds) {
    if (const MenuItems* entry = MenuEntry(id)) {
      orderPrice += entry->itemPrice;
      orderTime += entry->makingTime;
    }
  }
  totalTime = orderTime;
}

void Customer::UpdateItemImgs() {
  for (int id : orderItemIds) {
    const MenuItems* entry = MenuEntry(id);
    if (!entry || !orderitemSprites) continue;
    orderitemSprites->sprite = entry->itemDisplayImg;
    // Hidden until StartOrder shows the bubble, so the order is not seen while the customer walks
    // in.
    orderitemSprites->object()->SetActive(false);
    // The bubble floats in the room, where no interface is drawn: it is a panel facing the
    // camera with the same picture, or the dish's name where the picture is missing.
    if (auto* panel = orderitemSprites->object()->GetComponent<platform::Billboard>()) {
      panel->sprite = entry->itemDisplayImg;
      panel->text = entry->itemName;
    }
  }
}

// Measured in a straight line, not along the path. Without an agent it is 0, which counts as
// arrived, so such a customer skips the walks.
float Customer::DistanceToDestination() const {
  if (!agent) return 0.0f;
  return glm::distance(object()->position(), agent->destination());
}

void Customer::Update() {
  GiveWayWhenBlocked();
  switch (status) {
    case CustomerStatus::movingIn: {
      CustomerManager* manager = Manager();
      // Once the day has ended, a customer still far from the counter turns around at once; a
      // nearer one walks up and is turned back by CheckArrival.
      if (manager && !manager->canSpawnCustomers && DistanceToDestination() > kTurnBackDistance) {
        WalkOut();
        status = CustomerStatus::movingOut;
        ReleasePlace();
      }
      SetAnimFlag("moving", true);
      CheckArrival();
      break;
    }
    case CustomerStatus::movingOut: CheckArrival(); break;
    case CustomerStatus::waitForOrder:
      // The delivery spot hides itself on every tap; a waiting customer keeps it offered.
      if (occupiedTray) occupiedTray->SetActive(true);
      RunPatience();
      break;
    case CustomerStatus::moving:
      // Reaching the table is checked here and not by CheckArrival, which would destroy the
      // customer at its chair.
      if (DistanceToDestination() < kSitDownDistance) SitDown();
      break;
    case CustomerStatus::idle:
    case CustomerStatus::orderServed:
    case CustomerStatus::eating: break;
  }
}

void Customer::CheckArrival() {
  if (DistanceToDestination() >= kArrivalDistance) return;
  SetAnimFlag("moving", false);
  if (agent) agent->SetEnabled(false);
  if (status != CustomerStatus::movingIn) {
    platform::Destroy(object());
    return;
  }
  CustomerManager* manager = Manager();
  if (manager && manager->canSpawnCustomers) {
    StartRoutine(StartOrder());
    if (occupiedTray) occupiedTray->SetActive(true);
  } else {
    // The day ended while it walked in: it turns back without ordering.
    if (agent) agent->SetEnabled(true);
    SetAnimFlag("moving", true);
    // The agent has to be enabled again by now, or WalkOut would set no destination.
    WalkOut();
    status = CustomerStatus::movingOut;
    ReleasePlace();
  }
}

platform::Routine Customer::StartOrder() {
  backFromCounterPoint = object()->position();
  // Counted on reaching the counter, so customers turned back before ordering are not in the day's
  // total.
  if (CustomerManager* manager = Manager()) manager->UpdateTotalCustomers();
  status = CustomerStatus::waitForOrder;
  co_await platform::Seconds{kOrderDelaySeconds};
  // A tray handed over in the meantime has settled the visit: no bubble over a customer on its
  // way to the table or out of the door.
  if (status != CustomerStatus::waitForOrder) co_return;
  ShowInstruction("New Order Received");
  ShowBubble(true);
  // Patience runs in Career only, and from the moment the bubble shows; while patienceTotal_ is 0
  // or less, RunPatience does nothing.
  if (CareerDay* career = Career()) {
    patienceTotal_ = patienceLeft_ = career->PatienceFor(orderTime);
    ShowPatience();
  }
  for (int id : orderItemIds) {
    const MenuItems* entry = MenuEntry(id);
    const DishInfo* dish = entry ? FindDish(entry->itemCategory) : nullptr;
    // orderFlag is a pointer to a GameController member, so the dish's own record decides which
    // flag is raised.
    if (dish && dish->start == DishStart::WhenOrdered && GameController::instance)
      GameController::instance.get()->*dish->orderFlag = true;
  }
}

// The tray must match in count, dishes and sequence: for the order [2], a tray of [2] is right,
// while [3] or [2, 2] is wrong. A right tray's ids are taken out of the caller's list; a wrong
// tray's list is left as it was.
bool Customer::OnDeliverOrder(std::vector<int>* _deliverdItems) {
  bool right = false;
  if (!_deliverdItems || _deliverdItems->size() != orderItemIds.size()) {
    status = CustomerStatus::idle;
    GameManager::CallAnalyticsEvent("Wrong_Order_Deliverd");
  } else {
    right = std::equal(orderItemIds.begin(), orderItemIds.end(), _deliverdItems->begin());
    if (right) {
      GameManager::CallAnalyticsEvent("Right_Order_Deliverd");
      for (int id : orderItemIds) {
        auto it = std::find(_deliverdItems->begin(), _deliverdItems->end(), id);
        if (it != _deliverdItems->end()) _deliverdItems->erase(it);
      }
      status = CustomerStatus::orderServed;
    } else {
      GameManager::CallAnalyticsEvent("Wrong_Order_Deliverd");
      status = CustomerStatus::idle;
    }
  }
  if (CareerDay* career = Career()) {
    if (right) {
      // Served before its patience started (within the order delay) counts as quick too.
      quickServe_ = patienceTotal_ <= 0.0f || patienceLeft_ >= career->quickServeShare * patienceTotal_;
      tip_ = quickServe_ ? career->quickServeTip : 0;
    } else {
      career->OnWrongOrder();
    }
    // Cleared only after the quick test has read both; a total below 0 stops RunPatience.
    patienceLeft_ = patienceTotal_ = -1.0f;
  }
  StartRoutine(CustomerRespond(right ? std::string() : std::string("Wrong Order Served!"), 0));
  return right;
}

// The status set by the caller picks the branch: orderServed goes to the table, idle goes out, and
// any other status only shows the text.
platform::Routine Customer::CustomerRespond(std::string response, int /*happiness*/) {
  ShowInstruction(response);
  if (status == CustomerStatus::orderServed) {
    ShowBubble(false);
    SetAnimFlag("pick", true);
    // No ReleasePlace in this branch: the customer keeps its counter place and table until it has
    // eaten.
    status = CustomerStatus::moving;
    if (targetcounterStandPoint) object()->SetPosition(targetcounterStandPoint->position());
    if (agent) {
      agent->SetEnabled(true);
      agent->speed = kToTableSpeed;
      if (tableStandingPoint) agent->SetDestination(tableStandingPoint->position());
    }
    ShowInstruction("Correct Order Delivered to customer");
  } else if (status == CustomerStatus::idle) {
    status = CustomerStatus::movingOut;
    object()->SetPosition(backFromCounterPoint);
    if (agent) agent->SetEnabled(true);
    WalkOut();
    SetAnimFlag("moving", true);
    ShowBubble(false);
    ReleasePlace();
  }
  co_await platform::Seconds{0.5f};
}

void Customer::SitDown() {
  status = CustomerStatus::eating;
  if (agent) {
    agent->SetEnabled(false);
    agent->speed = kWalkOutSpeed;
  }
  if (tableSettingPosition)
    object()->SetPositionAndRotation(tableSettingPosition->position(), tableSettingPosition->rotation());
  SetAnimFlag("sit", true);
  PlacingTrayOnTable();
  // kSeatCorrectionSeconds has to stay below kEatingSeconds: a later ResetSitPosition would pull a
  // leaving customer back to its seat and turn off the root motion that OnCompleteEating had
  // turned on.
  Invoke("ResetSitPosition", kSeatCorrectionSeconds);
  Invoke("OnCompleteEating", kEatingSeconds);
}

void Customer::PlacingTrayOnTable() {
  CustomerManager* manager = Manager();
  const TableInfo* table = manager ? manager->TableRecord(customerTableID) : nullptr;
  if (!tray || !table || !table->tableTrayPoint) return;
  // Parented without keeping its world pose, then zeroed, so the tray lies exactly on the table's
  // tray point.
  tray->SetParent(table->tableTrayPoint.get(), false);
  tray->SetLocalPosition(glm::vec3(0.0f));
  tray->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  tray->SetLocalScale(glm::vec3(kTrayOnTableScale));
}

void Customer::ResetSitPosition() {
  if (anim) anim->applyRootMotion = false;
  if (!tableSettingPosition) return;
  const glm::vec3 seat = tableSettingPosition->position();
  // Only x and z come from the seat: a seat at (3, 0.5, 2) and a current height of 0.1 give (3,
  // 0.1, 2).
  object()->SetPosition(glm::vec3(seat.x, object()->position().y, seat.z));
}

void Customer::OnCompleteEating() {
  if (anim) anim->applyRootMotion = true;
  status = CustomerStatus::movingOut;
  if (tray) {
    if (Tray* served = tray->GetComponent<Tray>()) served->ResetPosition();
    tray->SetParent(nullptr, true);
    tray.reset();
  }
  if (agent) agent->SetEnabled(true);
  WalkOut();
  SetAnimFlag("moving", true);
  // Payment comes only now, after the meal. A price of 12 and a tip of 4 hand over 16; OnServed
  // gets the two apart so that it can total the tips.
  if (PlayerData::instance) PlayerData::instance->SetPlayerCash(orderPrice + tip_);
  if (CareerDay* career = Career()) career->OnServed(orderPrice, tip_, quickServe_);
  ReleasePlace();
  if (Hud::instance) Hud::instance->SetValueAtTopCashTxt();
  ShowPayment(orderPrice + tip_);
}

void Customer::RunPatience() {
  if (patienceTotal_ <= 0.0f) return;
  patienceLeft_ -= world().deltaTime();
  if (patienceLeft_ <= 0.0f) {
    GiveUp();
    return;
  }
  ShowPatience();
}

void Customer::ShowPatience() {
  if (!orderitemSprites) return;
  if (auto* panel = orderitemSprites->object()->GetComponent<platform::Billboard>()) {
    // 60 of 240 seconds left gives 0.25. A share of -1 means no patience is running, and the
    // colour is then left alone.
    const float share = patienceTotal_ > 0.0f ? std::clamp(patienceLeft_ / patienceTotal_, 0.0f, 1.0f) : -1.0f;
    panel->bar = share;
    if (share >= 0.0f) panel->barColor = PatienceColor(share);
  }
}

// Goes through idle to share the way out of a wrong order, but reports OnGaveUp, so the day does
// not count it as a wrong order.
void Customer::GiveUp() {
  if (status != CustomerStatus::waitForOrder) return;
  patienceLeft_ = patienceTotal_ = -1.0f;
  ShowPatience();
  status = CustomerStatus::idle;
  GameManager::CallAnalyticsEvent("Customer_GaveUp");
  if (CareerDay* career = Career()) career->OnGaveUp();
  StartRoutine(CustomerRespond("A Customer Got Tired Of Waiting!", 0));
}

void Customer::ShowPayment(int cash) {
  if (cash <= 0) return;
  if (payPopup)
    if (platform::SceneObject* popup = world().Instantiate(payPopup.get(), object()))
      for (platform::Billboard* label : popup->GetComponents<platform::Billboard>()) label->text = "+" + std::to_string(cash);
  if (paySound && SoundController::instance) SoundController::instance->OnInteractWithObjects(paySound);
}

void Customer::GiveWayWhenBlocked() {
  const bool walking = status == CustomerStatus::movingIn || status == CustomerStatus::movingOut ||
                       status == CustomerStatus::moving;
  // The blocked time must be unbroken: a speed above 0.05, or having arrived, starts it again from
  // zero.
  if (!walking || !agent || !agent->isActiveAndEnabled() || agent->reached() ||
      glm::length(agent->velocity()) > 0.05f) {
    blockedFor_ = 0.0f;
    return;
  }
  blockedFor_ += world().deltaTime();
  if (blockedFor_ < kBlockedSeconds) return;
  blockedFor_ = 0.0f;
  // Both customers of a head-on stand-off keep to their right, which lets them pass. Moving the
  // object moves the agent with it, and it walks on to the same destination.
  const glm::vec3 heading = agent->destination() - object()->position();
  // The heading turned a quarter in the ground plane: (0, 0, 1) steps towards (1, 0, 0), and a
  // customer coming the other way, (0, 0, -1), towards (-1, 0, 0), so the two part.
  const glm::vec3 right = glm::length(heading) > 1e-3f ? glm::normalize(glm::vec3(heading.z, 0.0f, -heading.x))
                                                       : object()->right();
  object()->SetPosition(object()->position() + right * kStepAsideDistance);
}

// Sets the destination only; the agent must already be enabled, and callers set the status
// themselves.
void Customer::WalkOut() {
  if (agent && agent->isActiveAndEnabled()) agent->SetDestination(startPosition);
}

void Customer::ReleasePlace() {
  // A second release could free a place that the manager has since given to someone else.
  if (placeReleased_) return;
  placeReleased_ = true;
  if (CustomerManager* manager = Manager()) manager->OnRemoveCustomerFromCounter(customerTrayId, customerTableID);
}

void Customer::ShowBubble(bool show) {
  if (orderitemSprites) orderitemSprites->object()->SetActive(show);
}

void Customer::SetAnimFlag(const char* flag, bool value) {
  if (anim) anim->SetBool(flag, value);
}

}  // namespace game
