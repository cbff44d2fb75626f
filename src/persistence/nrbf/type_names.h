#pragma once

// The .NET names under which the system-library types of a save file are written.

#include <string>
#include <string_view>

namespace game::nrbf {

inline constexpr std::string_view kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// "System.Int32, mscorlib, Version=4.0.0.0, ..." and "System.String, mscorlib, ...".
std::string Int32Argument();
std::string StringArgument();
// A type of our own library as a generic argument: "PurchasedItems, <library>".
std::string Argument(std::string_view typeName, std::string_view library);

// System.Collections.Generic.List`1[[T]] and friends; arguments come from the functions above.
std::string ListTypeName(std::string_view element);
std::string DictionaryTypeName(std::string_view key, std::string_view value);
std::string KeyValuePairTypeName(std::string_view key, std::string_view value);
std::string EqualityComparerTypeName(std::string_view key);

// A type name with the version, culture and key token of every assembly left out, so that names
// written against another version of a library still compare equal.
std::string NormalizeTypeName(std::string_view name);
// "DinerRevival" of "DinerRevival, Version=1.0.0.0, ...".
std::string_view AssemblySimpleName(std::string_view library);

}  // namespace game::nrbf
