#include "filter/windows_gamma_range.h"
#include "ui/unit1.h"

namespace tavimora {
namespace {

constexpr const char* kRangeNoticeTitle = "无法显示这一档";
constexpr const char* kRangeNoticeText =
    "Windows 限制了屏幕颜色的调整幅度，这一档显示不出来。点击这里放宽限制。";
constexpr const char* kWidenedTitle = "已放宽限制";
constexpr const char* kWidenedText = "注销并重新登录后生效。";
constexpr const char* kWidenFailedTitle = "没能放宽限制";
constexpr const char* kWidenFailedText = "请稍后再点一次这条通知，或以管理员身份重试。";

}  // namespace

void TForm1::GammaRampRefused(const RefusedRamp& refused) {
  // Without the range to widen (not Windows), or when the display refused it for a reason of
  // its own (it shows something else now), there is nothing the user could do about it here.
  if (platform_.gamma_range == nullptr || !refused.kept_previous ||
      WithinWindowsGammaRange(refused.refused) || !range_notice_told_.Now()) {
    return;
  }
  debug_.Write(kRangeNoticeText);
  if (TrayIcon1) {
    ShowRangeNotice();
  } else {
    range_notice_waits_for_tray_ = true;  // the tray icon comes a moment after the table
  }
}

void TForm1::ShowRangeNotice() {
  TrayIcon1->ShowNotice(kRangeNoticeTitle, kRangeNoticeText);
}

void TForm1::RangeNoticeClicked() {
  if (platform_.gamma_range == nullptr || !range_notice_told_.Said() || range_widen_settled_ ||
      range_widen_running_) {
    return;
  }
  // The system's prompt and reg.exe run elsewhere: the filter, the panels and the commands go
  // on meanwhile, and a click on the notice then starts no second step.
  range_widen_running_ = true;
  platform_.gamma_range->Widen(
      [this](const GammaRange::WidenResult& result) { RangeWidenEnded(result); });
}

void TForm1::RangeWidenEnded(const GammaRange::WidenResult& result) {
  range_widen_running_ = false;
  switch (result.outcome) {
    case GammaRange::Outcome::kWidened:
      range_widen_settled_ = true;
      debug_.Write("gamma range widened; it takes effect after signing out");
      if (TrayIcon1) TrayIcon1->ShowNotice(kWidenedTitle, kWidenedText);
      break;
    case GammaRange::Outcome::kDeclined:
      // The user said no: nothing changed, and asking again this run would only nag.
      range_widen_settled_ = true;
      debug_.Write("widening the gamma range declined");
      break;
    case GammaRange::Outcome::kFailed:
      debug_.Write("Could not widen the gamma range: " + result.reason);
      if (TrayIcon1) TrayIcon1->ShowNotice(kWidenFailedTitle, kWidenFailedText);
      break;
  }
}

}  // namespace tavimora
