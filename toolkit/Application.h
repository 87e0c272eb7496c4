// The application object: an invisible window that carries the program's one
// task-bar entry and owns the forms, and the message loop.
#pragma once
#include <memory>
#include <vector>

#include "Form.h"

namespace kit {

class Application final : public Window {
 public:
  explicit Application(std::string_view caption1251);
  ~Application() override;

  // The first form made is the main one: closing it ends the program.
  Form& addForm(std::string_view caption1251, int left, int top, int clientWidth,
                int clientHeight);
  Form* mainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

  // Minimising this form minimises the application (its task-bar entry);
  // restoring the application shows the forms again as they were.
  void setMinimiseForm(Form& form) { minimiseForm_ = &form; }
  Form* minimiseForm() const { return minimiseForm_; }
  void minimise();

  // Shows the forms that are to be shown and handles messages until
  // terminate(); returns the exit code.
  int run();
  // Shows the form with every other form disabled, until it is closed.
  void runModal(Form& form);
  // The form shown modally now, if any, and bringing it to the foreground.
  Form* modalForm() const { return modal_; }
  void bringModalForward();
  void terminate();
  bool terminated() const { return terminated_; }

  void formActivated(Form& form) { lastActive_ = &form; }

 private:
  LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void dispatch(MSG& msg);
  void restoreFromMinimised();

  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<Form*> hiddenByMinimise_;
  Form* minimiseForm_ = nullptr;
  Form* lastActive_ = nullptr;
  Form* modal_ = nullptr;
  bool terminated_ = false;
};

}  // namespace kit
