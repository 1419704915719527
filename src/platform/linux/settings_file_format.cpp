/*
 * Converts a SettingsDocument to the settings text and back. FormatSettings writes the header,
 * then each key path as a [section] with one quoted name=value line per value, in the maps' sorted
 * order. ParseSettings splits the text into lines and passes each to ParseLine, which reads it
 * left to right with a LineReader. Any failure throws UnreadableLineError; ParseSettings catches
 * it and records the line number and reason, so the remaining lines are still read. The current
 * section pointer and the line number of its header carry over from one line to the next.
 */
#include "platform/linux/settings_file_format.h"

#include <charconv>
#include <limits>
#include <stdexcept>

namespace tavimora::linux_platform {
namespace {

constexpr std::string_view kHeader =
    "; Tavimora settings. Edit only while Tavimora is not running.\n";
constexpr std::string_view kDwordPrefix = "dword:";
constexpr std::string_view kExpandPrefix = "expand:";
constexpr std::string_view kHexDigits = "0123456789abcdef";

// Covers bytes below space and DEL; bytes of 0x80 and above, such as UTF-8, are not control bytes
// and are written raw.
bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Other control bytes become \xHH, so a written text never holds a raw line break or other
        // control byte.
        if (IsControl(static_cast<unsigned char>(c))) {
          const auto byte = static_cast<unsigned char>(c);
          out += "\\x";
          out += kHexDigits[byte >> 4];
          out += kHexDigits[byte & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendValue(std::string& out, const SettingsValue& value) {
  switch (value.type) {
    case ValueType::Dword: {
      // Eight hexadecimal digits of the 32 bits, as a registry export writes them.
      out += kDwordPrefix;
      // The cast keeps the two's-complement bits, so -1 is written as ffffffff and 35 as 00000023.
      const auto bits = static_cast<std::uint32_t>(value.integer);
      // Shifts 28, 24, … 0 give the eight nibbles, most significant first.
      for (int shift = 28; shift >= 0; shift -= 4) out += kHexDigits[(bits >> shift) & 0xf];
      break;
    }
    case ValueType::String:
      AppendQuoted(out, value.text);
      break;
    case ValueType::ExpandString:
      out += kExpandPrefix;
      AppendQuoted(out, value.text);
      break;
  }
}

// The reason a line cannot be read.
class UnreadableLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads one line of the file, left to right.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : rest_(line) {}

  [[noreturn]] void Fail(const std::string& reason) const { throw UnreadableLineError(reason); }

  // On a mismatch rest_ is left untouched, so the caller can try another prefix.
  bool Consume(std::string_view prefix) {
    if (rest_.substr(0, prefix.size()) != prefix) return false;
    rest_.remove_prefix(prefix.size());
    return true;
  }

  std::string Quoted() {
    if (!Consume("\"")) Fail("a quoted text was expected");
    std::string text;
    while (!rest_.empty()) {
      const char c = Take();
      if (c == '"') return text;
      // A backslash is consumed here, and Escaped reads what follows it.
      text += c == '\\' ? Escaped() : c;
    }
    // Lines are split at newlines before parsing, so a line break inside a text must be written as
    // \n.
    Fail("a quoted text has no closing quote");
  }

  std::int32_t Dword() {
    // The word runs up to the first blank, or to the end of the line.
    const std::string_view word = rest_.substr(0, rest_.find_first_of(" \t"));
    // Exactly eight hexadecimal digits, in either case, are read as hexadecimal, even if all eight
    // are decimal digits.
    if (word.size() == 8 && word.find_first_not_of("0123456789abcdefABCDEF") == word.npos) {
      std::uint32_t bits = 0;
      std::from_chars(word.data(), word.data() + word.size(), bits, 16);
      rest_.remove_prefix(word.size());
      return static_cast<std::int32_t>(bits);
    }
    // Any other spelling is the decimal that earlier versions wrote: the signed reading of the
    // 32 bits, or the unsigned one that a person may type.
    long long number = 0;
    // The accepted range runs from the int32 minimum to the uint32 maximum, so both -1 and
    // 4294967295 give the bits ffffffff.
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), number);
    if (error != std::errc() || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::uint32_t>::max()) {
      Fail("a dword must be a whole number that fits in 32 bits");
    }
    rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
  }

  void ExpectEnd() {
    while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t'))
      rest_.remove_prefix(1);
    if (!rest_.empty()) Fail("unexpected text after the value");
  }

 private:
  char Take() {
    const char c = rest_.front();
    rest_.remove_prefix(1);
    return c;
  }

