#include "online/box_text.h"

namespace tavimora {
namespace {

bool IsContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where the text is cut: before the character past the limit, or at the line break that
// ends the last line allowed; the whole size when it fits.
std::size_t CutPosition(std::string_view text) {
  std::size_t characters = 0;
  std::size_t lines = 1;
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (IsContinuationByte(text[p])) continue;
    if (characters == kMaxBoxCharacters) return p;
    ++characters;
    if (text[p] == '\n' && ++lines > kMaxBoxLines) return p;
  }
  return text.size();
}

}  // namespace

std::string TextForBox(std::string_view text) {
  const std::size_t cut = CutPosition(text);
  if (cut == text.size()) return std::string(text);
  std::string shown(text.substr(0, cut));
  // The cut leaves no half line break and no blank lines before the note.
  while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
  return shown + "\n" + kTextCutNote;
}

}  // namespace tavimora
