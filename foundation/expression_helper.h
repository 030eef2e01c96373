#pragma once
// Condition texts of the rule engine: a chain of comparisons joined by "&", each read as left
// operand, operator, right operand ("GameContext.coin>=100&UserInfor.Level>3"), and their check
// against a context of named values and the key-value store.
//
// The reader is hand-written and ends for any text: every step consumes a character or stops.
// Its lines go straight to the engine console, whatever the log threshold.
//
// Operands: "GameContext.<name>" is the context's value (empty text when absent);
// "UserInfor.<name>" is the store's key of that name (float 0 when missing, else its text,
// float or integer). The right operand is read in the left value's kind: a stored time
// "dd/MM/yyyy HH:mm:ss", text, an invariant number ("." decimals whatever the device's
// language), or a bool ("true"/"false", else an integer, non-zero true).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/type_name.h"
#include "engine/data/date_time.h"
#include "engine/data/fields.h"
#include "foundation/singleton.h"

namespace game {

// A value of the context: one of the kinds a condition can compare.
using GameValue = std::variant<engine::DateTime, std::string, int32_t, int64_t, float, bool>;
using GameContext = std::map<std::string, GameValue, std::less<>>;

enum class ConditionOperation : int32_t {
  None = 0,  // an operator not in the table: the condition never holds
  Equal = 1,
  NotEqual = 2,
  Greater = 3,
  GreaterOrEqual = 4,
  Less = 5,
  LessOrEqual = 6,
};
const char* ConditionOperationName(ConditionOperation op);

struct Condition {
  std::string leftItem;
  ConditionOperation operation = ConditionOperation::None;
  std::string rightItem;
};

struct ConditionMul {
  std::vector<Condition> condition;  // all must hold
};

class ExpressionHelper : public Singleton<ExpressionHelper> {
 public:
  // None for an empty text; otherwise the conditions read before the reader stopped.
  std::optional<ConditionMul> ParseCondition(std::string_view str) const;
  // True without conditions; the first that fails ends the check. `gameContext` may be absent
  // (a "GameContext." operand then fails the check).
  bool CheckCondition(const std::optional<ConditionMul>& conditionMul,
                      const GameContext* gameContext, bool showLog) const;

  // Offered with no caller: the same check limited to "PlayerData.village" conditions (which
  // no operand lookup knows, so they fail), and the least village such a rule asks for.
  bool CheckVillageCondition(const std::optional<ConditionMul>& conditionMul,
                             const GameContext* gameContext) const;
  int32_t GetMinVillageCondition(const std::optional<ConditionMul>& conditionMul) const;
  // A listed field of a record by name, or none (logged as an error).
  template <engine::HasFields T>
  std::optional<GameValue> GetPropertyInfo(T& obj, std::string_view propertyName) const;

  // The operator table and its characters.
  static std::optional<ConditionOperation> Operation(std::string_view op);
  static bool IsOperationChar(char32_t c);

 protected:
  void Init() override {}

 private:
  std::optional<GameValue> OperandValue(const std::string& item, const GameContext* context,
                                        bool& failed) const;
  // None when the right operand does not read in the left value's kind.
  static std::optional<bool> Compare(const GameValue& left, ConditionOperation op,
                                     const std::string& right);
};

template <engine::HasFields T>
std::optional<GameValue> ExpressionHelper::GetPropertyInfo(T& obj,
                                                           std::string_view propertyName) const {
  std::optional<GameValue> out;
  engine::VisitField(obj, propertyName, [&](auto& member) {
    using M = std::remove_cvref_t<decltype(member)>;
    if constexpr (std::is_constructible_v<GameValue, M>) out = GameValue(member);
  });
  if (!out)
    engine::Console::Error("condition is empty : " + engine::TypeName<T>() + " " +
                           std::string(propertyName));
  return out;
}

}  // namespace game
