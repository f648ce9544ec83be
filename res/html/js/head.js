// The main window's page functions. Native code calls the ui* functions; the page calls
// native code through `view` (the toolbar's clicks through tool() of tool.js).

function byId(id) { return document.getElementById(id); }

// Loading display over the game area: 0 hides it; 1 a game, 2 a page, -1 finished.
function uiSetLoading(state) {
  var box = byId("loading");
  if (state > 0) {
    box.className = "loading-on";
    byId("loading-text").innerText = state == 1 ? "游戏加载中…" : "正在加载…";
  } else {
    box.className = "loading-off";
  }
  return 0;
}

// The window's size, so the loading box stays centred over the game area.
function uiSetLoading_rect(width, height) {
  var box = byId("loading-box");
  box.style.left = Math.max(0, Math.floor(width / 2) - 100) + "px";
  box.style.top = Math.max(0, Math.floor((height - 100) / 2) - 40) + "px";
  return 0;
}

// The sound button shows the current tab's state; the second value is that of all tabs.
function uiSwitchSound(tabMuted, allMuted) {
  var button = byId("sound");
  button.className = tabMuted ? "sound-off" : "sound-on";
  button.innerText = tabMuted ? "静音" : "声音";
  button.setAttribute("all-muted", allMuted ? "1" : "0");
  return 0;
}

function uiSwitchFullScreen(full) {
  var button = byId("full-screen");
  button.innerText = full ? "退出全屏" : "全屏";
  byId("titlebar").style.display = full ? "none" : "block";
  byId("bottombar").style.display = full ? "none" : "block";
  document.body.className = full ? "full-screen" : "";
  return 0;
}

// The home tab's tool style: 1 home, 2 all games, 3 mobile games, 4 H5 games.
function ui_tool_style(mode) {
  var ids = ["homepage1", "allgame1", "phonegame", "h5game"];
  var names = ["home-page", "all-game", "phone-game", "h5-game"];
  for (var i = 0; i < ids.length; i++) {
    byId(ids[i]).className = names[i] + (i === mode - 1 ? " cur" : "");
  }
  return 0;
}

function showCount(id, count) {
  var el = byId(id);
  el.innerText = count > 0 ? (count > 99 ? "99+" : String(count)) : "";
  el.style.display = count > 0 ? "block" : "none";
}

function uiSetMessageNum(count) { showCount("m-num", count); return 0; }
function uiSetTipMessageNum(count) { showCount("msg-bottom", count); return 0; }

// Tab-strip elements are "tabid" + tab id.
function tabIdOf(el) {
  var item = typeof el == "string" ? byId(el) : el;
  while (item && item.id.indexOf("tabid") !== 0) item = item.parentNode;
  return item ? item.id.substring(5) : null;
}

function tab_select(el) {
  var id = tabIdOf(el);
  return id === null ? 0 : view.selecttab(id);
}

function tab_close(el) {
  var id = tabIdOf(el);
  return id === null ? 0 : view.closetab(id);
}
