// The settings page's own behaviour: its check boxes and radio buttons keep their value in
// the "check" attribute and show it by their sprite's position; a hotkey field takes the
// key combination pressed in it ("Ctrl+Alt+C") and asks the window whether it is free.
// Nothing is stored until the window's "setsure".

var CHECK_ON = "-14px 0px", CHECK_OFF = "0 0", RADIO_ON = "-42px 0px", RADIO_OFF = "-28px 0px";

function setCheck(id, on, onPosition, offPosition) {
  var element = document.getElementById(id);
  if (!element) return;
  element.setAttribute("check", on ? "1" : "0");
  element.style.backgroundPosition = on ? onPosition : offPosition;
}

function toggleCheck(id) {
  var element = document.getElementById(id);
  if (element) setCheck(id, element.getAttribute("check") != "1", CHECK_ON, CHECK_OFF);
}

// The two ways of closing the main window: one of them is on.
function chooseQuit(id) {
  setCheck("quitmini", id == "quitmini", RADIO_ON, RADIO_OFF);
  setCheck("quitexit", id == "quitexit", RADIO_ON, RADIO_OFF);
}

// The key's name as the settings write it: letters and digits, F1 to F12; "" for others.
function hotKeyName(code) {
  if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90)) return String.fromCharCode(code);
  if (code >= 112 && code <= 123) return "F" + (code - 111);
  return "";
}

function captureHotKey(input, event) {
  var code = event.keyCode;
  if (code == 9) return true;  // Tab moves on
  if (code == 8 || code == 46) {  // Backspace, Delete: the stored hotkey again
    view.chekhotkey("", input.id);
    return false;
  }
  var name = hotKeyName(code);
  if (name != "") {
    var text = (event.ctrlKey ? "Ctrl+" : "") + (event.altKey ? "Alt+" : "") + name;
    input.value = text;
    input.setAttribute("value", text);
    view.chekhotkey(text, input.id);
  }
  return false;  // nothing is typed into the field
}
