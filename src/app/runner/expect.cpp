/*
 * Turns the text of a check into a query, an operator and a value, reads what the query names as
 * JSON and compares the two. ParseExpectation validates the query through KnownQuery, and
 * QueryValue relies on that: it takes words and indexes without checking them again. Most queries
 * read the state JSON passed in, while `active` and `text` ask the harness. CheckExpectation joins
 * QueryValue and Holds, and words the failure. Nothing is kept between calls, so a check depends
 * on its arguments and the scene.
 */
#include "runner/expect.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "platform/harness/harness.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/widgets.h"

namespace runner {
namespace {

using Json = nlohmann::json;

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole word must be a number from 0 up: "12x" fails because parsing stops before the end,
// "-1" by the sign test, and an empty or overflowing word by the error code.
std::optional<long> Index(const std::string& word) {
  long v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || v < 0) return std::nullopt;
  return v;
}

// Same whole-word rule as Index, but signs and fractions count: "-2.5" and "5.8e2" are numbers, "5
// " is not.
std::optional<double> Number(const std::string& word) {
  double v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return v;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  // Without this return a blank text would reach substr with npos as its start, which throws.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// What follows the query's first word, as written (paths hold spaces).
std::string Rest(const std::string& query) {
  // Cuts the original text instead of joining Words again, so runs of spaces inside a path
  // survive: "active HUD/Store Panel" gives "HUD/Store Panel".
  const std::string q = Trim(query);
  const std::size_t space = q.find_first_of(" \t");
  return space == std::string::npos ? "" : Trim(q.substr(space));
}

// A station reads as its state's name when it has one.
Json StateOf(const Json& v) {
  if (v.is_object() && v.contains("state")) return v["state"];
  return v;
}

// Null stands for each way to miss: no array, an index past the end, or an item without the field.
// The index must not be negative, which Index ensures.
Json At(const Json& list, long index, const char* field) {
  if (!list.is_array() || index >= static_cast<long>(list.size())) return nullptr;
  const Json& item = list[static_cast<std::size_t>(index)];
  // The key is tested first because operator[] on a const JSON object needs the key to exist.
  return item.contains(field) ? item[field] : Json(nullptr);
}

// A JSON pointer ("/adNetwork/direct/rewardedReady", "/customers/0/place"): the tokens, with
// "~1" read as '/' and "~0" as '~'; none when it is not one.
std::optional<std::vector<std::string>> PointerTokens(const std::string& pointer) {
  if (pointer.empty() || pointer[0] != '/') return std::nullopt;
  std::vector<std::string> tokens;
  std::string token;
  // Runs one step past the last character so that the final token is stored like those before a
  // '/'. "/customers/0/place" gives three tokens, and "/" gives one empty token.
  for (std::size_t i = 1; i <= pointer.size(); ++i) {
    if (i == pointer.size() || pointer[i] == '/') {
      tokens.push_back(token);
      token.clear();
    } else if (pointer[i] == '~') {
      if (i + 1 >= pointer.size() || (pointer[i + 1] != '0' && pointer[i + 1] != '1')) return std::nullopt;
      // Stepping over the digit here decodes each escape once: "~01" becomes "~1", not '/'.
      token += pointer[++i] == '0' ? '~' : '/';
    } else {
      token += pointer[i];
    }
  }
  return tokens;
}

// Follows the tokens with a pointer into the state and copies just the value reached. A missing
// key, an index out of range or a step into a plain value gives null, the same as a null that is
// really stored.
Json Pointed(const Json& state, const std::string& pointer) {
  const auto tokens = PointerTokens(pointer);
  if (!tokens) return nullptr;
  const Json* at = &state;
  for (const std::string& t : *tokens) {
    if (at->is_object()) {
      const auto it = at->find(t);
      if (it == at->end()) return nullptr;
      at = &*it;
    } else if (at->is_array()) {
      const auto i = Index(t);
      if (!i || *i >= static_cast<long>(at->size())) return nullptr;
      at = &(*at)[static_cast<std::size_t>(*i)];
    } else {
      return nullptr;
    }
  }
  return *at;
}

// A widget's text as the player sees it: "" while it is hidden, null when there is no such object
// or it has no text.
Json TextAt(platform::Harness& harness, const std::string& path) {
  if (platform::SceneObject* shown = harness.Find(path)) {
    const platform::Text* text = shown->GetComponentInChildren<platform::Text>(false);
    return text ? Json(text->text) : Json(nullptr);
  }
  // Reached when Find gave nothing. A hidden object reads as "" without a look at whether it holds
  // a text.
  return harness.FindIncludingHidden(path) ? Json("") : Json(nullptr);
}

constexpr const char* kQueryForms =
    "expected 'task N count|total|done', 'customer N status|order|place|table', 'plate N state|ready|kind', "
    "'stock ITEMID', 'setting KEY', 'active PATH', 'text PATH' or 'state /POINTER'";

// Which query a text is, with its arguments checked: for parse-time errors.
bool KnownQuery(const std::string& query, std::string& error) {
  const std::vector<std::string> w = Words(query);
  if (w.empty()) {
    error = "nothing to check";
    return false;
  }
  const std::string& q = w[0];
  // For the queries of the form NAME N FIELD: exactly three words, a valid index and a field from
  // the list.
  const auto indexed = [&](std::initializer_list<const char*> fields) {
    if (w.size() != 3 || !Index(w[1])) return false;
    for (const char* f : fields)
      if (w[2] == f) return true;
    return false;
  };
  bool ok = true;
  if (q == "task") {
    ok = indexed({"count", "total", "done"});
  } else if (q == "customer") {
    ok = indexed({"status", "order", "place", "table"});
  } else if (q == "plate") {
    ok = indexed({"state", "ready", "kind"});
  } else if (q == "stock") {
    ok = w.size() == 2 && Index(w[1]);
  } else if (q == "setting") {
    ok = w.size() == 2;
  } else if (q == "active" || q == "text") {
    // No upper limit on the words, since a path with spaces splits into several.
    ok = w.size() >= 2;
  } else if (q == "state") {
    ok = w.size() == 2 && PointerTokens(w[1]);
  } else {
    // Queries of a single word. One added here also needs a value in QueryValue, whose last line
    // reads the state key of the same name by default.
    static const char* const single[] = {"cash",        "level",       "hand",         "held",  "current-task",
                                         "instruction", "steps",       "hover",        "customers",
                                         "plate-state", "stove",       "fryer",        "open",  "served",
                                         "scene",       "ad-timer",    "ad-countdown"};
    for (const char* s : single)
      if (q == s) {
        if (w.size() == 1) return true;
        error = "'" + q + "' takes nothing after it";
        return false;
      }
    error = "unknown query '" + q + "'";
    return false;
  }
  // Unknown names and words too many have returned with messages of their own, so this covers
  // wrong arguments.
  if (!ok) error = kQueryForms;
  return ok;
}

}  // namespace

// Puts a text in quotes unescaped, where dump would turn a line break into "\n".
std::string Show(const Json& v) {
  if (v.is_string()) return "\"" + v.get<std::string>() + "\"";
  return v.dump();
}

std::optional<Expectation> ParseExpectation(const std::string& text, std::string& error) {
  // The operator stands between spaces; the first one found splits the line (paths and texts may
  // hold spaces).
  std::size_t at = std::string::npos;
  std::string op;
  for (const char* candidate : {" == ", " != ", " < ", " > ", " contains "}) {
    const std::size_t p = text.find(candidate);
    // The leftmost operator wins, not the first in the list: in "text HUD/A contains a == b", "
    // contains " at 10 beats " == " at 21.
    if (p != std::string::npos && p < at) {
      at = p;
      op = Trim(candidate);
    }
  }
  if (at == std::string::npos) {
    error = "expected QUERY OP VALUE with OP one of == != < > contains (between spaces)";
    return std::nullopt;
  }
  Expectation e;
  e.query = Trim(text.substr(0, at));
  e.op = op;
  // The 2 is for the spaces around the operator, which Trim took off `op`. In "cash == 580" that
  // is 4 + 2 + 2 = 8, where "580" starts.
  e.value = Trim(text.substr(at + op.size() + 2));
  if (e.query.find('"') != std::string::npos) {
    error = "a query holds no quotes; the text to compare goes after the operator";
    return std::nullopt;
  }
  if (!e.value.empty() && e.value.front() == '"') {
    // The size test catches a lone quote, which is both the first and the last character.
    if (e.value.size() < 2 || e.value.back() != '"') {
      error = "the quoted text " + e.value + " is not closed";
      return std::nullopt;
    }
    e.value = e.value.substr(1, e.value.size() - 2);
    // Remembered because the quotes are gone from the value: Holds must still tell the text "null"
    // from a bare null.
    e.quoted = true;
  }
  if (e.value.find('"') != std::string::npos) {
    error = "a value is one text in double quotes, with no quote inside it";
    return std::nullopt;
  }
  if (e.value.empty() && !e.quoted) {
    error = "expected a value after '" + e.op + "' (\"\" for an empty text)";
    return std::nullopt;
  }
  if (!KnownQuery(e.query, error)) return std::nullopt;
  // Holds reads the number of a '<' or '>' check without testing it, so a value that is none must
  // stop here.
  if ((e.op == "<" || e.op == ">") && (e.quoted || !Number(e.value))) {
    error = "'" + e.op + "' compares numbers; '" + e.value + "' is not one";
    return std::nullopt;
  }
  return e;
}

// The query must have passed KnownQuery, or w[1], w[2] and the unwrapped indexes may not exist.
// Names the scene or state lacks give null.
Json QueryValue(platform::Harness& harness, const Json& state, const std::string& query) {
  const std::vector<std::string> w = Words(query);
  if (w.empty()) return nullptr;
  const std::string& q = w[0];
  const auto field = [&](const char* name) { return state.contains(name) ? state[name] : Json(nullptr); };
  if (q == "active") return harness.IsShown(Rest(query));
  if (q == "text") return TextAt(harness, Rest(query));
  if (q == "state") return Pointed(state, w[1]);
  if (q == "current-task") return field("currentTask");
  if (q == "task") {
    // The state calls this field "completed": "task 2 done" reads tasks[2].completed, counting
    // from 0.
    const char* f = w[2] == "done" ? "completed" : w[2].c_str();
    return At(field("tasks"), *Index(w[1]), f);
  }
  if (q == "customers") return field("customers").is_array() ? Json(field("customers").size()) : Json(nullptr);
  if (q == "served") return field("customersServed");
  if (q == "customer") return At(field("customers"), *Index(w[1]), w[2].c_str());
  if (q == "plate") return At(field("plates"), *Index(w[1]), w[2].c_str());
  if (q == "stock" || q == "setting") {
    const Json map = field(q == "stock" ? "stock" : "settings");
    return map.is_object() && map.contains(w[1]) ? map[w[1]] : Json(nullptr);
  }
  // Short for the state of the first plate, index 0.
  if (q == "plate-state") return StateOf(At(field("plates"), 0, "state"));
  if (q == "stove" || q == "fryer") return StateOf(field(q.c_str()));
  if (q == "ad-timer") return field("adTimer");
  if (q == "ad-countdown") return field("adCountdown");
  return field(q.c_str());
}

// Must name the same queries that QueryValue answers through the harness. An empty query counts as
// reading the state.
bool ReadsState(const Expectation& e) {
  const std::vector<std::string> w = Words(e.query);
  return w.empty() || (w[0] != "active" && w[0] != "text");
}

// The type of the actual value decides how the written one is read. For '<', '>' and "contains", a
// value of the wrong type fails the check.
bool Holds(const Expectation& e, const Json& actual) {
  const auto number = Number(e.value);
  if (e.op == "<" || e.op == ">")
    return actual.is_number() && (e.op == "<" ? actual.get<double>() < *number : actual.get<double>() > *number);
  if (e.op == "contains") return actual.is_string() && actual.get<std::string>().find(e.value) != std::string::npos;
  bool equal = false;
  if (actual.is_null()) {
    equal = !e.quoted && (e.value == "null" || e.value == "none");
  } else if (actual.is_boolean()) {
    equal = !e.quoted && e.value == (actual.get<bool>() ? "true" : "false");
  } else if (actual.is_number()) {
    // Compared as doubles, so 580 equals "580.0"; in quotes it equals no number.
    equal = !e.quoted && number && actual.get<double>() == *number;
  } else if (actual.is_string()) {
    // Quotes are optional for texts: Wall and "Wall" both match.
    equal = actual.get<std::string>() == e.value;
  }
  // `!=` is the plain opposite, so it holds between different types too. Lists and objects equal
  // nothing.
  return e.op == "==" ? equal : !equal;
}

bool CheckExpectation(const Expectation& e, platform::Harness& harness, const Json& state, std::string& error) {
  // Read once, so the message shows the very value that was compared, as in "cash is 500".
  const Json actual = QueryValue(harness, state, e.query);
  const bool ok = Holds(e, actual);
  if (!ok) error = e.query + " is " + Show(actual);
  return ok;
}

}  // namespace runner
