/*
 * Turns one line of a check into a query, an operator and a value, then compares that value with
 * what the game state holds. Parsing rejects unknown queries and badly formed arguments up front,
 * and the evaluation relies on this: it reads the argument words and the numeric bound without
 * testing them again. Most queries are answered from the JSON state passed in, while `active` asks
 * the harness. Absent data becomes JSON null, which a check can itself test for.
 */
#include "runner/expect.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "platform/harness/harness.h"

namespace runner {
namespace {

using Json = nlohmann::json;

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Takes a whole word as a non-negative index. Requiring the parse to end at the word's end rejects
// "3x", and an empty or overflowing word gives none as well.
std::optional<long> Index(const std::string& word) {
  long v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || v < 0) return std::nullopt;
  return v;
}

std::optional<double> Number(const std::string& word) {
  double v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return v;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// A station reads as its state's name when it has one.
Json StateOf(const Json& v) {
  if (v.is_object() && v.contains("state")) return v["state"];
  return v;
}

// An index past the end or a missing field gives null instead of an error, so `customer 5 status
// == none` holds when only two customers are listed.
Json At(const Json& list, long index, const char* field) {
  if (!list.is_array() || index >= static_cast<long>(list.size())) return nullptr;
  const Json& item = list[static_cast<std::size_t>(index)];
  return item.contains(field) ? item[field] : Json(nullptr);
}

// Which query a text is, without its arguments checked: for parse-time errors.
bool KnownQuery(const std::vector<std::string>& w, std::string& error) {
  if (w.empty()) {
    error = "nothing to check";
    return false;
  }
  const std::string& q = w[0];
  // Argument counts and indices are checked here because QueryValue dereferences Index(w[1]) and
  // reads w[2] directly. `active` only needs two words or more, since its path may contain spaces.
  if ((q == "task" && (w.size() != 3 || !Index(w[1]) || (w[2] != "count" && w[2] != "total" && w[2] != "done"))) ||
      (q == "customer" && (w.size() != 3 || !Index(w[1]) || (w[2] != "status" && w[2] != "order"))) ||
      (q == "stock" && (w.size() != 2 || !Index(w[1]))) || (q == "active" && w.size() < 2)) {
    error = "expected 'task N count|total|done', 'customer N status|order', 'stock ITEMID' or 'active PATH'";
    return false;
  }
  static const char* const single[] = {"cash",        "level", "hand",  "held",      "current-task",
                                       "instruction", "steps", "hover", "customers", "plate-state",
                                       "stove",       "fryer", "open",  "served"};
  if (q == "task" || q == "customer" || q == "stock" || q == "active") return true;
  // These queries take no arguments, so "cash 5" falls through to the unknown query error.
  for (const char* s : single)
    if (q == s && w.size() == 1) return true;
  error = "unknown query '" + q + "'";
  return false;
}

std::string Show(const Json& v) {
  if (v.is_string()) return "\"" + v.get<std::string>() + "\"";
  return v.dump();
}

}  // namespace

std::optional<Expectation> ParseExpectation(const std::string& text, std::string& error) {
  // The operator stands between spaces; the first one found splits the line (paths and texts may
  // hold spaces).
  std::size_t at = std::string::npos;
  std::string op;
  // Keeps the leftmost match whatever the order of the candidates, so an operator inside the value
  // does not split the line: `hover == "a < b"` splits at " == ".
  for (const char* candidate : {" == ", " != ", " < ", " > "}) {
    const std::size_t p = text.find(candidate);
    if (p != std::string::npos && p < at) {
      at = p;
      op = Trim(candidate);
    }
  }
  if (at == std::string::npos) {
    error = "expected QUERY OP VALUE with OP one of == != < > (between spaces)";
    return std::nullopt;
  }
  Expectation e;
  e.query = Trim(text.substr(0, at));
  e.op = op;
  // op lost its two surrounding spaces in Trim, hence the + 2. In `cash == 580` the match is at 4,
  // so the value starts at 4 + 2 + 2 = 8.
  e.value = Trim(text.substr(at + op.size() + 2));
  // The quotes are removed but remembered, because they force a text comparison: "null" in quotes
  // is a text, bare null is the absence of a value.
  if (e.value.size() >= 2 && e.value.front() == '"' && e.value.back() == '"') {
    e.value = e.value.substr(1, e.value.size() - 2);
    e.quoted = true;
  }
  if (!KnownQuery(Words(e.query), error)) return std::nullopt;
  // Guarantees that CheckExpectation can dereference the parsed number for < and >.
  if ((e.op == "<" || e.op == ">") && (e.quoted || !Number(e.value))) {
    error = "'" + e.op + "' compares numbers; '" + e.value + "' is not one";
    return std::nullopt;
  }
  return e;
}

// Expects a query that ParseExpectation has accepted, as the argument words are used unchecked.
Json QueryValue(platform::Harness& harness, const Json& state, const std::string& query) {
  const std::vector<std::string> w = Words(query);
  if (w.empty()) return nullptr;
  const std::string& q = w[0];
  const auto field = [&](const char* name) { return state.contains(name) ? state[name] : Json(nullptr); };
  // The path is cut from the raw query, not from the split words, so runs of spaces inside it
  // survive.
  if (q == "active") return harness.IsShown(Trim(query.substr(query.find("active") + 6)));
  if (q == "current-task") return field("currentTask");
  if (q == "task") {
    // `done` is the only task field whose name in the state differs from the query's word.
    const char* f = w[2] == "done" ? "completed" : w[2].c_str();
    return At(field("tasks"), *Index(w[1]), f);
  }
  if (q == "customers") return field("customers").is_array() ? Json(field("customers").size()) : Json(nullptr);
  if (q == "served") return field("customersServed");
  if (q == "customer") return At(field("customers"), *Index(w[1]), w[2].c_str());
  if (q == "stock") {
    const Json stock = field("stock");
    return stock.is_object() && stock.contains(w[1]) ? stock[w[1]] : Json(nullptr);
  }
  if (q == "plate-state") return StateOf(At(field("plates"), 0, "state"));
  if (q == "stove" || q == "fryer") return StateOf(field(q.c_str()));
  return field(q.c_str());
}

bool CheckExpectation(const Expectation& e, platform::Harness& harness, const Json& state, std::string& error) {
  const Json actual = QueryValue(harness, state, e.query);
  bool ok = false;
  const auto number = Number(e.value);
  if (e.op == "<" || e.op == ">") {
    // A value that is not a number, null included, fails both orderings.
    ok = actual.is_number() && (e.op == "<" ? actual.get<double>() < *number : actual.get<double>() > *number);
  } else {
    bool equal = false;
    if (actual.is_null()) {
      equal = !e.quoted && (e.value == "null" || e.value == "none");
    } else if (actual.is_boolean()) {
      equal = !e.quoted && e.value == (actual.get<bool>() ? "true" : "false");
    } else if (actual.is_number()) {
      equal = !e.quoted && number && actual.get<double>() == *number;
    } else if (actual.is_string()) {
      equal = actual.get<std::string>() == e.value;
    }
    // != is the plain negation, so values of different types count as unequal: `cash != "580"`
    // holds even at 580, because a quoted value never equals a number.
    ok = e.op == "==" ? equal : !equal;
  }
  if (!ok) error = e.query + " is " + Show(actual);
  return ok;
}

}  // namespace runner
