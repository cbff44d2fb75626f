#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/nrbf/graph.h"

namespace game::nrbf {

struct WriteResult {
  std::vector<std::uint8_t> bytes;  // the whole stream; empty when error is set
  std::string error;
  bool ok() const { return error.empty(); }
};

// Writes `graph` from its root the way .NET's BinaryFormatter lays a graph out, so that a .NET
// reader accepts the stream as it stands:
//  - one id counter for objects, strings and libraries; the root is 1;
//  - reference objects (classes, arrays) are MemberReferences in place and follow later as
//    top-level records, first come first written; value types sit in place with negative ids;
//  - strings are written in place at their first use and referenced after that;
//  - the first record of a class carries its member names and types, later records of the same
//    class and layout are ClassWithId records pointing back to it;
//  - every library record comes right after the header, before any record that names it.
WriteResult WriteStream(const Graph& graph);

}  // namespace game::nrbf
