#pragma once

#include <nlohmann/json.hpp>

#include "persistence/nrbf/graph.h"

namespace game::nrbf {

// A read stream as JSON, record by record: the header, the libraries, then every top-level record
// in stream order with its class, members and values. Records that sat in place of a member are
// shown nested there; references show the id they point at.
nlohmann::ordered_json GraphToJson(const Graph& graph);

}  // namespace game::nrbf
