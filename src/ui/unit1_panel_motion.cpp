#include "ui/debug_format.h"
#include "ui/unit1.h"

namespace tavimora {

void TForm1::SetUiState(std::int32_t state) {
  UiState = state;
  if (!park_idle_timers) {
    tmr2->SetEnabled(true);
    tmr4->SetEnabled(true);
    return;
  }
  mini_panel_watch_->SetActive(UiState == ui_state::kMiniPanel);
  full_panel_watch_->SetActive(UiState == ui_state::kFullPanel);
}

// --- Sliding out ---

void TForm1::dxScene1MouseMove() {
  if (UiState != ui_state::kResting) return;
  SetUiState(ui_state::kSliding);
  ShowMiniPanel();
}

void TForm1::ShowMiniPanel() {
  Image1->Hide();
  Layout1->Show();
  // A slide out replaces a slide back that has not ended yet (right after start).
  tmr3->SetEnabled(false);
  tmr1->SetEnabled(true);
}

void TForm1::tmr1Timer() {
  SetLeft(Left() - 10);
  if (Left() >= ScreenWidth - 270) return;
  SetUiState(ui_state::kMiniPanel);
  MiniRect = {Left(), Top(), static_cast<int>(Left() + Image2->Width()),
              static_cast<int>(Top() + 2 * Image2->Height())};
  tmr1->SetEnabled(false);
}

// --- The mini panel's watch ---

void TForm1::tmr2Timer() {
  if (UiState == ui_state::kMiniPanel) {
    const Point cursor = platform_.windows.CursorPos();
    if (cursor.x < MiniRect.left || cursor.x > MiniRect.right || cursor.y < MiniRect.top ||
        cursor.y > MiniRect.bottom) {
      HideMiniPanel();
    }
  }
  if (UiState != ui_state::kMiniPanel) return;
  if (!MoveOriginTaken) {
    MoveOrigin = {Left(), Top()};
    MoveOriginTaken = 1;
  }
  if (Left() < MoveOrigin.x) {  // dragged to the left
    SetUiState(ui_state::kFullPanel);
    OpenFullPanel();
    return;
  }
  // The pointer inside, the window where it was or moved elsewhere than to the left: the
  // ticks to come see the same until the pointer moves.
  mini_panel_watch_->Idle();
}

// --- Sliding back ---

void TForm1::HideMiniPanel() {
  SetUiState(ui_state::kSliding);
  Image1->Hide();
  Layout1->Show();
  tmr1->SetEnabled(false);
  tmr3->SetEnabled(true);
}

void TForm1::tmr3Timer() {
  SetLeft(Left() + 10);
  const double rest = ScreenWidth - Image1->Width() * 0.5;
  if (!(Left() > rest)) return;
  SetLeft(static_cast<int>(rest));
  tmr3->SetEnabled(false);
  debug_.Write(DebugFormat("timer..left=%d", Left()));
  Image1->Show();
  SetUiState(ui_state::kResting);
  debug_.Write("timer: show float window");
  Layout1->Hide();
  PanelOpen = false;
}

// --- The full panel ---

void TForm1::OpenFullPanel() {
  Layout1->Hide();
  Layout2->Show();
  SetLeft(Left() - 60);
  MoveOriginTaken = 0;
  // A slide still running would end in its own state and show the wrong panel.
  tmr1->SetEnabled(false);
  tmr3->SetEnabled(false);
  SetUiState(ui_state::kFullPanel);
}

void TForm1::Image5Click() {
  OpenFullPanel();
  ShowOptionsCard();
}

void TForm1::Image9Click() {
  if (Image4->Visible()) {
    Image4->Hide();
    return;
  }
  ShowOptionsCard();
}

void TForm1::ShowOptionsCard() {
  Image4->Show();
  vxlytLayout4->SetPosition(kOptionsListX, kOptionsListY);
  vxlytLayout4->Show();
}

void TForm1::tmr4Timer() {
  if (UiState != ui_state::kFullPanel) return;
  if (!window_->IsForeground()) {
    CloseFullPanel();
    return;
  }
  full_panel_watch_->Idle();
}

void TForm1::CloseFullPanel() {
  SetUiState(ui_state::kSliding);
  Layout2->Hide();
  Layout1->Show();
  Image4->Hide();
  tmr3->SetEnabled(true);
}

// --- Tray and second start ---

void TForm1::OpenPanelFromOutside(bool with_card) {
  window_->BringToForeground();
  if (PanelOpen) return;
  SetLeft(Left() - 300);
  Image1->Hide();
  OpenFullPanel();
  if (with_card) {
    Image4->Show();
    vxlytLayout4->Show();
  } else {
    Image4->Hide();
  }
  PanelOpen = true;
}

void TForm1::TrayIcon1MouseDown(scene::MouseButton button) {
  OpenPanelFromOutside(button == scene::MouseButton::Right);
}

void TForm1::ShowPanelRequest() {
  OpenPanelFromOutside(false);
}

// --- A new primary screen ---

void TForm1::ScreenChanged() {
  // The old places mean nothing on the new screen: a slide would end at the old edge, and a
  // drag origin taken there would read the next mini panel as dragged to the left.
  tmr1->SetEnabled(false);
  tmr3->SetEnabled(false);
  Layout1->Hide();
  Layout2->Hide();
  Image4->Hide();
  Image1->Show();
  PanelOpen = false;
  MoveOriginTaken = 0;
  PlaceAtScreenEdge();
  SetUiState(ui_state::kResting);
  debug_.Write(DebugFormat("screen changed..left=%d top=%d", Left(), Top()));
}

}  // namespace tavimora
