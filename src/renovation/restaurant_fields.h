#pragma once

// How the restaurant's layout is authored in the scene file: the Restaurant record and its slot
// records, read field by field like any component field.

#include "persistence/restaurant.h"
#include "platform/scene/fields.h"

namespace platform {

template <>
struct FieldCodec<game::ResturantPlacableItems> {
  static bool Read(const Json& j, game::ResturantPlacableItems& out, LoadContext& ctx);
  static Json Write(const game::ResturantPlacableItems& v);
  static void VisitRefs(game::ResturantPlacableItems& v, const RefVisitor& visit);
};

// The layout half of the record. The two containers are authored as template names; the saved
// half is not authored (it comes from the save files at start-up).
template <>
struct FieldCodec<game::Restaurant> {
  static bool Read(const Json& j, game::Restaurant& out, LoadContext& ctx);
  static Json Write(const game::Restaurant& v);
  static void VisitRefs(game::Restaurant& v, const RefVisitor& visit);
};

}  // namespace platform
