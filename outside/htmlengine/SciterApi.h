// The HTML engine's published function table, shared by the engine (sciter32.dll)
// and the programs that load it. The layout is ours; callers reach every operation
// through the table that the "SciterAPI" entry returns.
//
// Threading: every operation belongs to the thread that created the window or
// document it is given (the UI thread). Handlers and callbacks run on that thread.
#pragma once

#include <windows.h>

#include <stdint.h>

extern "C" {

// An element of a document. Valid while the document holds it, or for as long as
// the caller holds it with Sciter_UseElement (until the matching Sciter_UnuseElement).
typedef struct EngineElement* ElementHandle;

// Result codes of the DOM and value operations.
enum EngineResult : int {
  ENGINE_OK = 0,
  ENGINE_INVALID_WINDOW = 1,     // no document for that window handle
  ENGINE_INVALID_HANDLE = 2,     // not a live element handle
  ENGINE_INVALID_PARAMETER = 3,  // a null pointer, a bad index or an unknown type
  ENGINE_NOT_FOUND = 4,          // the asked-for item does not exist
  ENGINE_FAILED = 5,             // the operation could not be done (e.g. a root has no parent to leave)
};

// Types of the value record. Page function arguments and results are values.
enum EngineValueType : uint32_t {
  ENGINE_VALUE_UNDEFINED = 0,
  ENGINE_VALUE_NULL = 1,
  ENGINE_VALUE_BOOL = 2,
  ENGINE_VALUE_INT = 3,
  ENGINE_VALUE_FLOAT = 4,   // script numbers that are not whole
  ENGINE_VALUE_STRING = 5,
};

// The value record. Initialise with ValueInit, release with ValueClear.
// `number` holds a bool (0/1) or an int; `text` is owned by the record.
struct EngineValue {
  uint32_t type;
  int32_t number;
  double real;
  void* text;
};

// How ValueToString renders (only the plain form exists).
enum { ENGINE_TO_STRING_PLAIN = 0 };

// Receivers of texts handed out by the *CB operations; the text is valid during the call.
typedef void(CALLBACK* EngineWideTextReceiver)(const wchar_t* text, UINT length, void* param);
typedef void(CALLBACK* EngineNarrowTextReceiver)(const char* text, UINT length, void* param);
// Receives the matches of SciterSelectElements in document order; return TRUE to stop.
typedef BOOL(CALLBACK* EngineElementCallback)(ElementHandle element, void* param);

// Event groups a window's element event handler can subscribe to (0xFFFF = all).
enum EngineEventGroup : UINT {
  ENGINE_EVENTS_ELEMENT = 0x0001,      // mouse, key, focus and change events of elements
  ENGINE_EVENTS_SCRIPT_CALL = 0x0002,  // page functions called through `view`
  ENGINE_EVENTS_ALL = 0xFFFF,
};

// Element events (group ENGINE_EVENTS_ELEMENT).
enum EngineElementEvent : UINT {
  ENGINE_EVENT_CLICK = 1,
  ENGINE_EVENT_MOUSE_DOWN = 2,
  ENGINE_EVENT_MOUSE_ENTER = 3,
  ENGINE_EVENT_MOUSE_LEAVE = 4,
  ENGINE_EVENT_KEY_DOWN = 5,
  ENGINE_EVENT_CHANGE = 6,
  ENGINE_EVENT_FOCUS = 7,
  ENGINE_EVENT_BLUR = 8,
};

// Modifier keys held during a key event (EngineElementEventParams::modifiers).
enum EngineKeyModifier : UINT {
  ENGINE_KEY_CONTROL = 0x1,
  ENGINE_KEY_ALT = 0x2,
  ENGINE_KEY_SHIFT = 0x4,
};

// A handler that returns TRUE for ENGINE_EVENT_KEY_DOWN keeps the engine from the
// key's own action (typing, moving the focus, toggling a control).
struct EngineElementEventParams {
  UINT event;        // EngineElementEvent
  ElementHandle target;   // the element the event happened on
  UINT keyCode;      // ENGINE_EVENT_KEY_DOWN only: the virtual-key code
  UINT modifiers;    // ENGINE_EVENT_KEY_DOWN only: EngineKeyModifier flags
};

// A page function call through `view.<name>(...)`. A handler that takes it sets
// `result` (undefined unless set) and returns TRUE.
struct EngineScriptCallParams {
  const char* name;         // UTF-8
  UINT argc;
  const EngineValue* argv;
  EngineValue result;
};

// Handler of a window's element events; `params` is EngineElementEventParams* or
// EngineScriptCallParams* by group. Returns TRUE when it handled the event.
typedef BOOL(CALLBACK* EngineEventProc)(void* tag, ElementHandle self, UINT group, void* params);

// Host callback: the engine asks for a resource it cannot read itself ("res:",
// "this://app/" and other non-file URLs). The host answers during the call with
// SciterDataReady (window, uri, data, size); unanswered, the resource is missing.
enum { ENGINE_HOST_LOAD_DATA = 1 };
struct EngineHostNotification {
  UINT code;        // ENGINE_HOST_LOAD_DATA
  HWND window;
  const wchar_t* uri;
  void* param;      // the parameter given to SciterSetCallback
};
typedef UINT(CALLBACK* EngineHostCallback)(EngineHostNotification* notification, void* param);

// Options for SciterSetOption.
enum { ENGINE_OPTION_DEBUG_MODE = 10 };

// Receives the engine's diagnostics (also written to the debugger output).
typedef void(CALLBACK* EngineTraceReceiver)(const wchar_t* line, void* param);

// Inserting at this index appends.
enum : UINT { ENGINE_APPEND = 0x7FFFFFFF };
// SciterSetElementHtml modes.
enum { ENGINE_HTML_REPLACE_CONTENT = 0 };

struct SciterApiTable {
  UINT size;  // sizeof(SciterApiTable), for callers that check they have the table they expect

  // Window operations; the window handle comes first. A headless document's handle
  // (SciterCreateDocument) is accepted wherever a window handle is.
  LRESULT(WINAPI* SciterProcND)(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, BOOL* handled);
  BOOL(WINAPI* SciterLoadFile)(HWND window, const wchar_t* url);
  void(WINAPI* SciterSetCallback)(HWND window, EngineHostCallback callback, void* param);
  BOOL(WINAPI* SciterDataReady)(HWND window, const wchar_t* uri, const BYTE* data, UINT size);
  BOOL(WINAPI* SciterWindowAttachEventHandler)(HWND window, EngineEventProc proc, void* tag, UINT subscription);
  BOOL(WINAPI* SciterWindowDetachEventHandler)(HWND window, EngineEventProc proc, void* tag);
  BOOL(WINAPI* SciterSetOption)(HWND window, UINT option, UINT_PTR value);
  // Calls a global page function; false when it is missing or threw. `result` receives a
  // new record (what it held before is not released).
  BOOL(WINAPI* SciterCall)(HWND window, const char* function, UINT argc, const EngineValue* argv, EngineValue* result);

  // Documents without a window, for work that draws nothing.
  HWND(WINAPI* SciterCreateDocument)();
  BOOL(WINAPI* SciterDestroyDocument)(HWND document);
  void(WINAPI* SciterSetTraceReceiver)(EngineTraceReceiver receiver, void* param);

  // DOM operations.
  int(WINAPI* SciterGetRootElement)(HWND window, ElementHandle* root);
  // Matches below `scope` in document order (the callers take the first); selector UTF-8.
  int(WINAPI* SciterSelectElements)(ElementHandle scope, const char* selector, EngineElementCallback callback, void* param);
  int(WINAPI* Sciter_UseElement)(ElementHandle element);
  int(WINAPI* Sciter_UnuseElement)(ElementHandle element);
  int(WINAPI* SciterGetChildrenCount)(ElementHandle element, UINT* count);
  int(WINAPI* SciterGetNthChild)(ElementHandle element, UINT index, ElementHandle* child);
  int(WINAPI* SciterGetParentElement)(ElementHandle element, ElementHandle* parent);
  int(WINAPI* SciterGetElementIndex)(ElementHandle element, UINT* index);
  int(WINAPI* SciterGetElementTypeCB)(ElementHandle element, EngineNarrowTextReceiver receiver, void* param);
  int(WINAPI* SciterGetElementTextCB)(ElementHandle element, EngineWideTextReceiver receiver, void* param);
  int(WINAPI* SciterSetElementText)(ElementHandle element, const wchar_t* text, UINT length);
  int(WINAPI* SciterGetAttributeByNameCB)(ElementHandle element, const char* name, EngineWideTextReceiver receiver, void* param);
  int(WINAPI* SciterSetAttributeByName)(ElementHandle element, const char* name, const wchar_t* value);  // null value removes
  int(WINAPI* SciterGetStyleAttributeCB)(ElementHandle element, const char* name, EngineWideTextReceiver receiver, void* param);
  int(WINAPI* SciterSetStyleAttribute)(ElementHandle element, const char* name, const wchar_t* value);  // null or empty removes
  int(WINAPI* SciterSetElementHtml)(ElementHandle element, const BYTE* html, UINT length, UINT mode);
  // A new element (or deep copy) comes held once for the caller, as by Sciter_UseElement.
  int(WINAPI* SciterCreateElement)(const char* tag, const wchar_t* text, ElementHandle* element);
  int(WINAPI* SciterCloneElement)(ElementHandle element, ElementHandle* clone);
  int(WINAPI* SciterInsertElement)(ElementHandle element, ElementHandle parent, UINT index);
  int(WINAPI* SciterDeleteElement)(ElementHandle element);
  int(WINAPI* SciterGetValue)(ElementHandle element, EngineValue* value);  // a new record, like SciterCall's result
  int(WINAPI* SciterSetValue)(ElementHandle element, const EngineValue* value);

  // Value operations.
  int(WINAPI* ValueInit)(EngineValue* value);
  int(WINAPI* ValueClear)(EngineValue* value);
  int(WINAPI* ValueCopy)(EngineValue* destination, const EngineValue* source);
  int(WINAPI* ValueStringData)(const EngineValue* value, const wchar_t** chars, UINT* length);
  int(WINAPI* ValueStringDataSet)(EngineValue* value, const wchar_t* chars, UINT length, UINT units);
  int(WINAPI* ValueIntDataSet)(EngineValue* value, INT data, UINT type, UINT units);  // type INT or BOOL
  int(WINAPI* ValueToString)(EngineValue* value, UINT how);
};

// The DLL's one entry, looked up by name.
typedef const SciterApiTable* (*SciterApiEntry)();
#define SCITER_API_ENTRY_NAME "SciterAPI"

}  // extern "C"
