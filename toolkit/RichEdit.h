// The system's rich-text edit control, from the first of its DLLs that loads.
#pragma once
#include "Controls.h"

namespace kit {

class RichEdit final : public Control {
 public:
  // Multi-line, both scroll bars, scrolls itself both ways, Enter breaks the
  // line, no wrapping, and no length limit beyond what the control can hold.
  explicit RichEdit(const ControlArgs& args);

  // The class of the control that loaded, e.g. "RICHEDIT50W".
  static const wchar_t* ClassName();

  // The whole text as plain text, paragraph ends given as CR LF.
  std::string text() const override;
  void setText(std::string_view text1251) override;
  void setBackground(int sysColor) override;

  // The character format of the whole text: face, height in twips, the
  // system window-text colour, no bold, italic, underline or strike-out.
  void setCharFormatAll(const std::wstring& face, int twips);
  // Adds text at the end; "\r" breaks a paragraph.
  void append(std::string_view text1251);
  void clear();
  // Empties the control and adds the text, which is converted first: when
  // that fails (std::bad_alloc), the old text is still there.
  void replaceWith(std::string_view text1251);

  // Painting suspended while the count is above zero; at zero the control is
  // repainted once, in full.
  void beginUpdate();
  void endUpdate();
  // Painting suspended for as long as it lives, however its scope is left.
  class SuspendedPainting {
   public:
    explicit SuspendedPainting(RichEdit& edit) : edit_(edit) { edit_.beginUpdate(); }
    ~SuspendedPainting() { edit_.endUpdate(); }
    SuspendedPainting(const SuspendedPainting&) = delete;
    SuspendedPainting& operator=(const SuspendedPainting&) = delete;

   private:
    RichEdit& edit_;
  };

 private:
  void setUp();
  void renew();
  void appendWide(const std::wstring& wide);
  void insertAtEnd(const wchar_t* piece);

  int updateCount_ = 0;
  int background_ = COLOR_WINDOW;
};

}  // namespace kit
