#include "platform/win32/gdiplus_session.h"

#include <windows.h>
// The COM types that GDI+ needs, which the lean system header leaves out.
#include <objidl.h>
// GDI+ needs the system header's types first.
#include <gdiplus.h>

namespace tavimora::win32 {

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok) token_ = token;
}

GdiplusSession::~GdiplusSession() {
  if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
}

}  // namespace tavimora::win32
