/*
 * Builds .NET type names as plain text and reduces them for comparison. The builders nest: an
 * assembly-qualified argument goes into a generic name, which needs Argument with its library
 * before it can be an argument itself.
 */
#include "persistence/nrbf/type_names.h"

namespace game::nrbf {

std::string Int32Argument() { return "System.Int32, " + std::string(kMscorlib); }
std::string StringArgument() { return "System.String, " + std::string(kMscorlib); }
std::string Argument(std::string_view typeName, std::string_view library) {
  return std::string(typeName) + ", " + std::string(library);
}

// The inner brackets enclose one argument, keeping the commas of its assembly part apart from
// those between arguments.
std::string ListTypeName(std::string_view element) {
  return "System.Collections.Generic.List`1[[" + std::string(element) + "]]";
}
std::string DictionaryTypeName(std::string_view key, std::string_view value) {
  return "System.Collections.Generic.Dictionary`2[[" + std::string(key) + "],[" + std::string(value) + "]]";
}
std::string KeyValuePairTypeName(std::string_view key, std::string_view value) {
  return "System.Collections.Generic.KeyValuePair`2[[" + std::string(key) + "],[" + std::string(value) + "]]";
}
std::string EqualityComparerTypeName(std::string_view key) {
  return "System.Collections.Generic.GenericEqualityComparer`1[[" + std::string(key) + "]]";
}

std::string NormalizeTypeName(std::string_view name) {
  static constexpr std::string_view kDropped[] = {", Version=", ", Culture=", ", PublicKeyToken="};
  std::string out;
  out.reserve(name.size());
  std::size_t i = 0;
  while (i < name.size()) {
    bool dropped = false;
    for (auto token : kDropped) {
      if (name.substr(i, token.size()) == token) {
        // Skips the value up to the next comma or bracket, which stays for the next pass: "A, L,
        // Version=1.0, Culture=neutral]]" becomes "A, L]]".
        i += token.size();
        while (i < name.size() && name[i] != ',' && name[i] != ']') ++i;
        dropped = true;
        break;
      }
    }
    if (!dropped) out.push_back(name[i++]);
  }
  return out;
}

std::string_view AssemblySimpleName(std::string_view library) {
  // Without a comma, find gives npos and the whole name is returned. The result points into the
  // caller's text.
  return library.substr(0, library.find(','));
}

}  // namespace game::nrbf