  char Escaped() {
    if (rest_.empty()) Fail("a backslash ends the line");
    switch (const char c = Take()) {
      case '"':
      case '\\':
        return c;
      case 'n':
        return '\n';
      case 'r':
        return '\r';
      case 't':
        return '\t';
      case 'x': {
        unsigned value = 0;
        if (rest_.size() < 2 ||
            std::from_chars(rest_.data(), rest_.data() + 2, value, 16).ptr != rest_.data() + 2) {
          Fail("\\x must be followed by two hexadecimal digits");
        }
        rest_.remove_prefix(2);
        return static_cast<char>(value);
      }
      default:
        Fail(std::string("unknown escape \\") + c);
    }
  }

  std::string_view rest_;
};

// A SettingsValue starts as a Dword, so the dword branch only needs to set the integer; a value
// without a prefix is a plain String.
SettingsValue ParseValue(LineReader& reader) {
  SettingsValue value;
  if (reader.Consume(kDwordPrefix)) {
    value.integer = reader.Dword();
  } else if (reader.Consume(kExpandPrefix)) {
    value.type = ValueType::ExpandString;
    value.text = reader.Quoted();
  } else {
    value.type = ValueType::String;
    value.text = reader.Quoted();
  }
  // Blanks after the value are allowed, but any other text makes the line unreadable.
  reader.ExpectEnd();
  return value;
}

// Removing '\r' lets files with CRLF line endings parse like LF ones.
std::string_view TrimEnd(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  return line;
}

// One line into `document`. A header that cannot be read leaves `section` null, so that the
// values under it are skipped too rather than given to the key before it.
void ParseLine(std::string_view line, int number, SettingsDocument& document,
               SettingsValues*& section, int& section_line) {
  LineReader reader(line);
  if (line.empty() || line.front() == ';' || line.front() == '#') return;
  if (line.front() == '[') {
    section = nullptr;
    // Recorded before the checks, so that values under a header that fails can name its line.
    section_line = number;
    if (line.back() != ']') reader.Fail("a section header must end with ]");
    // Drops the brackets; "[]" gives an empty path, which IsValidKeyPath refuses.
    const std::string_view path = line.substr(1, line.size() - 2);
    if (!IsValidKeyPath(path)) reader.Fail("the key path has an empty part");
    // operator[] creates the section on first sight; a repeated header reopens the same section,
    // so their values merge.
    section = &document[std::string(path)];
    return;
  }
  if (section == nullptr) {
    if (section_line == 0) reader.Fail("a value stands before the first [key] header");
    reader.Fail("the header of its key on line " + std::to_string(section_line) +
                " cannot be read");
  }
  std::string name = reader.Quoted();
  // No blanks are allowed between the closing quote of the name and the =.
  if (!reader.Consume("=")) reader.Fail("= must follow the value name");
  (*section)[std::move(name)] = ParseValue(reader);
}

}  // namespace

// The header starts with ';', so ParseSettings skips it as a comment when the text is read back.
std::string FormatSettings(const SettingsDocument& document) {
  std::string out(kHeader);
  for (const auto& [path, values] : document) {
    out += "\n[" + path + "]\n";
    for (const auto& [name, value] : values) {
      AppendQuoted(out, name);
      out += '=';
      AppendValue(out, value);
      out += '\n';
    }
  }
  return out;
}

ParsedSettings ParseSettings(std::string_view text) {
  ParsedSettings parsed;
  SettingsValues* section = nullptr;
  int section_line = 0;  // of the header that `section` follows, or 0 for none yet
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = TrimEnd(text.substr(0, end));
    // When the last line has no newline, find gives npos and the whole remainder is consumed.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    try {
      ParseLine(line, number, parsed.document, section, section_line);
    } catch (const UnreadableLineError& error) {
      // Only UnreadableLineError is caught; what() carries the reason built by Fail.
      parsed.unreadable.push_back({number, error.what()});
    }
  }
  return parsed;
}

bool IsValidKeyPath(std::string_view path) {
  for (const char c : path) {
    if (IsControl(static_cast<unsigned char>(c))) return false;
  }
  // For example, "A\B" is valid, while "\A", "A\" and "A\\B" are refused because they have an
  // empty part.
  return !path.empty() && path.front() != '\\' && path.back() != '\\' &&
         path.find("\\\\") == std::string_view::npos;
}

std::vector<std::string> KeyAndParents(const std::string& path) {
  std::vector<std::string> paths;
  // Each backslash ends one parent prefix; a path without a backslash yields only itself.
  for (std::size_t slash = path.find('\\'); slash != std::string::npos;
       slash = path.find('\\', slash + 1)) {
    paths.push_back(path.substr(0, slash));
  }
  paths.push_back(path);
  return paths;
}

}  // namespace tavimora::linux_platform
