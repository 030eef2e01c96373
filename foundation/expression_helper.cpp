/*
 * Splits a condition text into left operand, operator and right operand, and checks such a list
 * against the caller's context and the shared key-value store. ParseCondition does not judge what
 * it reads, so an unknown operator or prefix shows up only at the check. There OperandValue
 * resolves the left side, the type of that value decides in Compare how the right text is parsed,
 * and Holds turns the three-way result into yes or no. Nothing is kept between calls, so one
 * parsed list can be checked repeatedly with different contexts.
 */
#include "foundation/expression_helper.h"

#include <string>

#include "engine/data/kv_store.h"
#include "engine/data/parse.h"
#include "engine/data/utf8.h"

namespace game {

namespace {

constexpr std::string_view kContextPrefix = "GameContext.";
constexpr std::string_view kStorePrefix = "UserInfor.";
constexpr std::string_view kVillage = "PlayerData.village";

// Covers only spaces beyond ASCII; the plain space is an operand character and is accepted in
// IsOperandChar.
bool IsUnicodeSpace(char32_t c) {
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Letters and digits of any script (beyond ASCII every character but the Unicode spaces counts
// as one), plus the characters a stored time or a list index needs.
bool IsOperandChar(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // The plain space is here because a stored time contains one. Operands are not trimmed, so
  // "GameContext.coin >5" looks up the key "coin " with its trailing space.
  switch (c) {
    case ' ':
    case '"':
    case '+':
    case '-':
    case '.':
    case '/':
    case ':':
    case '[':
    case ']':
    case '_':
      return true;
    default:
      // U+FFFD is the Unicode replacement character; refusing it makes the reader stop there
      // instead of taking it into a name.
      return c >= 0x80 && !IsUnicodeSpace(c) && c != 0xFFFD;
  }
}

// -1, 0 or 1.
template <class T>
int Sign(const T& a, const T& b) {
  // Uses only operator<. Holds compares with exactly 1 and -1, so a difference of any other size
  // must not be returned here.
  return a < b ? -1 : (b < a ? 1 : 0);
}

bool Holds(ConditionOperation op, int compare) {
  switch (op) {
    case ConditionOperation::Equal:
      return compare == 0;
    case ConditionOperation::NotEqual:
      return compare != 0;
    case ConditionOperation::Greater:
      return compare == 1;
    case ConditionOperation::GreaterOrEqual:
      return compare >= 0;
    case ConditionOperation::Less:
      return compare == -1;
    case ConditionOperation::LessOrEqual:
      return compare <= 0;
    default:
      // None ends here, which is why a condition with an unknown operator fails for every pair of
      // values.
      return false;
  }
}

// Takes what follows the last dot, so "GameContext.a.b" is looked up as "b"; an item without a dot
// is returned whole.
std::string NameOf(const std::string& item) {
  size_t dot = item.rfind('.');
  return dot == std::string::npos ? item : item.substr(dot + 1);
}

}  // namespace

const char* ConditionOperationName(ConditionOperation op) {
  switch (op) {
    case ConditionOperation::Equal:
      return "Equal";
    case ConditionOperation::NotEqual:
      return "NotEqual";
    case ConditionOperation::Greater:
      return "Greater";
    case ConditionOperation::GreaterOrEqual:
      return "GreaterOrEqual";
    case ConditionOperation::Less:
      return "Less";
    case ConditionOperation::LessOrEqual:
      return "LessOrEqual";
    default:
      return "None";
  }
}

// Matches the complete run of operator characters, not a prefix of it: "=>" is read as one
// operator, is not in the table and gives no result.
std::optional<ConditionOperation> ExpressionHelper::Operation(std::string_view op) {
  if (op == "=" || op == "==") return ConditionOperation::Equal;
  if (op == "!=") return ConditionOperation::NotEqual;
  if (op == ">") return ConditionOperation::Greater;
  if (op == ">=") return ConditionOperation::GreaterOrEqual;
  if (op == "<") return ConditionOperation::Less;
  if (op == "<=") return ConditionOperation::LessOrEqual;
  return std::nullopt;
}

bool ExpressionHelper::IsOperationChar(char32_t c) {
  return c == '=' || c == '!' || c == '>' || c == '<';
}

std::optional<ConditionMul> ExpressionHelper::ParseCondition(std::string_view str) const {
  if (str.empty()) return std::nullopt;
  // Works on whole code points so that the character tests see one character at a time. Line feeds
  // are dropped first, which lets a condition span several lines.
  std::u32string text;
  for (char32_t c : engine::DecodeUtf8(str))
    if (c != '\n') text.push_back(c);
  ConditionMul out;
  size_t pos = 0;
  // Consumes characters while the rule accepts them and returns that stretch as UTF-8. The result
  // is empty, and pos stays put, when the first character is refused.
  auto run = [&](auto&& accept) {
    size_t from = pos;
    while (pos < text.size() && accept(text[pos])) ++pos;
    return engine::EncodeUtf8(std::u32string_view(text).substr(from, pos - from));
  };
  while (pos < text.size()) {
    const char32_t begin = text[pos];
    // Separators are skipped one by one, so leading, doubled and trailing "&" add no condition.
    if (begin == '&') {
      ++pos;
      continue;
    }
    Condition c;
    c.leftItem = run(IsOperandChar);
    std::string op = run(IsOperationChar);
    c.operation = Operation(op).value_or(ConditionOperation::None);
    c.rightItem = run(IsOperandChar);
    // A comparison with nothing on its right is dropped, so "UserInfor.Level>&UserInfor.Coin>3"
    // yields only the second condition.
    if (!c.rightItem.empty()) out.condition.push_back(std::move(c));
    // Nothing read (a character no rule accepts): stop rather than loop.
    if (pos < text.size() && text[pos] == begin) {
      std::string ahead;
      engine::AppendUtf8(ahead, begin);
      engine::Console::Error("can not read : " + std::string(str) + "--- reader.Peek()=" + ahead);
      break;
    }
  }
  return out;
}

// An empty result makes the condition false either way; failed also tells the caller to end at
// once, and is set only when a context operand comes without a context.
std::optional<GameValue> ExpressionHelper::OperandValue(const std::string& item,
                                                        const GameContext* context,
                                                        bool& failed) const {
  const std::string name = NameOf(item);
  if (item.starts_with(kContextPrefix)) {
    if (!context) {
      engine::Console::Warning("condition has no context : " + item);
      failed = true;
      return std::nullopt;
    }
    auto it = context->find(name);
    // An absent name is compared as text: "GameContext.coin>=100" fails because "" sorts before
    // "100", while "GameContext.coin<100" holds.
    return it == context->end() ? GameValue(std::string()) : it->second;
  }
  if (item.starts_with(kStorePrefix)) {
    const engine::KeyValueStore& store = engine::KeyValueStore::Shared();
    switch (store.KindOf(name)) {
      case engine::KeyValueStore::Kind::None:
        // A missing key takes part as the number 0, so "UserInfor.Level<3" holds for a key never
        // written.
        return GameValue(0.0f);
      case engine::KeyValueStore::Kind::Text:
        return GameValue(store.GetString(name, ""));
      case engine::KeyValueStore::Kind::Float:
        return GameValue(store.GetFloat(name, 0));
      case engine::KeyValueStore::Kind::Int:
        return GameValue(store.GetInt(name, 0));
    }
  }
  engine::Console::Warning("condition key is empty : " + item);
  return std::nullopt;
}

std::optional<bool> ExpressionHelper::Compare(const GameValue& left, ConditionOperation op,
                                              const std::string& right) {
  std::optional<int> compare;
  auto against = [&](const auto& value, const auto& parsed) {
    if (parsed) compare = Sign(value, *parsed);
  };
  if (auto* v = std::get_if<engine::DateTime>(&left)) {
    against(*v, engine::DateTime::ParseStored(right));
  } else if (auto* s = std::get_if<std::string>(&left)) {
    // Text is ordered character by character, not by number: "9" is greater than "10" here. Any
    // right operand is readable as text, so this branch always gives a result.
    compare = Sign(*s, right);
  } else if (auto* i = std::get_if<int32_t>(&left)) {
    against(*i, engine::TryParseInt32(right));
  } else if (auto* l = std::get_if<int64_t>(&left)) {
    against(*l, engine::TryParseInt64(right));
  } else if (auto* f = std::get_if<float>(&left)) {
    against(*f, engine::TryParseFloat(right));
  } else if (auto* b = std::get_if<bool>(&left)) {
    // A right operand that is neither a bool nor an integer stays false, so the bool branch always
    // gives a result too. False sorts before true: a true value satisfies ">0".
    bool r = false;
    if (auto parsed = engine::TryParseBool(right))
      r = *parsed;
    else if (auto number = engine::TryParseInt64(right))
      r = *number != 0;
    compare = Sign(*b, r);
  }
  if (!compare) return std::nullopt;
  return Holds(op, *compare);
}

bool ExpressionHelper::CheckCondition(const std::optional<ConditionMul>& conditionMul,
                                      const GameContext* gameContext, bool showLog) const {
  // No list and an empty list both pass, so a text from which no condition could be read does not
  // block anything.
  if (!conditionMul) return true;
  if (showLog) engine::Console::Warning("Start Check condition");
  for (const Condition& c : conditionMul->condition) {
    if (showLog)
      engine::Console::Warning(c.leftItem + " " + ConditionOperationName(c.operation) + " " +
                               c.rightItem);
    bool failed = false;
    std::optional<GameValue> value = OperandValue(c.leftItem, gameContext, failed);
    // Leaves without the closing log line, as the unreadable right operand below does; a log that
    // starts and does not finish points to one of these two.
    if (failed) return false;
    bool holds = false;
    if (value) {
      std::optional<bool> result = Compare(*value, c.operation, c.rightItem);
      if (!result) {
        engine::Console::Warning("condition value can not be read : " + c.rightItem);
        return false;
      }
      holds = *result;
    }
    if (!holds) {
      if (showLog) engine::Console::Warning("finish Check condition: False");
      return false;
    }
  }
  if (showLog) engine::Console::Warning("finish Check condition: true");
  return true;
}

bool ExpressionHelper::CheckVillageCondition(const std::optional<ConditionMul>& conditionMul,
                                             const GameContext* gameContext) const {
  if (!conditionMul) return true;
  // When no village condition is present this list stays empty and CheckCondition returns true.
  ConditionMul village;
  for (const Condition& c : conditionMul->condition)
    if (c.leftItem == kVillage) village.condition.push_back(c);
  return CheckCondition(village, gameContext, false);
}

// The first readable lower bound decides and later ones are ignored; equality and upper bounds are
// skipped. Without a lower bound, or with an unreadable one, the answer is 1.
int32_t ExpressionHelper::GetMinVillageCondition(
    const std::optional<ConditionMul>& conditionMul) const {
  if (!conditionMul) return 1;
  for (const Condition& c : conditionMul->condition) {
    if (c.leftItem != kVillage) continue;
    if (c.operation != ConditionOperation::Greater &&
        c.operation != ConditionOperation::GreaterOrEqual)
      continue;
    std::optional<int32_t> n = engine::TryParseInt32(c.rightItem);
    if (!n) {
      engine::Console::Warning("village condition can not be read : " + c.rightItem);
      return 1;
    }
    if (c.operation == ConditionOperation::GreaterOrEqual) return *n;
    // Turns a strict bound into the least whole number allowed: ">5" gives 6, where ">=5" gives 5.
    // The largest int32 is returned as it is, since adding 1 would overflow.
    return *n < INT32_MAX ? *n + 1 : *n;
  }
  return 1;
}

}  // namespace game
