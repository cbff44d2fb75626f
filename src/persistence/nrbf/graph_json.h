#pragma once

#include <ostream>

#include "persistence/nrbf/read_graph.h"

namespace game::nrbf {

// A read stream as JSON, record by record: the header, the libraries, then every top-level record
// in stream order with its class, members and values. Records that sat in place of a member are
// shown nested there; references show the id they point at. The text is written as it is made
// (indented by two, as nlohmann's dump(2) lays it out), so a large stream needs no more memory
// than its graph.
void WriteGraphJson(const ReadGraph& graph, std::ostream& out);

}  // namespace game::nrbf
