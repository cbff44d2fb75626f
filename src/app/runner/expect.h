#pragma once

// `expect` checks of scripted runs: a query of the game's state, an operator and a value, as in
// `cash == 580`, `task 2 count > 3`, `hover == "Wall"`, `active HUD/Store Panel == true` or
// `text HUD/Ad Timer/Ad Timer Text contains "Displaying Ad in"`.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {
class Harness;
}

namespace runner {

struct Expectation {
  std::string query;  // "cash", "task 2 count", "active HUD/Store Panel", ...
  std::string op;     // ==, !=, <, >, contains
  std::string value;  // unquoted
  bool quoted = false;
};

// Splits "QUERY OP VALUE"; none (with the reason in `error`) when it is not of that form, the
// query is unknown or a quoted text is not closed.
std::optional<Expectation> ParseExpectation(const std::string& text, std::string& error);

// The query's current value: a number, a text, true/false or null when the scene has none.
nlohmann::json QueryValue(platform::Harness& harness, const nlohmann::json& state, const std::string& query);

// Whether the query reads the state JSON (else it asks the scene itself: `active`, `text`).
bool ReadsState(const Expectation& e);

// Whether the value holds the check.
bool Holds(const Expectation& e, const nlohmann::json& actual);
// The value as a failure message shows it: texts in quotes.
std::string Show(const nlohmann::json& value);

// Whether the check holds; otherwise `error` says what the query's value was.
bool CheckExpectation(const Expectation& e, platform::Harness& harness, const nlohmann::json& state,
                      std::string& error);

}  // namespace runner
