#include "online/log_text.h"

#include <cstdint>

namespace tavimora {
namespace {

// The length of the well-formed UTF-8 sequence at the start of the text and its code point;
// a length of 0 when the first byte starts none (overlong forms and surrogates included).
struct Sequence {
  std::size_t length = 0;
  std::uint32_t code_point = 0;
};

// The lead bytes of multi-byte sequences: their range, the sequence's length, the bits of
// the code point they carry and the smallest code point that needs this length.
struct LeadByte {
  unsigned char first, last;
  std::size_t length;
  unsigned char bits;
  std::uint32_t lowest;
};
constexpr LeadByte kLeadBytes[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80}, {0xE0, 0xEF, 3, 0x0F, 0x800}, {0xF0, 0xF4, 4, 0x07, 0x10000}};

Sequence ReadSequence(std::string_view text) {
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < 0x80) return {1, first};
  for (const LeadByte& lead : kLeadBytes) {
    if (first < lead.first || first > lead.last) continue;
    if (text.size() < lead.length) return {};
    std::uint32_t code_point = first & lead.bits;
    for (std::size_t i = 1; i < lead.length; ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if ((byte & 0xC0) != 0x80) return {};
      code_point = code_point << 6 | (byte & 0x3F);
    }
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (code_point < lead.lowest || code_point > 0x10FFFF || surrogate) return {};
    return {lead.length, code_point};
  }
  return {};
}

// Controls, and the characters that move or break text where a terminal or log viewer
// shows them: the bidirectional embeddings, overrides and isolates could make a server's
// text read as something else around it, and the line and paragraph separators could start
// a forged line in a viewer that honours them.
bool IsControl(std::uint32_t code_point) {
  const bool c0_or_c1 = code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
  const bool separator = code_point == 0x2028 || code_point == 0x2029;
  const bool embedding_or_override = code_point >= 0x202A && code_point <= 0x202E;
  const bool isolate = code_point >= 0x2066 && code_point <= 0x2069;
  return c0_or_c1 || separator || embedding_or_override || isolate;
}

void AppendEscaped(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

}  // namespace

std::string LoggableText(std::string_view text, std::size_t max_bytes) {
  std::string out;
  std::size_t p = 0;
  while (p < text.size()) {
    const Sequence sequence = ReadSequence(text.substr(p));
    const std::size_t taken = sequence.length == 0 ? 1 : sequence.length;
    if (p + taken > max_bytes) break;
    if (sequence.length == 0 || IsControl(sequence.code_point)) {
      // Each byte on its own: a control's bytes, or a byte that begins no character.
      for (std::size_t i = 0; i < taken; ++i)
        AppendEscaped(out, static_cast<unsigned char>(text[p + i]));
    } else if (text[p] == '\\') {
      out += "\\\\";
    } else {
      out.append(text, p, taken);
    }
    p += taken;
  }
  if (p < text.size()) out += " [" + std::to_string(text.size() - p) + " more bytes]";
  return out;
}

}  // namespace tavimora
