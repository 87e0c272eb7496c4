// The text and window commands of the main window.
#include "Unit1.h"

void MainForm::btPasteClick(kit::Control&) {
  // filled in with the clipboard commands
}

void MainForm::btCopyClick(kit::Control&) {
  // filled in with the clipboard commands
}

void MainForm::btClearClick(kit::Control&) {
  // filled in with the clipboard commands
}

// The close request goes to the application's window, which ends the
// program as Close on the task-bar entry does.
void MainForm::btExitClick(kit::Control&) { PostMessageW(app.handle(), WM_CLOSE, 0, 0); }
