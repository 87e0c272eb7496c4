// The program's entry: the application object, its windows, the message loop.
#include "Unit1.h"
#include "Unit2.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int exitCode = 0;
  {
    kit::Application app("KorvaxGUI");
    korvax::MainForm& main = korvax::BuildMainForm(app);
    main.about = &korvax::BuildAboutForm(app);  // hidden until btAbout shows it
    exitCode = app.run();
  }  // the application object goes, and with it any window still left
  return exitCode;
}
