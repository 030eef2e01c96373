/*
 * Builds and logs the failure text for the header's parsing template, which calls LogFailure
 * inside its catch block before it rethrows or returns nothing.
 */
#include "foundation/message_parser.h"

#include "engine/core/console.h"
#include "engine/data/format.h"

namespace game {

std::string MessageParser::FailureLine(const std::string& typeName, const std::string& json,
                                       const std::string& source, const std::string& message) {
  // Placeholders go by argument number, so source prints before json.
  return engine::Format("Failed to create type {0} Source: {2} from JSON: {1}", typeName, json,
                        source) +
         ":exception:" + message;
}

void MessageParser::LogFailure(const std::string& typeName, const std::string& json,
                               const std::string& source, const std::string& message) {
  engine::Console::Error(FailureLine(typeName, json, source, message));
}

}  // namespace game
