#include "online/update_record.h"

#include <json/json.h>

namespace tavimora {
namespace {

// Only texts, booleans and null read as text; any other type spoils the whole record.
std::optional<std::string> ReadText(const Json::Value& value) {
  if (value.isNull() || value.isString() || value.isBool()) return value.asString();
  return std::nullopt;
}

}  // namespace

std::optional<UpdateRecord> ParseUpdateRecord(const std::string& body) {
  try {
    Json::Reader reader;  // default features: comments allowed, any value as the root
    Json::Value root;
    if (!reader.parse(body, root, /*collectComments=*/true)) return std::nullopt;
    if (!root.isObject() && !root.isNull()) return std::nullopt;
    const Json::Value& record = root;  // the const operator[] reads null members of a null root
    auto version = ReadText(record["newVersion"]);
    auto description = ReadText(record["newVersionDesc"]);
    auto url = ReadText(record["newVersionUrl"]);
    if (!version || !description || !url) return std::nullopt;
    return UpdateRecord{std::move(*version), std::move(*description), std::move(*url)};
  } catch (const Json::Exception&) {
    // A document nested too deeply, for one.
    return std::nullopt;
  }
}

}  // namespace tavimora
