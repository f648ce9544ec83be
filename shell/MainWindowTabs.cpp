// The main window's tabs: the home tab and one game host process per other tab, the tab
// strip of its page, and the main program's side of the channel to the hosts.
#include "shell/MainWindow.h"

namespace ludorax {

void window::OpenTab(const std::string& /*titleUtf8*/, const std::wstring& /*url*/, int /*kind*/, bool /*select*/) {
  // Not yet.
}

void window::SelectTab(int /*tabId*/, const std::wstring& /*url*/) {
  // Not yet.
}

void window::ActivateTab(int /*tabId*/, bool /*onlyTarget*/) {
  // Not yet.
}

void window::CloseTab(int /*tabId*/) {
  // Not yet.
}

void window::CloseAllTabs(bool /*rememberGameUrls*/) {
  // Not yet.
}

void window::CloseGameTab(int /*gameId*/, int /*serverId*/) {
  // Not yet.
}

void window::CloseGameTabById(int /*gameId*/, int /*serverId*/) {
  // Not yet.
}

bool window::FindFirstGameTab(int* /*gameId*/, int* /*serverId*/) const {
  // Not yet.
  return false;
}

void window::LayoutTabStrip() {
  // Not yet.
}

int window::ScrollTabStrip(const std::wstring& /*steps*/) {
  // Not yet.
  return 0;
}

void window::SetToolStyle(int /*mode*/, bool /*force*/) {
  // Not yet.
}

bool window::LoadHomePagesOnce() {
  // Not yet.
  return false;
}

void window::HighlightHome() {
  // Not yet.
}

void window::OnLoginChanged(bool /*reset*/) {
  // Not yet.
}

void window::OnSyncMessage(int /*command*/, const char* /*body*/) {
  // Not yet.
}

void window::OnPluginEvent(int /*tabId*/, int /*pluginId*/) {
  // Not yet.
}

void window::ReloadTabsForPlugin(int /*pluginId*/) {
  // Not yet.
}

bool window::LoginOrBind() {
  // Not yet.
  return false;
}

bool window::ShowBindPopup(int /*width*/, int /*height*/, const std::wstring& /*url*/, bool /*checkLogin*/) {
  // Not yet.
  return false;
}

int window::AddTab() {
  // Not yet.
  return 0;
}

void window::CreateHomeViews() {
  // Not yet.
}

void window::SendLayoutToHosts() {
  // Not yet.
}

void window::LayoutHomeViews() {
  // Not yet.
}

TabRecord* window::FindTab(int tabId) {
  for (TabRecord& tab : tabs_) {
    if (tab.tabId == tabId) return &tab;
  }
  return nullptr;
}

}  // namespace ludorax
