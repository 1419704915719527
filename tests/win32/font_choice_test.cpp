#include "platform/win32/font_choice.h"

#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"
// The COM types that GDI+ needs, which the lean system header leaves out.
#include <objidl.h>
// GDI+ needs the system header's types first.
#include <gdiplus.h>

#include "platform/win32/gdiplus_session.h"

namespace tavimora::win32 {
namespace {

// Whatever this machine has, the labels are drawn with an installed face that has the
// Chinese characters: the designed one, or the first CJK face of the fallback list.
TEST(FontChoice, TextIsDrawnWithAnInstalledFaceThatHasChineseCharacters) {
  GdiplusSession gdiplus;
  for (const char* designed : {"微软雅黑", "A face no machine has"}) {
    SCOPED_TRACE(designed);
    const std::wstring family = ResolveFontFamily(designed);
    const Gdiplus::FontFamily face(family.c_str());
    ASSERT_TRUE(face.IsAvailable()) << "no face installed";
    // The face's own glyph for a Chinese character, not a missing-glyph box.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                             0, family.c_str());
    HGDIOBJ previous = SelectObject(dc, font);
    WORD glyph = 0;
    ASSERT_EQ(GetGlyphIndicesW(dc, L"亮", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS), 1u);
    EXPECT_NE(glyph, 0xFFFF);
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
  }
}

}  // namespace
}  // namespace tavimora::win32
