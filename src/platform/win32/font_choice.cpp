#include "platform/win32/font_choice.h"

#include <windows.h>
// The COM types that GDI+ needs, which the lean system header leaves out.
#include <objidl.h>
// GDI+ needs the system header's types first.
#include <gdiplus.h>

#include <map>

#include "platform/win32/wide_text.h"

namespace tavimora::win32 {

namespace {

// In the order we would rather see them; the first installed one wins. The windows were
// laid out for Microsoft YaHei, which every Chinese Windows has; the others are what
// other Windows editions and Wine set-ups tend to have.
const wchar_t* const kCjkFallbacks[] = {
    L"Microsoft YaHei",     L"Microsoft YaHei UI", L"DengXian", L"SimHei",
    L"WenQuanYi Micro Hei", L"Noto Sans CJK SC",   L"SimSun"};

bool IsInstalled(const std::wstring& family) {
  if (family.empty()) return false;
  const Gdiplus::FontFamily probe(family.c_str());
  return probe.IsAvailable() == TRUE;
}

std::wstring Resolve(const std::string& designed) {
  const std::wstring wide = Utf8ToWide(designed);
  if (IsInstalled(wide)) return wide;
  for (const wchar_t* fallback : kCjkFallbacks) {
    if (IsInstalled(fallback)) return fallback;
  }
  return wide;  // GDI+ substitutes a face of its own
}

}  // namespace

std::wstring ResolveFontFamily(const std::string& designed_family) {
  static std::map<std::string, std::wstring> resolved;
  auto found = resolved.find(designed_family);
  if (found != resolved.end()) return found->second;
  return resolved.emplace(designed_family, Resolve(designed_family)).first->second;
}

}  // namespace tavimora::win32
