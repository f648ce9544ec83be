// A toolbar or menu click: the command is the element's "tool" attribute, else its class,
// whose state ("cur", "sound-off") is what the native dispatcher reads, else its id.
function tool(el) {
  var command = el.getAttribute("tool") || el.className || el.id;
  return view.clickTool(command);
}
