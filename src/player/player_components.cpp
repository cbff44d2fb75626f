/*
 * Makes the player-side components known to the registry under the names scene files use, with
 * their authored fields and the operations that can be called by name. Base types are registered
 * before the types that inherit from them. Values that change during play, such as itemCondition
 * and the glide targets, are not bound.
 */
#include "player/player_components.h"

#include "platform/scene/registry.h"
#include "player/furniture.h"
#include "player/interactable_objects.h"
#include "player/placable_item.h"
#include "player/player_controller.h"
#include "player/player_intraction.h"
#include "player/player_inventory.h"

namespace game {

void RegisterPlayerComponents(platform::ComponentRegistry& registry) {
  RegisterPlayerEnums();
  // No Method is registered here, so an authored call cannot reach OnIntract or PlaceItem by name.
  registry.Register<InteractableObjects>("InteractableObjects")
      .Field("isPickableItem", &InteractableObjects::isPickableItem)
      .Field("isInteractableItem", &InteractableObjects::isInteractableItem)
      .Field("isUseableItem", &InteractableObjects::isUseableItem)
      .Field("gameObjectName", &InteractableObjects::gameObjectName)
      .Field("camChildScale", &InteractableObjects::camChildScale)
      .Field("normalScale", &InteractableObjects::normalScale)
      .Field("pickedAngle", &InteractableObjects::pickedAngle)
      .Field("pickedPosition", &InteractableObjects::pickedPosition)
      .Field("throwForceMul", &InteractableObjects::throwForceMul)
      .Field("indicator", &InteractableObjects::indicator)
      .Field("currentIndicator", &InteractableObjects::currentIndicator)
      .Field("pickObjectSound", &InteractableObjects::pickObjectSound)
      .Field("placeObjectSound", &InteractableObjects::placeObjectSound)
      .Field("throwObjectSound", &InteractableObjects::throwObjectSound);
  // Inherits names the base type, whose fields are not listed again. isFirstPlaced has no Field
  // line and so is not authored.
  registry.Register<PlacableItem>("PlacableItem").Inherits<InteractableObjects>().Field("objectId", &PlacableItem::objectId);
  // Adds no field: isOccupied and placedItem are set by the slot operations during play.
  registry.Register<Indicator>("Indicator").Inherits<PlacableItem>();
  registry.Register<Furniture>("Furniture").Inherits<PlacableItem>().Field("isCrockeryShelf", &Furniture::isCrockeryShelf).Field("tables", &Furniture::tables);

  // PersistentCall::Invoke finds operations by these strings, so a scene file's "method" has to
  // match them exactly.
  registry.Register<PlayerController>("PlayerController")
      .Field("plHandStateParentRef", &PlayerController::plHandStateParentRef)
      .Method("PointerDown", &PlayerController::PointerDown)
      .Method("PointerUp", &PlayerController::PointerUp);
  // A button can, for example, author a call with component "PlayerIntraction" and method
  // "OnInteract".
  registry.Register<PlayerIntraction>("PlayerIntraction")
      .Field("envInteractionDistance", &PlayerIntraction::envInteractionDistance)
      .Field("interactionLayers", &PlayerIntraction::interactionLayers)
      .Method("OnInteract", &PlayerIntraction::OnInteract);
  registry.Register<PlayerInventory>("PlayerInventory")
      .Field("spawnedToolParents", &PlayerInventory::spawnedToolParents)
      .Field("trashpack", &PlayerInventory::trashpack)
      .Field("trashBagSpawndObject", &PlayerInventory::trashBagSpawndObject)
      .Field("availableItems", &PlayerInventory::availableItems);
}

}  // namespace game
