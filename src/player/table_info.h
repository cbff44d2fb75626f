#pragma once

#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace game {

// Where a customer sits, stands and gets the tray at a dining table, and who sits there.
struct TableInfo {
  platform::ObjectRef<platform::SceneObject> tableCash;
  platform::ObjectRef<platform::SceneObject> customerSittingPoint;
  platform::ObjectRef<platform::SceneObject> customerStandPoint;
  platform::ObjectRef<platform::SceneObject> tableTrayPoint;
  platform::ObjectRef<platform::SceneObject> tableCustomer;
  bool isOccupied = false;

  static void Describe(platform::FieldTable<TableInfo>& t) {
    t.Field("tableCash", &TableInfo::tableCash)
        .Field("customerSittingPoint", &TableInfo::customerSittingPoint)
        .Field("customerStandPoint", &TableInfo::customerStandPoint)
        .Field("tableTrayPoint", &TableInfo::tableTrayPoint)
        .Field("tableCustomer", &TableInfo::tableCustomer)
        .Field("isOccupied", &TableInfo::isOccupied);
  }
};

}  // namespace game
