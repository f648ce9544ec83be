// What the account pages share: element lookup, the check images and the portal's
// requests, which the window makes for the page (view.sendUrl). PORTAL_HOME comes from
// portal.js beside this file.
function byId(selector) { return document.querySelector(selector); }

// A check image: its "check" attribute and its sprite's position say whether it is checked.
function isChecked(selector) { return byId(selector).getAttribute("check") == "1"; }
function setChecked(selector, checked) {
  var image = byId(selector);
  image.setAttribute("check", checked ? "1" : "0");
  image.style.backgroundPosition = checked ? "-14px 0px" : "0px 0px";
}
function toggleCheck(selector) { setChecked(selector, !isChecked(selector)); }

// A GET of a portal path with its parameters; the reply read as JSON, or null when the
// request failed or the reply is no JSON.
function portalRequest(path, parameters) {
  var query = "";
  for (var name in parameters) {
    query += (query ? "&" : "?") + name + "=" + encodeURIComponent(String(parameters[name]));
  }
  var text = view.sendUrl(PORTAL_HOME + path + query);
  if (!text) return null;
  try {
    return JSON.parse(text);
  } catch (e) {
    return null;
  }
}

// Shows the text in the page's tip element.
function showTipIn(selector, text) {
  var tip = byId(selector);
  tip.innerText = text;
  tip.style.display = "block";
}

// The name and password of a new account from its three fields, or null after telling
// the user (through `showTip`) what is missing.
function readNewAccount(userSelector, passwordSelector, repeatSelector, showTip) {
  var name = byId(userSelector).value;
  var password = byId(passwordSelector).value;
  if (!name) { showTip("请输入账号"); return null; }
  if (password.length < 6) { showTip("密码至少 6 位"); return null; }
  if (password != byId(repeatSelector).value) { showTip("两次输入的密码不一致"); return null; }
  return { name: name, password: password };
}
