#include "shell/BasePopDialog.h"

#include "shell/PopupManager.h"

namespace ludorax {

int BasePopDialog::OnClose() {
  EndModal();
  ShowCmd(SW_HIDE);
  return 1;
}

void BasePopDialog::OnDestroy() { PopupManager::Instance().Remove(this); }

int BasePopDialog::ShowCmd(int command) { return ::ShowWindow(Handle(), command); }

void BasePopDialog::Show(bool show) { ShowCmd(show ? SW_SHOW : SW_HIDE); }

int BasePopDialog::CreateCentered(int width, int height, const wchar_t* title, HWND parent) {
  RECT area{};
  if (!parent || !::GetWindowRect(parent, &area)) {
    // The work area by its size alone, as a window without a parent has always been placed.
    const RECT work = PrimaryWorkArea();
    area = RECT{0, 0, work.right - work.left, work.bottom - work.top};
  }
  const POINT corner = CenteredOn(area, width, height);
  return Create(corner.x, corner.y, width, height, title, parent);
}

POINT CenteredOn(const RECT& area, int width, int height) {
  return POINT{area.left + (area.right - area.left) / 2 - width / 2, area.top + (area.bottom - area.top) / 2 - height / 2};
}

RECT PrimaryWorkArea() {
  RECT work{};
  if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
    work = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  }
  return work;
}

void CenterInParent(HWND window) {
  if (!::IsWindow(window)) return;
  RECT area{};
  HWND parent = ::GetParent(window);
  if (!parent || !::GetWindowRect(parent, &area)) area = PrimaryWorkArea();
  RECT frame{};
  RECT client{};
  ::GetWindowRect(window, &frame);
  ::GetClientRect(window, &client);
  POINT clientOrigin{0, 0};
  ::ClientToScreen(window, &clientOrigin);
  const POINT corner = CenteredOn(area, client.right, client.bottom);
  ::SetWindowPos(window, nullptr, corner.x - (clientOrigin.x - frame.left), corner.y - (clientOrigin.y - frame.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace ludorax
