/*
 * Makes the renovation components known to the registry by name, each with the base whose fields
 * it inherits and its own fields and methods. The three paintable surfaces share one template, so
 * a field added there reaches walls, floors and ceilings together.
 */
#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "player/furniture.h"
#include "renovation/restaurant_manager.h"
#include "renovation/restaurant_paint.h"
#include "renovation/trash_object.h"

namespace game {

namespace {

template <class Surface>
void RegisterSurface(platform::ComponentRegistry& registry, const char* name) {
  // The .template keyword is required because the type Register returns depends on Surface;
  // without it the compiler would read the angle bracket after Inherits as a comparison.
  registry.Register<Surface>(name)
      .template Inherits<InteractableObjects>()
      .Field("mainCategory", &Surface::mainCategory)
      .Field("subCatId", &Surface::subCatId)
      .Field("meshMaterialIndex", &Surface::meshMaterialIndex)
      .Field("taskIndexId", &Surface::taskIndexId);
}

}  // namespace

void RegisterRenovationComponents(platform::ComponentRegistry& registry) {
  registry.Register<TrashObject>("TrashObject")
      .Inherits<PlacableItem>()
      .Field("bagEffect", &TrashObject::bagEffect)
      .Field("bagSound", &TrashObject::bagSound)
      .Method("DisableItem", &TrashObject::DisableItem);
  registry.Register<Stains>("Stains")
      .Inherits<InteractableObjects>()
      .Field("inverse", &Stains::inverse)
      .Field("counterRatio", &Stains::counterRatio);
  RegisterSurface<WallsPaint>(registry, "WallsPaint");
  RegisterSurface<FloorPaint>(registry, "FloorPaint");
  RegisterSurface<CeilPaint>(registry, "CeilPaint");
  registry.Register<RestaurantManager>("RestaurantManager").Field("restaurantData", &RestaurantManager::restaurantData);
}

}  // namespace game
