/*
 * Converts between raw bytes and percent-escaped query text: PercentEncode escapes each byte
 * outside the unreserved set, and PercentDecode undoes escapes, then cuts at a zero byte through
 * Utf8ToText.
 */
#include "online/percent_coding.h"

namespace tavimora {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

// The value of a hexadecimal digit, or -1.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string PercentEncode(std::string_view value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      encoded += c;
    } else {
      // A space becomes "%20", "é" (bytes C3 A9) becomes "%C3%A9".
      encoded += '%';
      encoded += kDigits[byte >> 4];
      encoded += kDigits[byte & 0x0F];
    }
  }
  return encoded;
}

std::string Utf8ToText(std::string_view bytes) {
  // With no zero byte, find returns npos and substr keeps everything.
  return std::string(bytes.substr(0, bytes.find('\0')));
}

std::string PercentDecode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t p = 0; p < text.size();) {
    // A bad or too-short escape keeps its "%" and goes on with the next character: "%G1" stays,
    // and "%2541" decodes once, to "%41".
    if (text[p] == '%' && p + 2 < text.size()) {
      const int high = HexValue(text[p + 1]);
      const int low = HexValue(text[p + 2]);
      if (high >= 0 && low >= 0) {
        bytes += static_cast<char>(high * 16 + low);
        p += 3;
        continue;
      }
    }
    bytes += text[p];
    ++p;
  }
  return Utf8ToText(bytes);
}

}  // namespace tavimora
