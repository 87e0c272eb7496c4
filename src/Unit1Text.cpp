// The text and window commands of the main window. The text commands work on
// the whole text of reText, never on a selection or at the caret.
#include "Clipboard.h"
#include "Cp1251.h"
#include "Unit1.h"

namespace korvax {

// A clipboard without text, or one that cannot be opened, empties reText.
void MainForm::btPasteClick(kit::Control&) { reText->setText(text::Cp1251FromUtf16(ClipboardText(app.handle()))); }

// An empty reText leaves the clipboard empty, not as it was.
void MainForm::btCopyClick(kit::Control&) { PlaceOnClipboard(app.handle(), text::Utf16From1251(reText->text())); }

// The start-up hint goes with the rest and does not come back.
void MainForm::btClearClick(kit::Control&) { reText->clear(); }

// The close request goes to the application's window, which ends the
// program as Close on the task-bar entry does.
void MainForm::btExitClick(kit::Control&) { PostMessageW(app.handle(), WM_CLOSE, 0, 0); }

}  // namespace korvax
