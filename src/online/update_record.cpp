#include "online/update_record.h"

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tavimora {
namespace {

using Json = nlohmann::json;

// Deeper records than this are refused before they cost more memory; no real record nests.
constexpr std::size_t kMaxNesting = 1000;

constexpr std::array<std::string_view, 3> kMembers = {"newVersion", "newVersionDesc",
                                                      "newVersionUrl"};

// Reads the three members straight from the parser's events, without building the document:
// a hostile body costs no more than its own size. A member seen twice counts as its last
// value, so the record reads as a document would.
class RecordEvents : public nlohmann::json_sax<Json> {
 public:
  // Missing members read as the empty text; nullopt marks a member of the wrong type.
  std::array<std::optional<std::string>, 3> texts{"", "", ""};
  // An object, or null with every member empty; any other root is no record.
  bool root_is_record = false;

  bool null() override { return Value(std::string(), /*record_root=*/true); }
  bool boolean(bool value) override { return Value(value ? "true" : "false"); }
  bool string(std::string& value) override { return Value(std::move(value)); }
  bool number_integer(number_integer_t) override { return Value(std::nullopt); }
  bool number_unsigned(number_unsigned_t) override { return Value(std::nullopt); }
  bool number_float(number_float_t, const std::string&) override { return Value(std::nullopt); }
  bool binary(binary_t&) override { return Value(std::nullopt); }

  bool start_object(std::size_t) override { return Open(/*record_root=*/true); }
  bool start_array(std::size_t) override { return Open(/*record_root=*/false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(std::string& name) override {
    member_ = kNone;
    if (depth_ != 1) return true;
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
      if (name == kMembers[i]) member_ = i;
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  static constexpr std::size_t kNone = kMembers.size();

  // Keeps a value that belongs to one of the members; nullopt is a value that reads as no text.
  bool Value(std::optional<std::string> text, bool record_root = false) {
    if (depth_ == 0) root_is_record = record_root;
    if (depth_ == 1 && member_ != kNone) texts[member_] = std::move(text);
    return true;
  }
  bool Open(bool record_root) {
    Value(std::nullopt, record_root);  // an array or object as a member's value spoils it
    member_ = kNone;
    return ++depth_ <= kMaxNesting;
  }
  bool Close() {
    --depth_;
    member_ = kNone;
    return true;
  }

  std::size_t depth_ = 0;
  std::size_t member_ = kNone;
};

}  // namespace

std::optional<UpdateRecord> ParseUpdateRecord(const std::string& body) {
  RecordEvents events;
  // Not strict: what follows the record is not read, and comments are allowed.
  if (!Json::sax_parse(body, &events, Json::input_format_t::json, /*strict=*/false,
                       /*ignore_comments=*/true)) {
    return std::nullopt;
  }
  if (!events.root_is_record) return std::nullopt;
  auto& [version, description, url] = events.texts;
  if (!version || !description || !url) return std::nullopt;
  return UpdateRecord{std::move(*version), std::move(*description), std::move(*url)};
}

}  // namespace tavimora
