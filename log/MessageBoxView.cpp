/*
 * Keeps the installed view, creating the terminal view on first use or after an empty one is
 * installed.
 */
#include "log/MessageBoxView.h"

#include "log/TerminalMessageView.h"

namespace {
std::unique_ptr<TMessageBoxView> g_pView;
}  // namespace

TMessageBoxView& GMessageBoxView() {
  if (!g_pView) g_pView = std::make_unique<TTerminalMessageView>();
  return *g_pView;
}

void GSetMessageBoxView(std::unique_ptr<TMessageBoxView> pView) { g_pView = std::move(pView); }
