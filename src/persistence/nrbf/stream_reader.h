#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "persistence/nrbf/read_graph.h"

namespace game::nrbf {

// Bounds on what a stream may ask of the reader. A save file of the game is far inside them.
struct ReadLimits {
  int maxDepth = 64;                     // records nested in place inside other records
  std::size_t maxNameBytes = 64 * 1024;  // class, member and library names
  std::size_t maxStringBytes = 16u << 20;
  // Slots of record arrays (all arrays together) beyond one slot per input byte: null runs let a
  // few bytes declare millions of empty slots, and the game never writes such sparse arrays.
  std::size_t extraArraySlots = 4096;
};

struct ReadResult {
  std::optional<ReadGraph> graph;  // none when the stream is damaged
  std::string error;               // why, with the byte offset
  bool ok() const { return graph.has_value(); }
};

// Reads one whole MS-NRBF stream into a graph. It never trusts the input: every declared length
// is checked against the bytes left before anything is allocated, object ids must be unique and
// every reference must resolve to an object of the declared kind, records nest at most
// `maxDepth` deep, unknown or unsupported records fail, and the stream must end with MessageEnd
// and nothing after it. No type is ever looked up or created by the names in the stream.
// Reading takes at most 12 bytes of memory per byte of the stream (see stream_reader.cpp).
ReadResult ReadStream(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

// Whether `name` is a well-formed type name for a class record: balanced generic brackets and no
// assembly part at the top level.
bool IsWellFormedTypeName(std::string_view name);

}  // namespace game::nrbf
