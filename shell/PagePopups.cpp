#include "shell/PagePopups.h"

namespace ludorax {

namespace {
IPagePopups* g_pagePopups = nullptr;  // UI thread only
}  // namespace

IPagePopups* GetPagePopups() { return g_pagePopups; }

void SetPagePopups(IPagePopups* popups) { g_pagePopups = popups; }

}  // namespace ludorax
